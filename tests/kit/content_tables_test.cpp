/*
 * Checks where the game's data tables come from: the texts compiled into the program, or a folder
 * chosen at run time. One test compares the compiled-in texts with the repository's data folder;
 * the others work on a scratch copy they may damage. A folder has to pass UseFolder before Get
 * reads from it, and Get falls back to the compiled-in text when a file has since gone. The choice
 * of folder is shared static state, so it is undone after each folder test.
 */
#include "kit/content_tables.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = fs::path(STONEFRONT_SOURCE_DIR) / "game/content/data";

// A scratch copy of the shipped data folder, removed afterwards.
class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the cases from sharing a folder.
        folder = fs::temp_directory_path() /
                 ("content_tables_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped before TearDown may have left the folder behind, and copy_file fails
        // when its target already exists.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(kDataDir))
            fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    void TearDown() override {
        // The chosen folder would otherwise stay in force for later tests, although it is deleted
        // on the next line.
        ContentTables::UseBuiltIn();
        fs::remove_all(folder);
    }
    fs::path folder;
};

// The compiled-in texts are the data folder's files as they are now: a stale or missing copy
// would ship other numbers than the ones a designer sees in the repository.
TEST(ContentTablesTest, EveryDataFileIsCompiledInAsItIs) {
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kDataDir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const auto builtIn = ContentTables::BuiltIn(entry.path().filename().string());
        // This must be an ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(builtIn) << entry.path();
        EXPECT_EQ(*builtIn, *ContentTables::ReadFile(entry.path().string())) << entry.path();
    }
    // Each file was found by name above, so equal counts also rule out a compiled-in table that
    // has no file.
    EXPECT_EQ(ContentTables::Names().size(), files);
    EXPECT_FALSE(ContentTables::BuiltIn("nothing.json"));

    const TableText units = ContentTables::Get("units.json");
    EXPECT_EQ(units.source, "units.json");
    EXPECT_NE(units.text.find("\"troopCosts\""), std::string::npos);
}

TEST_F(ContentFolderTest, AFolderThatCannotServeEveryTableIsRefusedWithOneLine) {
    struct Case {
        const char* what;
        // Runs inside the loop and not when the array is built, because the cases change one
        // shared folder in turn. The last case removes castles.json again after the third did;
        // removing an absent file is no error.
        std::function<std::string()> prepare;   // returns the folder to try
        const char* error;
    };
    const Case cases[] = {
        {"no folder", [&] { return (folder / "absent").string(); }, "Content folder does not exist: "},
        {"a file, not a folder", [&] { return (folder / "units.json").string(); }, "Content folder does not exist: "},
        {"a table missing",
         [&] {
             fs::remove(folder / "castles.json");
             return folder.string();
         },
         "Content folder has no readable castles.json: "},
        {"a table that is a folder",
         [&] {
             fs::remove(folder / "castles.json");
             fs::create_directory(folder / "castles.json");
             return folder.string();
         },
         "Content folder has no readable castles.json: "},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ContentTables::UseFolder(c.prepare(), error)) << c.what;
        // Searching backwards from position 0 matches only at the start, so this tests the prefix
        // and leaves the path after it open.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(ContentTables::Folder(), "") << c.what;
    }
}

TEST_F(ContentFolderTest, TablesComeFromTheFolderAndFromTheBuildOnceItsFileIsGone) {
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the folder is read.
        std::ofstream(folder / "units.json") << R"({"units": []})";
    }
    std::string error;
    ASSERT_TRUE(ContentTables::UseFolder(folder.string(), error)) << error;
    EXPECT_EQ(ContentTables::Folder(), folder.string());
    const TableText edited = ContentTables::Get("units.json");
    EXPECT_EQ(edited.text, R"({"units": []})");
    EXPECT_EQ(edited.source, (folder / "units.json").string());

    fs::remove(folder / "units.json");
    engine::LogCapture log;
    // The same table was read from the folder a moment ago, so this also shows that Get goes back
    // to the file and keeps no earlier text.
    const TableText fallback = ContentTables::Get("units.json");
    EXPECT_EQ(fallback.text, *ContentTables::BuiltIn("units.json"));
    EXPECT_EQ(log.Count("Content table no longer readable, using the built-in one: "), 1);

    ContentTables::UseBuiltIn();
    EXPECT_EQ(ContentTables::Get("castles.json").source, "castles.json");
}

}  // namespace
}  // namespace kit
