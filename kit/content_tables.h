// Where the content tables (units, castles, opponents, localization, services, ...) come from:
// the texts compiled into the game, or a designer's folder of edited copies chosen at start-up
// (--content-dir or the STONEFRONT_CONTENT_DIR environment variable), so that tables can be
// tried without rebuilding. Every table reader asks here for its text; none opens a path of
// the build tree, so the game runs wherever it is installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct TableText {
    std::string text;
    std::string source;   // names the table in log lines: "units.json", or the folder's file path
};

class ContentTables {
public:
    ContentTables() = delete;

    // The environment variable a designer sets instead of passing --content-dir.
    static constexpr const char* kFolderVariable = "STONEFRONT_CONTENT_DIR";

    // The file names of every table the game carries, sorted.
    static std::vector<std::string> Names();
    // The compiled-in text of a table; nothing for a name the game does not carry.
    static std::optional<std::string_view> BuiltIn(std::string_view name);

    // Reads every table from `folder` from now on. The folder must exist and hold a readable
    // copy of every table; otherwise nothing changes and `error` is one line naming the folder
    // or the file.
    static bool UseFolder(const std::string& folder, std::string& error);
    // Back to the compiled-in tables.
    static void UseBuiltIn();
    // The folder in use; empty with the compiled-in tables.
    static const std::string& Folder();

    // The text of a table, from the folder in use or else compiled in. A folder's file that
    // can no longer be read is one log line and the compiled-in text.
    static TableText Get(std::string_view name);

    // The whole content of a file; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);
};

}  // namespace kit
