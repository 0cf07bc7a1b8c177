/*
 * Checks how script text becomes a list of typed steps, and how bad text becomes an error that
 * names the file and line. Good lines go through a helper that expects exactly one step and hands
 * it back for its fields to be compared. Bad lines and oversized patterns are parsed directly, and
 * the tests look for fragments of the error text. Nothing is executed here: the tests cover words,
 * quoting, number ranges, pattern limits and reading from disk.
 */
#include "app/script.h"

#include <gtest/gtest.h>

namespace app {
namespace {

ScriptStep ParseOne(const std::string& line) {
    ParsedScript parsed = ParseScript(line, "t.txt");
    EXPECT_EQ(parsed.error, "") << line;
    EXPECT_EQ(parsed.script.steps.size(), 1u) << line;
    // Falls back to a default step, so a failed parse shows up as failed checks and not as a read
    // past the end of an empty list.
    return parsed.script.steps.empty() ? ScriptStep{} : parsed.script.steps[0];
}

TEST(ScriptTest, ParsesEveryStep) {
    auto wait = ParseOne("wait 1.5");
    EXPECT_EQ(wait.kind, StepKind::Wait);
    EXPECT_DOUBLE_EQ(wait.seconds, 1.5);

    // Two plain numbers make a point; other words after tap are taken as an object path.
    auto tapPoint = ParseOne("tap 10 -20.5");
    EXPECT_EQ(tapPoint.kind, StepKind::TapPoint);
    EXPECT_EQ(tapPoint.from, glm::vec2(10.0f, -20.5f));

    auto tapObject = ParseOne("tap Canvas/Count button");
    EXPECT_EQ(tapObject.kind, StepKind::TapObject);
    // A slash separates names while a space stays inside one, so unquoted names may contain
    // spaces.
    EXPECT_EQ(tapObject.path.names, (std::vector<std::string>{"Canvas", "Count button"}));
    EXPECT_EQ(tapObject.path.text, "Canvas/Count button");

    auto drag = ParseOne("drag 1 2 3 4 0.25");
    EXPECT_EQ(drag.kind, StepKind::Drag);
    EXPECT_EQ(drag.from, glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(drag.to, glm::vec2(3.0f, 4.0f));
    EXPECT_DOUBLE_EQ(drag.seconds, 0.25);

    auto key = ParseOne("key escape");
    EXPECT_EQ(key.kind, StepKind::Key);
    EXPECT_EQ(key.key, "escape");

    auto hold = ParseOne("hold left 2");
    EXPECT_EQ(hold.kind, StepKind::Hold);
    EXPECT_EQ(hold.key, "left");
    EXPECT_DOUBLE_EQ(hold.seconds, 2.0);

    auto print = ParseOne("print Counter text");
    EXPECT_EQ(print.kind, StepKind::Print);
    EXPECT_EQ(print.path.names, (std::vector<std::string>{"Counter text"}));

    auto expect = ParseOne(R"(expect "Counter text" "Taps: \d+")");
    EXPECT_EQ(expect.kind, StepKind::Expect);
    EXPECT_EQ(expect.path.text, "Counter text");
    EXPECT_EQ(expect.pattern, R"(Taps: \d+)");
    // The pattern is compiled during parsing, so a bad one is reported before any step has run.
    ASSERT_TRUE(expect.regex);
    EXPECT_TRUE(std::regex_search("Taps: 12", *expect.regex));

    EXPECT_EQ(ParseOne("expect-active Panel").kind, StepKind::ExpectActive);
    EXPECT_EQ(ParseOne("expect-inactive Panel").kind, StepKind::ExpectInactive);

    // The last word is the number of seconds and everything before it is the path.
    auto until = ParseOne("wait-until-active Victory panel 3");
    EXPECT_EQ(until.kind, StepKind::WaitUntilActive);
    EXPECT_EQ(until.path.text, "Victory panel");
    EXPECT_DOUBLE_EQ(until.seconds, 3.0);

    auto lost = ParseOne("focus lost");
    EXPECT_EQ(lost.kind, StepKind::Focus);
    EXPECT_FALSE(lost.focused);
    auto gained = ParseOne("focus gained");
    EXPECT_EQ(gained.kind, StepKind::Focus);
    EXPECT_TRUE(gained.focused);

    EXPECT_EQ(ParseOne("quit").kind, StepKind::Quit);
}

TEST(ScriptTest, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    ParsedScript parsed = ParseScript("# start\n\n  wait 1  # settle\r\n\t\nquit\n", "t.txt");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.script.steps.size(), 2u);
    EXPECT_EQ(parsed.script.steps[0].line, 3);
    EXPECT_EQ(parsed.script.steps[1].line, 5);
}

TEST(ScriptTest, QuotesGroupWordsAndKeepPatternBackslashes) {
    struct Case {
        std::string line;
        std::string path;
        std::string pattern;
    };
    // Inside quotes, an escaped quote or backslash loses its escaping backslash, while other pairs
    // such as \d reach the pattern untouched. A # inside quotes is part of the text and does not
    // start a comment.
    for (const auto& c : {
             Case{R"(expect "A b/C d" "x y")", "A b/C d", "x y"},
             Case{R"(expect Score "say \"hi\"")", "Score", R"(say "hi")"},
             Case{R"(expect Score "a\\b")", "Score", R"(a\b)"},
             Case{R"(expect Score "#\d")", "Score", R"(#\d)"},
             Case{R"(expect Score ^$)", "Score", "^$"},
         }) {
        auto step = ParseOne(c.line);
        EXPECT_EQ(step.path.text, c.path) << c.line;
        EXPECT_EQ(step.pattern, c.pattern) << c.line;
    }
}

TEST(ScriptTest, QuotedSingleArgumentsAndPoints) {
    EXPECT_EQ(ParseOne(R"(tap "Count button")").path.text, "Count button");
    // A quoted pair of numbers names an object, it is not a point.
    EXPECT_EQ(ParseOne(R"(tap "10 20")").kind, StepKind::TapObject);
    // The quotes keep the 2 in the name, leaving 1 as the time limit.
    EXPECT_EQ(ParseOne(R"(wait-until-active "Panel 2" 1)").path.text, "Panel 2");
}

TEST(ScriptTest, RejectsBadLinesWithTheirLineNumber) {
    struct Case {
        std::string line;
        std::string fragment;
    };
    // Seconds must be a whole word that reads as a number within range: negative, nan, 1e8 and 2s
    // are all refused. Name paths may not have an empty part, so leading, trailing and doubled
    // slashes fail. Where an unquoted line could be split into path and pattern in more than one
    // place, as in Counter text Taps: 2, the parser asks for quotes and does not guess.
    for (const auto& c : {
             Case{"jump 3", "unknown step \"jump\""},
             Case{"wait", "wait needs seconds"},
             Case{"wait -1", "not a number of seconds"},
             Case{"wait 1e8", "not a number of seconds"},
             Case{"wait nan", "not a number of seconds"},
             Case{"wait 1 2", "wait needs seconds"},
             Case{"wait 2s", "not a number of seconds"},
             Case{"tap", "tap needs"},
             Case{"tap a//b", "not a name path"},
             Case{"tap /a", "not a name path"},
             Case{"tap a/", "not a name path"},
             Case{R"(tap "a" "b")", "tap needs"},
             Case{"drag 1 2 3 4", "drag needs five numbers"},
             Case{"drag 1 2 x 4 1", "not a screen coordinate"},
             Case{"key", "key needs"},
             Case{"key a b", "key needs"},
             Case{"hold space", "hold needs"},
             Case{"expect Counter text Taps: 2", "quote them"},
             Case{"expect Score", "expect needs"},
             Case{R"(expect Score "(")", "not a regular expression"},
             Case{R"(expect "Score Taps)", "quote is not closed"},
             Case{R"(expect Sc"ore" x)", "quote may only begin"},
             Case{R"(expect "Score"x y)", "closing quote must end"},
             Case{"wait-until-active Panel", "wait-until-active needs"},
             Case{"wait-until-active Panel soon", "not a number of seconds"},
             Case{"quit now", "quit takes no arguments"},
             Case{"print", "print needs"},
             Case{"focus", "focus needs lost or gained"},
             Case{"focus away", "focus needs lost or gained"},
             Case{"focus lost now", "focus needs lost or gained"},
             Case{R"(focus "lost")", "focus needs lost or gained"},
         }) {
        ParsedScript parsed = ParseScript("wait 0\n" + c.line + "\nquit\n", "s.txt");
        EXPECT_NE(parsed.error.find("s.txt:2: "), std::string::npos)
            << c.line << " -> " << parsed.error;
        EXPECT_NE(parsed.error.find(c.fragment), std::string::npos)
            << c.line << " -> " << parsed.error;
        // One bad line empties the whole script, even though the wait before it was valid, so a
        // caller cannot run half of it.
        EXPECT_TRUE(parsed.script.steps.empty()) << c.line;
    }
}

// The standard library compiles patterns by recursion and copies counted repetitions out, so
// patterns past these bounds overflowed a count, the stack or memory before the script ran.
TEST(ScriptTest, PatternsTooLargeToCompileSafelyAreRefusedAndOrdinaryOnesKept) {
    struct Case {
        std::string pattern;
        bool accepted;
    };
    // Some pairs mark the limits exactly: 50 nested groups pass and 51 do not, 1000 characters
    // pass and 1001 do not. Nested counts multiply, so ((a{100}){100}){100} stands for 1,000,000
    // copies although each count is modest. Braces inside a class, as in [{}\]], are plain
    // characters and must not be mistaken for a count.
    for (const auto& c : {
             Case{"[hj-z]{55555555555555555555555}", false},
             Case{"a{99999999999999999999,5,}", false},   // a broken count is still read
             Case{"x[]{2333333333333333333333,q)", false},  // after an empty class, unclosed
             Case{"[a{2333333333333333333333]", false},     // inside a class too
             Case{"(a)\\22222222222222222222222", false},
             Case{"[\\22222222222222222222222]", false},
             Case{"((a{100}){100}){100}", false},
             Case{std::string(51, '(') + "a" + std::string(51, ')'), false},
             Case{std::string(1001, 'a'), false},
             Case{"^Gold: \\d{1,6}$", true},
             Case{"(ab|cd){3,}x{2}", true},
             Case{"(a)(b)\\2\\1", true},
             Case{"[{}\\]]{0,9}", true},
             Case{std::string(50, '(') + "a" + std::string(50, ')'), true},
             Case{std::string(1000, 'a'), true},
         }) {
        ParsedScript parsed = ParseScript("expect Score \"" + c.pattern + "\"\n", "s.txt");
        if (c.accepted) {
            EXPECT_EQ(parsed.error, "") << c.pattern;
        } else {
            EXPECT_NE(parsed.error.find("s.txt:1: "), std::string::npos) << c.pattern;
            // Some of these patterns are malformed as well, such as the unclosed count, yet the
            // size message is expected. The limits must therefore be checked before the pattern is
            // handed to the regex compiler.
            EXPECT_NE(parsed.error.find("too large a regular expression"), std::string::npos) << parsed.error;
        }
    }
}

TEST(ScriptTest, MissingFileIsAnError) {
    ParsedScript parsed = LoadScript("/nonexistent/dir/script.txt");
    EXPECT_NE(parsed.error.find("cannot read the script file"), std::string::npos);
    // A folder exists but has no text to read, so it gets a message of its own.
    ParsedScript folder = LoadScript("/");
    EXPECT_NE(folder.error.find("not a file"), std::string::npos);
}

}  // namespace
}  // namespace app
