// What the store does so that nothing earned is lost: one process per store, keys that only
// grow, stores that cannot be written, damaged stores with readable rows, and a write-ahead
// log that belongs to another copy of the store.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/prefs_file_test.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kStars = {"0_0COMPLETE", "0_1COMPLETE", "0_2COMPLETE", "0_3COMPLETE"};

// Runs SQL on the file with a connection of its own, outside the store (another program).
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
}

class StoreSafetyTest : public testing::PrefsFileTest {
protected:
    StoreSafetyTest() : PrefsFileTest("prefs.sqlite") {}

    // A closed store holding four stars and the endless counters, all written as the game
    // writes them.
    void MakeEarnedStore() {
        PlayerPrefs::OpenFile(_path);
        for (const auto& star : kStars) PlayerPrefs::SetIntAtLeast(star, 1);
        PlayerPrefs::SetIntAtLeast("PROGRESS", 598);
        PlayerPrefs::SetIntAtLeast("AFTERMISSIONS", 2);
        PlayerPrefs::SetString("NAME", "kept");
        PlayerPrefs::Close();
    }

    void ExpectEarned() {
        for (const auto& star : kStars) EXPECT_EQ(PlayerPrefs::GetInt(star), 1) << star;
        EXPECT_EQ(PlayerPrefs::GetInt("PROGRESS"), 598);
        EXPECT_EQ(PlayerPrefs::GetInt("AFTERMISSIONS"), 2);
    }
};

TEST_F(StoreSafetyTest, RaisingNeverLowersAndReplacesOtherKinds) {
    for (bool file : {false, true}) {
        SCOPED_TRACE(file ? "file" : "memory");
        if (file) PlayerPrefs::OpenFile(_path);
        else PlayerPrefs::UseMemory();
        PlayerPrefs::SetIntAtLeast("COUNT", 5);
        PlayerPrefs::SetIntAtLeast("COUNT", 3);
        PlayerPrefs::SetInt("NEGATIVE", -4);
        PlayerPrefs::SetIntAtLeast("NEGATIVE", 1);
        PlayerPrefs::SetString("WAS_TEXT", "9");
        PlayerPrefs::SetIntAtLeast("WAS_TEXT", 2);
        if (file) Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("COUNT"), 5);
        EXPECT_EQ(PlayerPrefs::GetInt("NEGATIVE"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("WAS_TEXT"), 2);
        PlayerPrefs::DeleteAll();
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// Another program raises a counter behind the store's back: a raise from the store's older
// value keeps the higher one, in the file and in memory.
TEST_F(StoreSafetyTest, ARaiseComparesWithTheFileNotWithWhatWasLoaded) {
    PlayerPrefs::OpenFile(_path);
    PlayerPrefs::SetIntAtLeast("PROGRESS", 399);
    Sql(_path, "UPDATE prefs SET value = 598 WHERE key = 'PROGRESS'");
    PlayerPrefs::SetIntAtLeast("PROGRESS", 500);
    EXPECT_EQ(PlayerPrefs::GetInt("PROGRESS"), 598);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("PROGRESS"), 598);
}

// Two copies of the game on one data folder: the second one reads the store, says so, and
// never writes, so its stale counters cannot roll the first one's back.
TEST_F(StoreSafetyTest, ASecondProcessRunsFromMemoryAndNeverWrites) {
    std::unique_ptr<PrefsStore> first = OpenSqlitePrefsStore(_path);
    ASSERT_TRUE(first && first->isFileBacked());
    first->SetIntAtLeast("AFTERMISSIONS", 1);
    first->SetIntAtLeast("PROGRESS", 399);

    PlayerPrefs::OpenFile(_path);   // the second process
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("PlayerPrefs: the store at " + _path + " is in use by another copy of the game"))
        << log.Lines()[0];
    EXPECT_FALSE(PlayerPrefs::isFileBacked());
    EXPECT_EQ(PlayerPrefs::GetInt("AFTERMISSIONS"), 1);   // loaded from the store

    first->SetIntAtLeast("AFTERMISSIONS", 2);
    first->SetIntAtLeast("PROGRESS", 598);
    PlayerPrefs::SetInt("AFTERMISSIONS", PlayerPrefs::GetInt("AFTERMISSIONS") + 1);
    PlayerPrefs::SetInt("PROGRESS", 399);
    EXPECT_EQ(PlayerPrefs::GetInt("AFTERMISSIONS"), 2);   // this run goes on from its own values

    PlayerPrefs::Close();
    first.reset();
    log.Clear();
    PlayerPrefs::OpenFile(_path);
    EXPECT_TRUE(PlayerPrefs::isFileBacked());
    EXPECT_EQ(PlayerPrefs::GetInt("AFTERMISSIONS"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("PROGRESS"), 598);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// A write-ahead log from another copy of the store (a backup taken before the stars were won)
// left beside the store: SQLite replays it, and the store opens as that copy.
TEST_F(StoreSafetyTest, AForeignWriteAheadLogNeverLowersAnEarnedKey) {
    PlayerPrefs::OpenFile(_path);
    PlayerPrefs::SetInt("LAST_PLAYED_ZONE", 0);
    PlayerPrefs::Close();
    const std::string backup = (_dir / "backup.sqlite").string();
    fs::copy_file(_path, backup);
    MakeEarnedStore();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(backup.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                           "UPDATE prefs SET value = 3 WHERE key = 'LAST_PLAYED_ZONE'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(backup + "-wal", _path + "-wal");
    sqlite3_close(other);
    log.Clear();

    PlayerPrefs::OpenFile(_path);
    ASSERT_TRUE(PlayerPrefs::isFileBacked());
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_PLAYED_ZONE"), 3);   // the log was replayed
    ExpectEarned();
    // The replayed pages may not match the store's own key index, which is rebuilt; either way
    // one line tells what was restored.
    EXPECT_EQ(log.Count("earned value(s) in " + _path + " were lower than last saved"), 1);
    EXPECT_FALSE(log.Contains("moved aside"));
    EXPECT_TRUE(log.Contains("0_0COMPLETE absent -> 1"));

    log.Clear();
    Reopen();   // restored in the file itself
    ExpectEarned();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// A key written plainly (or deleted) after a raise is no longer held up by its copy.
TEST_F(StoreSafetyTest, APlainWriteOrDeleteEndsTheRaise) {
    PlayerPrefs::OpenFile(_path);
    PlayerPrefs::SetIntAtLeast("CLEARED", 1);
    PlayerPrefs::SetInt("CLEARED", 0);
    PlayerPrefs::SetIntAtLeast("DELETED", 4);
    PlayerPrefs::DeleteKey("DELETED");
    PlayerPrefs::SetIntAtLeast("ALL", 4);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("CLEARED", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("DELETED"));
    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("ALL"));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// A store whose table refuses every write opens, but could never save the run: its rows move
// into a fresh store that can.
TEST_F(StoreSafetyTest, AStoreThatRefusesWritesIsReplacedWithItsRowsKept) {
    struct Case { const char* name; const char* damage; };
    for (auto [name, damage] : {
             Case{"an extra NOT NULL column",
                  "ALTER TABLE prefs RENAME TO old; "
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
                  "extra INTEGER NOT NULL); INSERT INTO prefs SELECT key, kind, value, 0 FROM old; DROP TABLE old"},
             Case{"a trigger that aborts inserts",
                  "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"},
             Case{"a trigger that aborts updates",
                  "CREATE TRIGGER no_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"},
         }) {
        SCOPED_TRACE(name);
        MakeEarnedStore();
        Sql(_path, damage);
        log.Clear();

        PlayerPrefs::OpenFile(_path);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("PlayerPrefs: damaged store moved aside to " + _path + ".damaged-"))
            << log.Lines()[0];
        EXPECT_TRUE(log.Contains("; 7 readable entries kept")) << log.Lines()[0];
        ExpectEarned();
        EXPECT_EQ(PlayerPrefs::GetString("NAME"), "kept");
        PlayerPrefs::SetIntAtLeast("4_0COMPLETE", 1);
        PlayerPrefs::SetIntAtLeast("AFTERMISSIONS", 3);

        log.Clear();
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("4_0COMPLETE"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("AFTERMISSIONS"), 3);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        PlayerPrefs::Close();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
}

// The store's index pages overwritten: REINDEX cannot mend them, but the rows themselves are
// readable and move into a fresh store.
TEST_F(StoreSafetyTest, ADamagedStoresReadableRowsAreKept) {
    PlayerPrefs::OpenFile(_path);
    for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("PAD_" + std::to_string(i), std::string(40, 'p'));
    PlayerPrefs::Close();
    MakeEarnedStore();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'", -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    const int indexRoot = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    ASSERT_GT(indexRoot, 1);
    {
        std::fstream file(_path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(indexRoot - 1) * 4096);
        const std::string garbage(4096, '\xee');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    fs::remove(_path + ".monotone");   // only the rows themselves can save the stars here
    log.Clear();

    PlayerPrefs::OpenFile(_path);
    EXPECT_TRUE(log.Contains("PlayerPrefs: damaged store moved aside to " + _path + ".damaged-"))
        << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_TRUE(log.Contains("; 307 readable entries kept")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    ExpectEarned();
    EXPECT_EQ(PlayerPrefs::GetString("PAD_299"), std::string(40, 'p'));
    PlayerPrefs::SetInt("AFTER", 1);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("AFTER"), 1);
    ExpectEarned();
}

// A damaged store that is gone past reading: the copy of the earned keys still brings the
// stars back into the fresh store.
TEST_F(StoreSafetyTest, AStoreBeyondReadingGetsItsEarnedKeysBack) {
    MakeEarnedStore();
    {
        std::ofstream out(_path, std::ios::binary | std::ios::trunc);
        out << "not a store any more";
    }
    log.Clear();
    PlayerPrefs::OpenFile(_path);
    EXPECT_TRUE(log.Contains("; 0 readable entries kept"));
    EXPECT_TRUE(log.Contains("were lower than last saved"));
    ExpectEarned();
    EXPECT_FALSE(PlayerPrefs::HasKey("NAME"));
}

// A salvage killed after the damaged file went aside and before the salvaged one took its
// place: the next start finishes it.
TEST_F(StoreSafetyTest, AnInterruptedSalvageIsFinishedAtTheNextStart) {
    MakeEarnedStore();
    fs::rename(_path, _path + ".salvaged");
    PlayerPrefs::OpenFile(_path);
    EXPECT_TRUE(log.Contains("PlayerPrefs: finished putting the entries salvaged from a damaged store into " + _path));
    ExpectEarned();
    EXPECT_EQ(PlayerPrefs::GetString("NAME"), "kept");
}

// A file system that refuses every write (a read-only folder, an immutable file): the store is
// opened read-only through a VFS that opens every file that way.
class ReadOnlyVfs {
public:
    ReadOnlyVfs() {
        _base = sqlite3_vfs_find(nullptr);
        _vfs = *_base;
        _vfs.zName = "read-only-test";
        _vfs.pAppData = _base;
        _vfs.szOsFile = _base->szOsFile;
        _vfs.xOpen = [](sqlite3_vfs* self, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
            auto* base = static_cast<sqlite3_vfs*>(self->pAppData);
            if (flags & SQLITE_OPEN_READWRITE) {
                if (flags & SQLITE_OPEN_CREATE) {
                    if (!name || access(name, F_OK) != 0) return SQLITE_CANTOPEN;
                }
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            }
            return base->xOpen(base, name, file, flags, outFlags);
        };
        _vfs.xDelete = [](sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; };
        _vfs.xAccess = [](sqlite3_vfs* self, const char* name, int flags, int* result) {
            auto* base = static_cast<sqlite3_vfs*>(self->pAppData);
            const int rc = base->xAccess(base, name, flags, result);
            if (flags == SQLITE_ACCESS_READWRITE) *result = 0;
            return rc;
        };
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~ReadOnlyVfs() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_base, 1);
    }

private:
    sqlite3_vfs* _base = nullptr;
    sqlite3_vfs _vfs{};
};

TEST_F(StoreSafetyTest, AReadOnlyStoreIsLoadedAndSaysProgressWillNotBeSaved) {
    MakeEarnedStore();
    const auto before = fs::last_write_time(_path);
    {
        ReadOnlyVfs readOnly;
        log.Clear();
        PlayerPrefs::OpenFile(_path);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("PlayerPrefs: cannot write the store at " + _path)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("progress will not be saved")) << log.Lines()[0];
        EXPECT_FALSE(PlayerPrefs::isFileBacked());
        ExpectEarned();
        PlayerPrefs::SetIntAtLeast("AFTERMISSIONS", 3);   // holds for this run
        EXPECT_EQ(PlayerPrefs::GetInt("AFTERMISSIONS"), 3);
        PlayerPrefs::Close();
    }
    EXPECT_EQ(fs::last_write_time(_path), before);
    log.Clear();
    PlayerPrefs::OpenFile(_path);
    ExpectEarned();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace
}  // namespace engine
