/*
 * Runs the content check over the compiled-in tables, then over a folder of tables with one value
 * spoiled. Each case starts from a fresh copy of the source tables, edits one field through JSON,
 * and points the shared table store at that folder before asking for problems. The store is global
 * state, so the built-in tables are put back as soon as the problems are collected.
 */
#include "game/content/content_check.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kit/content_tables.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(ContentCheckTest, TheCompiledInTablesReadCleanly) {
    kit::ContentTables::UseBuiltIn();
    const auto problems = ContentTableProblems();
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A designer's edit that a table reader refuses is a problem naming the file and the field,
// whichever table it is in.
TEST(ContentCheckTest, AnEditedTableWithAWrongValueNamesTheFileAndTheField) {
    using nlohmann::json;
    struct Case {
        const char* file;
        std::function<void(json&)> edit;
        const char* problem;   // the start of the first problem, after the file's path
    };
    const Case cases[] = {
        {"units.json", [](json& t) { t["units"][0]["troopCosts"] = "45"; },
         ": GoldMiner.troopCosts must be a whole number of at least 0"},
        {"units.json", [](json& t) { t["units"][0]["speed"] = -4.0; }, ": GoldMiner.speed must be a number above 0"},
        {"castles.json", [](json& t) { t["player"]["count"] = 0; }, ": player.count must be a whole number from 1"},
        {"locations.json", [](json& t) { t["zones"][0]["locations"][0].erase("playerStartGold"); },
         ": zones[0].locations[0].playerStartGold is missing, record left out"},
        {"locations.json", [](json& t) { t["zones"][1]["locations"][4]["starsToUnlock"] = true; },
         ": zones[1].locations[4].starsToUnlock must be a whole number from 0 to 999, record left out"},
        {"opponents.json", [](json& t) { t["default"]["enemyIndex"] = -1; },
         ": default.enemyIndex must be a whole number from 0 to 1000"},
        {"localization.json", [](json& t) { t["EN"] = 3; }, ": language needs an object of texts, skipped = EN"},
    };
    const fs::path source = fs::path(STONEFRONT_SOURCE_DIR) / "game/content/data";
    const fs::path folder = fs::temp_directory_path() / "content_check_test";
    for (const Case& c : cases) {
        // Emptying the folder first keeps the previous case's edit out of this one; otherwise its
        // problem could be reported first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(source))
            fs::copy_file(entry.path(), folder / entry.path().filename());
        json table = json::parse(std::ifstream(folder / c.file));
        c.edit(table);
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before UseFolder.
        std::ofstream(folder / c.file, std::ios::trunc) << table.dump(2);

        std::string error;
        ASSERT_TRUE(kit::ContentTables::UseFolder(folder.string(), error)) << error;
        const auto problems = ContentTableProblems();
        // Restored before the assertion below, which leaves the test when it fails.
        kit::ContentTables::UseBuiltIn();
        ASSERT_FALSE(problems.empty()) << c.file << ": " << c.problem;
        const std::string expected = (folder / c.file).string() + c.problem;
        // Searching from position 0 makes this a prefix test, so text after the expected part may
        // vary.
        EXPECT_EQ(problems.front().rfind(expected, 0), 0u) << problems.front();
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace game
