/*
 * Walks the arguments once from left to right: each is looked up in the caller's table, its values
 * are gathered and the option's callback runs at once. The first error ends the walk, and what
 * earlier callbacks did stays done. The number parsers share one template over std::from_chars
 * that must use up the whole text; what they add is their own handling of signs and non-finite
 * values.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// The result points into `options`, so it holds while that vector is unchanged. If two options
// share a name, the earlier one wins.
const CommandLineOption* Find(const std::vector<CommandLineOption>& options, const std::string& name) {
    for (const CommandLineOption& option : options)
        for (const std::string& known : option.names)
            if (known == name) return &option;
    return nullptr;
}

template <typename Number>
std::optional<Number> ParseWhole(const char* begin, const char* end) {
    Number value{};
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Stopping before `end` refuses trailing text such as the x of "1x"; a value out of Number's
    // range sets `ec`.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

}  // namespace

std::string ReadCommandLine(const std::vector<CommandLineOption>& options, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // The first '=' splits, so "--set-pref=KEY=3" becomes "--set-pref" and "KEY=3". A
        // single-dash name is looked up whole.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const CommandLineOption* option = Find(options, name);
        // An option of two values is written out in full: "--name=a b" would read oddly.
        if (!option || (option->values == CommandLineOption::Values::Two && inlineValue))
            return "unknown option \"" + args[i] + "\" (see --help)";

        std::vector<std::string> values;
        switch (option->values) {
            case CommandLineOption::Values::None:
                if (inlineValue) return name + " takes no value";
                break;
            case CommandLineOption::Values::One:
                // "--scene=" counts as having a value, an empty one, and the callback decides
                // whether to take it.
                if (inlineValue)
                    values.push_back(*inlineValue);
                else if (i + 1 < args.size())
                    values.push_back(args[++i]);
                else
                    return name + " needs a value (see --help)";
                break;
            case CommandLineOption::Values::Two:
                // May stop short at the end of the line, so the callback has to check the size
                // before indexing.
                for (int n = 0; n < 2 && i + 1 < args.size(); ++n) values.push_back(args[++i]);
                break;
        }
        if (std::string error = option->apply(values); !error.empty()) return error;
    }
    return "";
}

std::optional<double> ParseNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes no leading plus
    auto value = ParseWhole<double>(begin, end);
    // from_chars also reads "inf" and "nan".
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    return ParseWhole<int>(begin, end);
}

std::optional<std::uint64_t> ParseUnsigned64(const std::string& text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    return ParseWhole<std::uint64_t>(text.data(), text.data() + text.size());
}

}  // namespace app
