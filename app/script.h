// Input scripts for headless and automated runs: one step a line, parsed whole before the run
// so that a mistake anywhere stops the run before its first frame. The steps are listed in
// docs/automation.md.
#pragma once

#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/name_path.h"

namespace app {

enum class StepKind {
    Wait,             // seconds
    TapObject,        // path
    TapPoint,         // from
    Drag,             // from, to, seconds
    Key,              // key
    Hold,             // key, seconds
    Print,            // path
    PrintPosition,    // path
    Expect,           // path, pattern, regex
    ExpectActive,     // path
    ExpectInactive,   // path
    WaitUntilActive,  // path, seconds
    Focus,            // focused: the app loses or regains focus, as when it goes to the background
    Quit,
};

struct ScriptStep {
    StepKind kind = StepKind::Wait;
    int line = 0;  // 1-based line in the script file
    double seconds = 0.0;
    NamePath path;
    glm::vec2 from{0.0f};  // screen points, bottom-left origin
    glm::vec2 to{0.0f};
    std::string key;
    bool focused = true;
    std::string pattern;  // the regular expression as written
    std::shared_ptr<const std::regex> regex;
};

struct Script {
    std::string source;  // file name, for messages
    std::vector<ScriptStep> steps;
};

struct ParsedScript {
    Script script;
    std::string error;  // "<source>:<line>: <what is wrong>"; empty when good
};

ParsedScript ParseScript(std::string_view text, std::string_view source);

// Reads and parses a script file; a file that cannot be read is an error like a bad line.
ParsedScript LoadScript(const std::string& path);

}  // namespace app
