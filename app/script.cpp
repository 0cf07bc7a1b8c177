/*
 * Turns the text of an input script into a list of typed steps, or into one error line naming the
 * source and line. LoadScript reads the file within a size limit and hands its contents to
 * ParseScript, which walks them line by line. Tokenize cuts each line into words and also keeps
 * the raw text after the step name, because a name path may contain spaces. LineParser then picks
 * the step by its first word and fills in a ScriptStep. Errors travel back as strings, empty for
 * success, and the first one drops the steps gathered so far. Regular expressions are measured
 * before they are compiled, so that every pattern is settled before a step can run.
 */
#include "app/script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/options.h"

namespace app {
namespace {

constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;  // far above any hand-written script

// The standard library's regular expressions are built by recursion and copy a counted
// repetition's operand once per count, so a short pattern can overflow the stack, exhaust
// memory or overflow the count itself. Script checks need nothing near these bounds.
constexpr std::size_t kMaxPatternBytes = 1000;
// Nested parentheses drive the compiler's recursion, so depth is bounded apart from length.
constexpr std::size_t kMaxPatternGroupDepth = 50;
constexpr double kMaxPatternItems = 10000.0;  // items once every counted repetition is copied out
constexpr std::size_t kMaxBackReferenceDigits = 3;
constexpr std::size_t kMaxCountDigits = 5;   // a repetition count of at most 99,999

// Whether a pattern stays within the bounds above. Reads the ECMAScript forms loosely: anything
// it does not know counts as one item, and the compiler still rejects what is malformed.
bool PatternFitsBounds(std::string_view pattern) {
    // After the length test come two passes: the first looks only at the digits after each brace,
    // the second adds up the size of the pattern. In (ab){3} the letters make 2 items, the group
    // adds 1, and three copies give 9. (a{100}){100} is short but comes to 101 * 100 = 10100 items
    // and is refused.
    if (pattern.size() > kMaxPatternBytes) return false;
    // A count the compiler would read from a brace, wherever the brace stands (also where the
    // walk below reads a class or a broken form): its number must fit.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '{') continue;
        std::size_t j = i + 1;
        // Part 0 reads the number after the brace, part 1 the one after a comma. Six digits in
        // either are too many.
        for (int part = 0; part < 2 && j <= pattern.size(); ++part) {
            const std::size_t start = j;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') ++j;
            if (j - start > kMaxCountDigits) return false;
            if (j >= pattern.size() || pattern[j] != ',') break;
            ++j;
        }
    }
    // A backslash and digits is a back-reference whose number the compiler reads like a count.
    auto longEscapedNumber = [&](std::size_t backslash) {
        std::size_t end = backslash + 1;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') ++end;
        // \123 passes and \1234 does not; \d has no digits after the backslash and always passes.
        return end - backslash - 1 > kMaxBackReferenceDigits;
    };
    // A stack whose bottom entry is the whole pattern. An opening parenthesis pushes an entry, and
    // the closing one pops it and adds its sum to the entry below.
    std::vector<double> items{0.0};  // per open group, the items so far
    double last = 0.0;                // the items of the most recent atom
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '(') {
            items.push_back(0.0);
            // The extra 1 is for the bottom entry, which belongs to no group.
            if (items.size() > kMaxPatternGroupDepth + 1) return false;
            // Nothing in the new group can be repeated yet, so a brace directly after the
            // parenthesis multiplies zero.
            last = 0.0;
            continue;
        }
        // A closing parenthesis without an open group leaves the bottom entry alone and counts as
        // an ordinary item below; the compiler rejects it later.
        if (c == ')' && items.size() > 1) {
            // The group itself costs one item on top of its contents. The sum reaches the
            // enclosing entry at the end of the loop body.
            last = items.back() + 1.0;
            items.pop_back();
        } else if (c == '{') {
            // {m}, {m,} or {m,n}: the operand is copied out max(m, n) times, or m + 1 for {m,}.
            std::size_t j = i + 1;
            // `bound` points at the number being read: first low, then high once a comma is met.
            // `digits` tells whether the current number has a digit yet.
            double low = 0.0, high = -1.0, *bound = &low;
            bool digits = false;
            for (; j < pattern.size(); ++j) {
                const char d = pattern[j];
                if (d >= '0' && d <= '9') {
                    *bound = *bound * 10.0 + (d - '0');
                    if (*bound > kMaxPatternItems) return false;   // even where the form is broken
                    digits = true;
                } else if (d == ',' && bound == &low && digits) {
                    high = 0.0;
                    bound = &high;
                    digits = false;
                } else {
                    break;
                }
            }
            if (j < pattern.size() && pattern[j] == '}' && (digits || bound == &high)) {
                // {4} gives 4 copies, {2,5} gives 5 and {2,} gives 3.
                const double copies = bound == &high && !digits ? low + 1.0 : std::max(low, high);
                // The operand was already added once when it was read, so only the further copies
                // are added: a{3} adds 2 to the 1 there. `last` grows as well, so that a second
                // repetition such as a{3}{2} multiplies the full 3 items.
                items.back() += last * (copies - 1.0);
                last *= copies;
                i = j;
                if (items.back() > kMaxPatternItems) return false;
                // Skips the addition at the end of the loop body, which would count the operand
                // again.
                continue;
            }
            // Not a repetition: the brace is one item, and the characters after it are read again
            // as items of their own.
            last = 1.0;
        } else if (c == '[') {
            // A class is one item: skip to its closing bracket ("[]" is an empty class).
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '^') ++j;
            for (; j < pattern.size() && pattern[j] != ']'; ++j) {
                if (pattern[j] != '\\') continue;
                if (longEscapedNumber(j)) return false;
                // Skips the escaped character, so the bracket in [\]] does not end the class.
                ++j;
            }
            // In an unclosed class that ends in a backslash, j runs one past the end; clamping it
            // keeps i in range and ends the loop.
            i = std::min(j, pattern.size());
            last = 1.0;
        } else {
            if (c == '\\') {
                if (longEscapedNumber(i)) return false;
                // The escaped character belongs to the same item, so \( opens no group and \{
                // starts no repetition.
                ++i;
            }
            last = 1.0;
        }
        items.back() += last;
        if (items.back() > kMaxPatternItems) return false;
    }
    return true;
}

// One word with its quotes and escapes resolved. `quoted` is kept because some steps treat a
// quoted word differently: tap "3 4" names an object, tap 3 4 is a point.
struct Token {
    std::string text;
    bool quoted = false;
};

struct Line {
    std::vector<Token> tokens;
    std::string rest;  // everything after the step name, comment removed, trimmed
};

// The carriage return is in the set because lines are cut at the newline only, which leaves it at
// the end of each line in a CRLF file.
std::string Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return "";
    auto end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

// Splits a line into words. Double quotes group words ("Count button"); inside them \" is a
// quote and \\ a backslash, any other backslash stays as written so patterns keep their \d.
// A '#' outside quotes starts a comment.
std::optional<Line> Tokenize(std::string_view text, std::string& error) {
    Line line;
    std::size_t i = 0;
    std::size_t contentEnd = text.size();
    std::size_t restStart = std::string_view::npos;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') {
            contentEnd = i;
            break;
        }
        // Marks where the second word begins, its opening quote included. For `print Count  button
        // # note` the rest becomes `Count  button`, with both inner spaces kept, which joining the
        // tokens would lose.
        if (line.tokens.size() == 1 && restStart == std::string_view::npos) restStart = i;
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i];
                if (d == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    token.text.push_back(text[i + 1]);
                    i += 2;
                } else if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    token.text.push_back(d);
                    ++i;
                }
            }
            if (!closed) {
                error = "a quote is not closed";
                return std::nullopt;
            }
            // Refuses "a"b, where it would be unclear whether one word or two are meant. A comment
            // may follow the quote directly.
            if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
                text[i] != '#') {
                error = "a closing quote must end the word";
                return std::nullopt;
            }
        } else {
            // A # ends the word even in its middle, so a name that contains one has to be quoted.
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
                   text[i] != '#') {
                if (text[i] == '"') {
                    error = "a quote may only begin a word";
                    return std::nullopt;
                }
                token.text.push_back(text[i]);
                ++i;
            }
        }
        line.tokens.push_back(std::move(token));
    }
    if (restStart != std::string_view::npos && restStart < contentEnd)
        line.rest = Trim(text.substr(restStart, contentEnd - restStart));
    return line;
}

bool AnyQuoted(const std::vector<Token>& tokens) {
    for (const auto& t : tokens)
        if (t.quoted) return true;
    return false;
}

// Parses one line into the step it is given and returns "" or the error text. It keeps references
// to both, so they must outlive it. On an error the step may be half filled; ParseScript discards
// it.
class LineParser {
public:
    LineParser(const Line& line, ScriptStep& step) : _line(line), _step(step) {}

    std::string Parse() {
        // Needs at least one token; ParseScript skips lines that have none.
        const std::string& name = _line.tokens[0].text;
        _args.assign(_line.tokens.begin() + 1, _line.tokens.end());
        if (name == "wait") return Wait();
        if (name == "tap") return Tap();
        if (name == "drag") return Drag();
        if (name == "key") return Key();
        if (name == "hold") return Hold();
        if (name == "print") return SinglePath(StepKind::Print);
        if (name == "print-position") return SinglePath(StepKind::PrintPosition);
        if (name == "expect") return Expect();
        if (name == "expect-active") return SinglePath(StepKind::ExpectActive);
        if (name == "expect-inactive") return SinglePath(StepKind::ExpectInactive);
        if (name == "wait-until-active") return WaitUntilActive();
        if (name == "focus") return Focus();
        if (name == "quit") {
            _step.kind = StepKind::Quit;
            return _args.empty() ? "" : "quit takes no arguments";
        }
        return "unknown step \"" + name + "\"";
    }

private:
    std::string Seconds(const Token& token, double& out) {
        // `out` is written only when the value is accepted. Both ends of the range are allowed, so
        // `wait 0` is valid.
        auto value = ParseNumber(token.text);
        if (!value || *value < 0.0 || *value > kMaxRunSeconds)
            return "\"" + token.text + "\" is not a number of seconds (0 to 1e7)";
        out = *value;
        return "";
    }

    std::string Coordinate(const Token& token, float& out) {
        // Any number is taken; the screen's bounds are not checked here.
        auto value = ParseNumber(token.text);
        if (!value) return "\"" + token.text + "\" is not a screen coordinate";
        out = static_cast<float>(*value);
        return "";
    }

    std::string Path(const std::string& text) {
        auto path = ParseNamePath(text);
        if (!path) return "\"" + text + "\" is not a name path (names separated by '/')";
        _step.path = std::move(*path);
        return "";
    }

    // A step whose only argument is a path: unquoted words are the path as written.
    std::string SinglePath(StepKind kind) {
        // Set before anything can fail, because Usage picks its text by the step's kind.
        _step.kind = kind;
        if (_args.empty()) return Usage();
        // A single word goes through its token, which has quotes and escapes resolved.
        if (_args.size() == 1) return Path(_args[0].text);
        // Several words with a quote among them could be split in more than one way, so they are
        // refused rather than guessed at.
        if (AnyQuoted(_args)) return Usage();
        return Path(_line.rest);
    }

    std::string Wait() {
        _step.kind = StepKind::Wait;
        if (_args.size() != 1) return "wait needs seconds: wait S";
        return Seconds(_args[0], _step.seconds);
    }

    std::string Tap() {
        // Two unquoted numbers are a point; everything else is a path. An object whose name is two
        // numbers can still be reached by quoting it.
        if (_args.size() == 2 && !AnyQuoted(_args) && ParseNumber(_args[0].text) &&
            ParseNumber(_args[1].text)) {
            _step.kind = StepKind::TapPoint;
            // The returned errors can be ignored: both words have just been parsed as numbers.
            Coordinate(_args[0], _step.from.x);
            Coordinate(_args[1], _step.from.y);
            return "";
        }
        return SinglePath(StepKind::TapObject);
    }

    std::string Drag() {
        _step.kind = StepKind::Drag;
        if (_args.size() != 5) return "drag needs five numbers: drag X1 Y1 X2 Y2 S";
        // In the order of the arguments, so that index i serves both lists.
        float* targets[] = {&_step.from.x, &_step.from.y, &_step.to.x, &_step.to.y};
        for (int i = 0; i < 4; ++i)
            if (auto error = Coordinate(_args[i], *targets[i]); !error.empty()) return error;
        return Seconds(_args[4], _step.seconds);
    }

    std::string Key() {
        _step.kind = StepKind::Key;
        // Only an empty name, which "" can produce, is refused here; whether such a key exists is
        // not checked.
        if (_args.size() != 1 || _args[0].text.empty()) return "key needs one key name: key NAME";
        _step.key = _args[0].text;
        return "";
    }

    std::string Hold() {
        _step.kind = StepKind::Hold;
        if (_args.size() != 2 || _args[0].text.empty())
            return "hold needs a key name and seconds: hold NAME S";
        _step.key = _args[0].text;
        return Seconds(_args[1], _step.seconds);
    }

    std::string Expect() {
        _step.kind = StepKind::Expect;
        // With two free-form arguments there is no telling where an unquoted path would end, so
        // spaces need quotes here, unlike in the steps with a path alone.
        if (_args.size() != 2)
            return "expect needs a path and a pattern; quote them when they hold spaces: "
                   "expect \"Counter text\" \"Taps: 2\"";
        if (auto error = Path(_args[0].text); !error.empty()) return error;
        _step.pattern = _args[1].text;
        // Must come before the constructor below: an oversized pattern could exhaust the stack
        // while compiling, which the catch cannot handle.
        if (!PatternFitsBounds(_step.pattern))
            return "\"" + _step.pattern + "\" is too large a regular expression (at most " +
                   std::to_string(kMaxPatternBytes) + " characters, " + std::to_string(kMaxPatternGroupDepth) +
                   " nested groups, " + std::to_string(static_cast<int>(kMaxPatternItems)) +
                   " items with its repetitions written out, back-references of " +
                   std::to_string(kMaxBackReferenceDigits) + " digits)";
        try {
            // Compiled while parsing, so a malformed pattern is reported with its line before any
            // step runs. Copies of the step share the one compiled expression.
            _step.regex = std::make_shared<const std::regex>(_step.pattern, std::regex::ECMAScript);
        } catch (const std::regex_error& e) {
            return "\"" + _step.pattern + "\" is not a regular expression (" + e.what() + ")";
        }
        return "";
    }

    std::string Focus() {
        _step.kind = StepKind::Focus;
        // The two words are keywords, so a quoted "lost" is refused.
        if (_args.size() == 1 && !_args[0].quoted) {
            if (_args[0].text == "lost") {
                _step.focused = false;
                return "";
            }
            if (_args[0].text == "gained") {
                _step.focused = true;
                return "";
            }
        }
        return "focus needs lost or gained: focus lost, focus gained";
    }

    // wait-until-active PATH S: the last word is the time limit, the words before it the path.
    std::string WaitUntilActive() {
        _step.kind = StepKind::WaitUntilActive;
        if (_args.size() < 2) return Usage();
        if (auto error = Seconds(_args.back(), _step.seconds); !error.empty()) return error;
        // With two arguments the path is one token and may be quoted.
        if (_args.size() == 2) return Path(_args[0].text);
        // The cut below relies on the last word being as long as it was written; quotes would make
        // the token shorter than its source text.
        if (AnyQuoted(_args)) return Usage();
        std::string path = _line.rest;
        // For `wait-until-active Main Menu/Play 5` the rest is `Main Menu/Play 5`; dropping the
        // one character of the last word and trimming leaves `Main Menu/Play`.
        path = Trim(path.substr(0, path.size() - _args.back().text.size()));
        return Path(path);
    }

    std::string Usage() const {
        switch (_step.kind) {
            case StepKind::TapObject: return "tap needs a name path or a point: tap PATH, tap X Y";
            case StepKind::Print: return "print needs a name path: print PATH";
            case StepKind::PrintPosition: return "print-position needs a name path: print-position PATH";
            case StepKind::ExpectActive: return "expect-active needs a name path";
            case StepKind::ExpectInactive: return "expect-inactive needs a name path";
            case StepKind::WaitUntilActive:
                return "wait-until-active needs a name path and seconds: wait-until-active PATH S";
            default: return "bad arguments";
        }
    }

    const Line& _line;
    ScriptStep& _step;
    std::vector<Token> _args;
};

}  // namespace

ParsedScript ParseScript(std::string_view text, std::string_view source) {
    ParsedScript parsed;
    parsed.script.source = std::string(source);
    int lineNumber = 0;
    std::size_t start = 0;
    // The <= lets empty text and the empty piece after a final newline pass through as a blank
    // line, which yields no step.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view lineText = text.substr(start, end - start);
        // Counted before blank and comment lines are skipped, so the numbers match those in an
        // editor.
        ++lineNumber;
        start = end + 1;

        auto fail = [&](const std::string& what) {
            parsed.error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + what;
            // A failed parse hands back no steps, so a caller cannot run the first part of a
            // broken script.
            parsed.script.steps.clear();
        };
        std::string tokenError;
        auto line = Tokenize(lineText, tokenError);
        if (!line) {
            fail(tokenError);
            return parsed;
        }
        if (line->tokens.empty()) {
            if (end == text.size()) break;
            continue;
        }
        ScriptStep step;
        step.line = lineNumber;
        if (auto error = LineParser(*line, step).Parse(); !error.empty()) {
            fail(error);
            return parsed;
        }
        parsed.script.steps.push_back(std::move(step));
        if (end == text.size()) break;
    }
    return parsed;
}

ParsedScript LoadScript(const std::string& path) {
    auto fail = [&](const std::string& why) {
        ParsedScript parsed;
        parsed.script.source = path;
        parsed.error = "cannot read the script file \"" + path + "\": " + why;
        return parsed;
    };
    std::error_code ec;
    // With an error code a missing path gives false instead of an exception; folders and other
    // special files end here too.
    if (!std::filesystem::is_regular_file(path, ec)) return fail("not a file");
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail(ec.message());
    // Checked before the buffer of that size is allocated.
    if (size > kMaxScriptBytes) return fail("larger than 4 MiB");
    // Binary mode keeps line ends as stored, so the number of characters read can match the file
    // size.
    std::ifstream in(path, std::ios::binary);
    std::string contents(size, '\0');
    // A file that has become shorter since its size was taken fails here. An empty file reads zero
    // bytes and gives a script without steps.
    if (!in.read(contents.data(), static_cast<std::streamsize>(size))) return fail("read error");
    return ParseScript(contents, path);
}

}  // namespace app
