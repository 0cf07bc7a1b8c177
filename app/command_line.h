// The one command-line reader of the game and the battle simulator: each program lists its
// options (names, how many values, what to do with them) and this reads the arguments the
// same way for both: "--name value" and "--name=value", flags without values, a later
// occurrence of a single-valued option replacing an earlier one, and one plain error line
// for an unknown option, a missing value or a value the option refuses.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLineOption {
    enum class Values { None, One, Two };

    std::vector<std::string> names;   // "--help", "-h"
    Values values = Values::None;
    // Takes the option's values (none, one or two) and returns "" or the error line. An option
    // with two values gets the arguments that follow it, fewer at the end of the line.
    std::function<std::string(const std::vector<std::string>& values)> apply;
};

// Reads `args` (without the program name); returns "" or the first error line.
std::string ReadCommandLine(const std::vector<CommandLineOption>& options, const std::vector<std::string>& args);

// Locale-independent whole-string number parsing ("+1" is accepted, " 1" and "1x" are not).
std::optional<double> ParseNumber(const std::string& text);   // finite only
std::optional<int> ParseInt(const std::string& text);
std::optional<std::uint64_t> ParseUnsigned64(const std::string& text);   // no sign at all

}  // namespace app
