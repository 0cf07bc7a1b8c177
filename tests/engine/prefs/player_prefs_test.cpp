/*
 * Checks what PlayerPrefs keeps, refuses and repairs when its store is a SQLite file. The tests
 * write through the static interface, then reopen the store so that the values read back come from
 * disk and not from memory. The damage tests prepare a broken file first, by writing raw bytes or
 * through a separate SQLite connection, and clear the log where the setup could have written to
 * it. They then open the store and compare the log lines, the files beside it and the surviving
 * values. When a file cannot be used or a write is refused, values are expected to hold in memory
 * for the run.
 */
#include "engine/prefs/player_prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/prefs_file_test.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stream buffer iterators copy the bytes unchanged, white space included. A file that cannot be
// opened gives an empty result, so comparing with known content also proves that the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The parent folder must already exist, since a stream does not create
// it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own folder with a store path in it; the store is closed afterwards.
class PlayerPrefsFileTest : public testing::PrefsFileTest {
protected:
    PlayerPrefsFileTest() : PrefsFileTest("data/prefs.db") {}

    // Files beside the store that a move-aside left.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(fs::path(_path).parent_path())) {
            // The match is anywhere in the name, so a log file moved along with its store is found
            // too.
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }
};

TEST_F(PlayerPrefsFileTest, ValuesSurviveCloseAndReopen) {
    // Values that a detour through text or a careless conversion would lose: a fraction with no
    // exact binary form, negative zero, the smallest and largest magnitudes, and an infinity.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::infinity()};
    // The explicit length of 10 (3 + 1 + 6) keeps the part after the zero byte; built from the
    // literal alone, the string would end after "nul".
    const std::vector<std::string> strings = {"", "plain", "中文 text", std::string("nul\0inside", 10),
                                              "trailing blanks  "};

    PlayerPrefs::OpenFile(_path);   // the parent folder does not exist yet
    ASSERT_TRUE(PlayerPrefs::isFileBacked());
    PlayerPrefs::SetInt("MIN", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("MAX", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("CHANGED", 1);
    PlayerPrefs::SetInt("CHANGED", 2);
    PlayerPrefs::SetInt("DELETED", 5);
    PlayerPrefs::DeleteKey("DELETED");
    for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("F" + std::to_string(i), floats[i]);
    // Kept out of the list because NaN never compares equal, itself included. SQLite stores a NaN
    // bound as a double as NULL, so its return is not a matter of course.
    PlayerPrefs::SetFloat("NAN", std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < strings.size(); ++i) PlayerPrefs::SetString("S" + std::to_string(i), strings[i]);

    Reopen();
    ASSERT_TRUE(PlayerPrefs::isFileBacked());
    EXPECT_EQ(PlayerPrefs::GetInt("MIN"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("MAX"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("CHANGED"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("DELETED"));
    EXPECT_EQ(PlayerPrefs::GetInt("DELETED", -7), -7);
    for (size_t i = 0; i < floats.size(); ++i) {
        // The default 99 is not among the stored values, so a missing key cannot pass for a match.
        float back = PlayerPrefs::GetFloat("F" + std::to_string(i), 99.0f);
        EXPECT_EQ(back, floats[i]) << "float " << i;
        // -0.0f equals 0.0f, so only the sign bit shows whether the sign survived.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << "float " << i;
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("NAN")));
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("S" + std::to_string(i), "default"), strings[i]) << i;

    PlayerPrefs::DeleteAll();
    // Reopening shows that the deletion reached the file and did not just empty the values in
    // memory.
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("MAX"));
    EXPECT_FALSE(PlayerPrefs::HasKey("S1"));
    // The streamed message is evaluated only on failure, when there is a first line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(PlayerPrefsFileTest, KindsDoNotMix) {
    // Both back ends must follow the same rules, so one set of checks runs against each.
    for (bool file : {false, true}) {
        SCOPED_TRACE(file ? "file" : "memory");
        if (file) PlayerPrefs::OpenFile(_path);
        else PlayerPrefs::UseMemory();
        PlayerPrefs::SetString("S", "5");
        PlayerPrefs::SetInt("I", 5);
        PlayerPrefs::SetFloat("F", 5.0f);
        // A key holds one entry of one kind: writing text over a number replaces it, and reading
        // the number afterwards gives the default.
        PlayerPrefs::SetInt("REPLACED", 1);
        PlayerPrefs::SetString("REPLACED", "now text");
        if (file) Reopen();

        // The text "5" is not converted to a number; a read of the wrong kind acts as if the key
        // were absent. The defaults differ from the stored 5, so a conversion would show.
        EXPECT_EQ(PlayerPrefs::GetInt("S", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("S", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetString("I", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetFloat("I", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetInt("F", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("F", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("REPLACED", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("REPLACED"), "now text");
        EXPECT_TRUE(PlayerPrefs::HasKey("S"));
        PlayerPrefs::DeleteAll();
    }
}

TEST_F(PlayerPrefsFileTest, KeysAreStoredLiterally) {
    // Each key would mean something else if it were pasted into SQL or used as a pattern: quotes,
    // a statement end, the wildcards % and _, and a parameter marker.
    const std::vector<std::string> keys = {"it's",
                                           "\"quoted\"",
                                           "x'); DROP TABLE prefs; --",
                                           "a%",
                                           "a_c",
                                           "?1",
                                           "",
                                           "semi;colon\nnew line"};
    PlayerPrefs::OpenFile(_path);
    PlayerPrefs::SetString("abc", "wildcard bait");
    // Values start at 10, so none of them equals the default of -1 used below.
    for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetInt(keys[i], static_cast<int>(i) + 10);
    PlayerPrefs::DeleteKey("a%");   // must not delete "abc" or "a_c"

    Reopen();
    ASSERT_TRUE(PlayerPrefs::isFileBacked());
    EXPECT_EQ(PlayerPrefs::GetString("abc"), "wildcard bait");
    for (size_t i = 0; i < keys.size(); ++i) {
        // The one deleted key must be gone, and the others must still carry their own numbers.
        // "a_c" shows that the delete compared keys exactly, since the pattern a% would have
        // matched it as well.
        if (keys[i] == "a%") EXPECT_FALSE(PlayerPrefs::HasKey(keys[i]));
        else EXPECT_EQ(PlayerPrefs::GetInt(keys[i], -1), static_cast<int>(i) + 10) << keys[i];
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("abc'"));
    EXPECT_TRUE(log.Lines().empty());
}

// The moved-aside path a log line names: "... moved aside to PATH (why); N readable entries kept".
std::string AsidePath(const std::string& line) {
    const std::string lead = "PlayerPrefs: damaged store moved aside to ";
    // rfind with position 0 tests only the start of the line. Any other message gives an empty
    // path.
    if (line.rfind(lead, 0) != 0) return {};
    // The path ends at the first " (" after the lead, so this works only for paths without that
    // pair of characters. If none follows, the rest of the line is taken.
    const size_t end = line.find(" (", lead.size());
    return line.substr(lead.size(), end == std::string::npos ? std::string::npos : end - lead.size());
}

// A real store file, closed, as the bytes a later start would find.
std::string MakeStoreBytes(const std::string& path, int entries) {
    PlayerPrefs::OpenFile(path);
    // Each value is 200 copies of one letter chosen by its index, so a value read under the wrong
    // key can be noticed: KEY_1 holds b, KEY_2 holds c. With 200 entries the values alone take
    // 40000 bytes, more than the 8 pages of 4096 required later.
    for (int i = 0; i < entries; ++i)
        PlayerPrefs::SetString("KEY_" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    PlayerPrefs::Close();
    return ReadBytes(path);
}

TEST_F(PlayerPrefsFileTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    struct Case { const char* name; bool truncate; bool withWal; };
    for (auto [name, truncate, withWal] :
         {Case{"garbage bytes", false, false}, Case{"truncated store", true, false},
          Case{"garbage with a stale log", false, true}}) {
        SCOPED_TRACE(name);
        fs::create_directories(fs::path(_path).parent_path());
        std::string damaged;
        if (truncate) {
            std::string whole = MakeStoreBytes(_path, 200);
            ASSERT_GT(whole.size(), 8u * 4096u);   // several pages, so a third cuts tables
            // The first third still begins with a valid SQLite header, so this case is a real
            // store with pages missing, unlike the garbage in the others.
            damaged = whole.substr(0, whole.size() / 3);
        } else {
            damaged = "this is not a preference store\n" + std::string(5000, '\x5a');
        }
        WriteBytes(_path, damaged);
        if (withWal) WriteBytes(_path + "-wal", "stale log bytes");
        // Building the store may have logged something; the count below is for the open alone.
        log.Clear();

        PlayerPrefs::OpenFile(_path);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Lines().front();
        const std::string prefix = "PlayerPrefs: damaged store moved aside to " + _path + ".damaged-";
        EXPECT_EQ(log.Lines()[0].rfind(prefix, 0), 0u) << log.Lines()[0];
        const std::string aside = AsidePath(log.Lines()[0]);
        // The damaged bytes must survive unchanged under the new name, so that nothing is lost by
        // starting afresh.
        EXPECT_EQ(ReadBytes(aside), damaged);
        if (withWal) {
            // The log has to move with its store. Left behind, it would sit beside the fresh file
            // under the name SQLite looks for.
            EXPECT_EQ(ReadBytes(aside + "-wal"), "stale log bytes");
        }
        EXPECT_TRUE(PlayerPrefs::isFileBacked());
        // What a truncated store still holds is kept, each entry with its own value.
        const std::string kept = PlayerPrefs::GetString("KEY_1", "default");
        // Where the cut falls decides whether KEY_1 is still readable, so both outcomes are
        // accepted, but not a value belonging to another key.
        if (truncate) EXPECT_TRUE(kept == "default" || kept == std::string(200, 'b')) << kept;
        else EXPECT_EQ(kept, "default");

        PlayerPrefs::SetInt("AFTER", 3);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("AFTER"), 3);
        // Still the one line from the first open: the fresh store reopens without another repair.
        EXPECT_EQ(log.Lines().size(), 1u);

        // The store is closed before its files are removed, and the next case starts without
        // leftovers of this one.
        PlayerPrefs::Close();
        for (const auto& file : AsideFiles()) fs::remove(file);
        fs::remove(_path);
    }
}

// A store whose key index no longer matches its rows, the rows themselves intact: built in
// one key order, then declared in another. The quick check passes such a file, and an update
// through the index hits the wrong row.
TEST_F(PlayerPrefsFileTest, ADamagedKeyIndexIsRebuiltAndNothingIsLost) {
    // SQLite creates a missing file but not a missing folder.
    fs::create_directories(fs::path(_path).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
    // The index is built ignoring case: alpha, Beta, Delta, gamma. The edited schema declares
    // plain byte order, where capitals come first: Beta, Delta, alpha, gamma. Changing the schema
    // text directly leaves the index pages as they were, so a search by the declared order goes
    // astray.
    const char* damage =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, kind INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES ('alpha', 0, 1), ('Beta', 0, 2), ('gamma', 0, 3), ('Delta', 0, 4);"
        "PRAGMA writable_schema=ON;"
        "UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
        "kind INTEGER NOT NULL, value)' WHERE name = 'prefs';";
    ASSERT_EQ(sqlite3_exec(db, damage, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed so that the store's own connection reads the edited schema from the file.
    sqlite3_close(db);
    log.Clear();

    PlayerPrefs::OpenFile(_path);
    EXPECT_TRUE(log.Contains("PlayerPrefs: rebuilt the damaged key index of " + _path));
    // The rows are intact, so the repair happens in place and no copy is put aside.
    EXPECT_TRUE(AsideFiles().empty());
    PlayerPrefs::SetInt("Beta", 20);   // found through the rebuilt index: its own row
    Reopen();
    // Four different numbers, so an update or a lookup that hit a neighbouring row would show.
    EXPECT_EQ(PlayerPrefs::GetInt("alpha"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Beta"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("gamma"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Delta"), 4);
}

TEST_F(PlayerPrefsFileTest, MoveAsideNeverOverwritesAnEarlierDamagedCopy) {
    fs::create_directories(fs::path(_path).parent_path());
    // Taken names for this second and the next few, in case the clock ticks meanwhile.
    const std::time_t now = std::time(nullptr);
    // The name carries the time in seconds. Taking four of them in a row means the move meets a
    // used name even if the clock advances by up to three seconds.
    for (std::time_t t = now; t <= now + 3; ++t)
        WriteBytes(_path + ".damaged-" + std::to_string(t), "earlier copy");
    WriteBytes(_path, "garbage garbage garbage garbage garbage garbage garbage garbage garbage");

    PlayerPrefs::OpenFile(_path);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string aside = AsidePath(log.Lines()[0]);
    // A name ending in the bare time would have two digits here, so "-1" shows that a counter was
    // added to avoid the taken name.
    EXPECT_EQ(aside.substr(aside.size() - 2), "-1") << aside;
    for (std::time_t t = now; t <= now + 3; ++t)
        EXPECT_EQ(ReadBytes(_path + ".damaged-" + std::to_string(t)), "earlier copy");
    EXPECT_TRUE(PlayerPrefs::isFileBacked());
}

TEST_F(PlayerPrefsFileTest, UnusablePathFallsBackToMemoryAndLeavesItAlone) {
    const fs::path folder = _dir / "a folder";
    fs::create_directories(folder / "inside");
    const fs::path plainFile = _dir / "plain file";
    WriteBytes(plainFile, "keep me");

    // Two ways a path cannot hold a store: a folder already has that name, or the parent is an
    // ordinary file.
    for (const fs::path& path : {folder, plainFile / "prefs.db"}) {
        SCOPED_TRACE(path.string());
        log.Clear();
        PlayerPrefs::OpenFile(path.string());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind("PlayerPrefs: cannot use store at " + path.string(), 0), 0u)
            << log.Lines()[0];
        EXPECT_FALSE(PlayerPrefs::isFileBacked());
        // The fallback must be a working store for the run, not one that drops what it is given.
        PlayerPrefs::SetInt("K", 4);
        EXPECT_EQ(PlayerPrefs::GetInt("K"), 4);
    }
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(ReadBytes(plainFile), "keep me");
    // Being unable to open a path is not damage, so neither the folder nor the file may have been
    // renamed.
    for (const auto& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
}

// Another connection holds the write lock past the busy timeout: the write is refused by the
// disk but the value holds for this run, with one line saying so.
TEST_F(PlayerPrefsFileTest, RefusedWriteIsLoggedAndKeptInMemory) {
    PlayerPrefs::OpenFile(_path);
    // This value reaches the disk before the lock is taken and is what the reopened store must
    // return.
    PlayerPrefs::SetInt("LEVEL", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // block nothing.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Waits out the busy timeout before giving up, so this call takes noticeably longer than the
    // others.
    PlayerPrefs::SetInt("LEVEL", 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count("PlayerPrefs: could not save \"LEVEL\""), 1) << log.Lines()[0];

    // The lock is free by now, so a retry on closing would succeed. Reading 1 afterwards shows
    // that the refused value lived in memory only.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 1);
}

}  // namespace
}  // namespace engine
