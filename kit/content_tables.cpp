/*
 * Serves table texts from one of two sources, chosen by a single process-wide folder string that
 * is empty while the compiled-in tables are in use. UseFolder tries every table before it stores
 * the folder, and Get then reads the file afresh on each call, so an edited copy shows up at the
 * next Get. BuiltIn is both the normal source and the fallback.
 */
#include "kit/content_tables.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "kit/content_tables_data.h"

namespace kit {

namespace {

std::string& FolderInUse() {
    static std::string folder;
    return folder;
}

std::string PathIn(const std::string& folder, std::string_view name) {
    return (std::filesystem::path(folder) / std::string(name)).string();
}

}  // namespace

std::vector<std::string> ContentTables::Names() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < content_data::kTableCount; ++i)
        names.emplace_back(content_data::kTables[i].name);
    return names;
}

std::optional<std::string_view> ContentTables::BuiltIn(std::string_view name) {
    for (std::size_t i = 0; i < content_data::kTableCount; ++i)
        if (content_data::kTables[i].name == name) return content_data::kTables[i].text;
    return std::nullopt;
}

bool ContentTables::UseFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        error = "Content folder does not exist: " + folder;
        return false;
    }
    // The folder is stored only after this loop has read every table, so a failed switch leaves
    // the previous source in use.
    for (const std::string& name : Names()) {
        const std::string path = PathIn(folder, name);
        if (!ReadFile(path)) {
            error = "Content folder has no readable " + name + ": " + path;
            return false;
        }
    }
    FolderInUse() = folder;
    return true;
}

void ContentTables::UseBuiltIn() { FolderInUse().clear(); }

const std::string& ContentTables::Folder() { return FolderInUse(); }

TableText ContentTables::Get(std::string_view name) {
    const std::string& folder = FolderInUse();
    if (!folder.empty()) {
        const std::string path = PathIn(folder, name);
        if (auto text = ReadFile(path)) return {std::move(*text), path};
        engine::Log("Content table no longer readable, using the built-in one: " + path);
    }
    const auto builtIn = BuiltIn(name);
    // An unknown name is not an error for the caller: it gets an empty text, with the name itself
    // as the source.
    if (!builtIn) engine::Log("The game carries no content table named " + std::string(name));
    return {std::string(builtIn.value_or("")), std::string(name)};
}

std::optional<std::string> ContentTables::ReadFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    // Tests the file, not `text`: inserting an empty file's buffer sets failbit on `text`, yet an
    // empty file counts as read and gives "".
    if (file.bad()) return std::nullopt;
    return text.str();
}

}  // namespace kit
