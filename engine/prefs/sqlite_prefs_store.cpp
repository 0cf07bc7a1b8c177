// The preference file: one SQLite table of (key, kind, value). Every value is also kept in
// memory, loaded once at open, so reads never touch the disk and a write the disk refuses
// (full, vanished, locked) still holds for the rest of the run.
//
// Durability: WAL with synchronous=FULL and one autocommit statement per write, so a kill at
// any moment loses at most the write in flight. Keys and values come from outside the engine
// (content, the network), so they only ever reach SQLite as bound parameters.
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/monotone_key_copy.h"
#include "engine/prefs/prefs_store.h"
#include "engine/prefs/sqlite_prefs_rows.h"
#include "engine/prefs/store_lock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;   // another program briefly holding the write lock
constexpr int kMaxAsideSuffix = 1000;
// The key of the test write at open; rolled back, so it never reaches the file.
constexpr std::string_view kProbeKey = "\x01stonefront write probe";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// The larger of the held integer and the new one, decided inside the statement. A held value
// of another kind, or outside 32 bits, is not an integer the game could have written: replaced.
constexpr const char* kRaise =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, 0, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = CASE WHEN kind = 0 AND typeof(value) = 'integer' "
    "AND value > excluded.value AND value <= 2147483647 THEN value ELSE excluded.value END, "
    "kind = 0 RETURNING value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Why a file could not be used: damage is moved aside and replaced (its readable entries kept);
// a file that can be read but not written is loaded read-only; anything else (a folder in the
// way, a path that cannot be opened) is left alone, since it may hold the player's progress.
enum class Outcome { Ok, Damaged, ReadOnly, Unusable };

Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Outcome::Damaged;
        default:
            return Outcome::Unusable;
    }
}

// A test write that fails because of the table itself (a constraint, a trigger, another
// layout) will fail forever: the file is not a store we can use, so it is treated as damage.
// A failure of the disk or the file (read-only, full, locked, I/O) leaves the file as it is.
Outcome ClassifyWriteFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CONSTRAINT:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Outcome::Damaged;
        default:
            return Outcome::ReadOnly;
    }
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

class SqlitePrefsStore final : public PrefsStore {
public:
    SqlitePrefsStore(std::string path, std::unique_ptr<StoreLock> lock)
        : _path(std::move(path)), _lock(std::move(lock)), _copy(_path) {}
    ~SqlitePrefsStore() override { CloseDb(); }

    // Opens the file, makes a test write and loads every entry. On failure `reason` says why
    // and the store is closed.
    Outcome Open(std::string& reason);

    // Raises every key the copy of the monotone keys holds higher than the store (one line).
    void RestoreMonotoneKeys();

    std::optional<PrefValue> Get(const std::string& key) const override {
        auto it = _values.find(key);
        if (it == _values.end()) return std::nullopt;
        return it->second;
    }

    void Set(const std::string& key, PrefValue value) override {
        sqlite3_stmt* s = _upsert.stmt;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        BindPrefValue(s, 2, 3, value);
        if (Run(s, "save", key)) _copy.Forget(key);   // written plainly: no longer monotone
        _values.insert_or_assign(key, std::move(value));
    }

    void SetIntAtLeast(const std::string& key, int value) override {
        const int held = RaiseInFile(key, value, true);
        _values.insert_or_assign(key, held);
    }

    void Delete(const std::string& key) override {
        sqlite3_bind_text(_delete.stmt, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
        if (Run(_delete.stmt, "delete", key)) _copy.Forget(key);
        _values.erase(key);
    }

    void DeleteAll() override {
        if (Run(_deleteAll.stmt, "delete", "all keys")) _copy.Clear();
        _values.clear();
    }

    bool isFileBacked() const override { return true; }

    // The lock, handed on to the store that replaces this one (after a salvage).
    std::unique_ptr<StoreLock> TakeLock() { return std::move(_lock); }

private:
    // One statement, one autocommit transaction. A failure is one line; memory keeps the value.
    bool Run(sqlite3_stmt* s, std::string_view action, std::string_view what) {
        const int rc = sqlite3_step(s);
        const bool done = rc == SQLITE_DONE;
        if (!done) ReportFailure(action, what);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return done;
    }

    void ReportFailure(std::string_view action, std::string_view what) {
        Log("PlayerPrefs: could not " + std::string(action) + " \"" + std::string(what) + "\" in " + _path +
            ": " + sqlite3_errmsg(_db) + "; kept in memory for this run");
    }

    // The value the file holds after raising `key` to `value`; once committed it is also put
    // in the copy of the monotone keys. When the file refuses, the larger of memory and value.
    int RaiseInFile(const std::string& key, int value, bool report) {
        sqlite3_stmt* s = _raise.stmt;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, value);
        int rc = sqlite3_step(s);
        std::optional<int> held;
        if (rc == SQLITE_ROW) {
            held = sqlite3_column_int(s, 0);
            rc = sqlite3_step(s);   // runs the statement to its end, which commits it
        }
        if (rc != SQLITE_DONE) held.reset();
        if (!held && report) ReportFailure("save", key);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (held) {
            _copy.Record(key, *held);
            return *held;
        }
        auto it = _values.find(key);
        const int* inMemory = it == _values.end() ? nullptr : std::get_if<int>(&it->second);
        return inMemory && *inMemory > value ? *inMemory : value;
    }

    bool Exec(const char* sql, int& rc) {
        rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK;
    }

    // Runs a pragma that answers one text row.
    bool QueryText(const char* sql, std::string& answer, int& rc) {
        Statement q;
        rc = sqlite3_prepare_v2(_db, sql, -1, &q.stmt, nullptr);
        if (rc != SQLITE_OK) return false;
        rc = sqlite3_step(q.stmt);
        if (rc != SQLITE_ROW) return false;
        const unsigned char* text = sqlite3_column_text(q.stmt, 0);
        answer = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
        return true;
    }

    // Writes, updates, raises and deletes a probe entry inside a transaction that is rolled
    // back: a table that refuses writes (a constraint, a trigger) or a file that cannot be
    // written shows itself now rather than as one failed save per victory.
    Outcome ProbeWrite(std::string& reason);

    Outcome Fail(Outcome outcome, std::string& reason, std::string_view what, int rc) {
        reason = std::string(what) + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        CloseDb();
        return outcome;
    }

    void CloseDb() {
        for (Statement* s : {&_upsert, &_raise, &_delete, &_deleteAll}) {
            sqlite3_finalize(s->stmt);
            s->stmt = nullptr;
        }
        if (_db) sqlite3_close_v2(_db);
        _db = nullptr;
    }

    std::string _path;
    std::unique_ptr<StoreLock> _lock;   // held for as long as the store is open
    MonotoneKeyCopy _copy;
    sqlite3* _db = nullptr;
    Statement _upsert, _raise, _delete, _deleteAll;
    PrefValues _values;
};

Outcome SqlitePrefsStore::Open(std::string& reason) {
    std::error_code ec;
    fs::file_status status = fs::status(_path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        reason = "not a regular file";
        return Outcome::Unusable;
    }

    // Foreign bytes are recognised before SQLite opens the file: closing a connection on them
    // would delete a -wal beside them, which belongs in the moved-aside copy.
    if (fs::is_regular_file(status) && !HasDatabaseHeader(_path)) {
        reason = "not a database";
        return Outcome::Damaged;
    }

    int rc = sqlite3_open_v2(_path.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return Fail(Classify(rc), reason, "cannot open", rc);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(_db, "main") == 1) {
        reason = "the file is read-only";
        CloseDb();
        return Outcome::ReadOnly;
    }

    // The full check, not the quick one: the quick check does not compare the key index with
    // the rows, and a store damaged only there would open, then miss or hit the wrong row on
    // a write. The store is small, so the full check costs little. An index can be rebuilt
    // from the rows, which loses nothing; any other damage moves the file aside.
    std::string check;
    if (!QueryText("PRAGMA integrity_check", check, rc)) return Fail(Classify(rc), reason, "check", rc);
    if (check != "ok" && Exec("REINDEX", rc) && QueryText("PRAGMA integrity_check", check, rc) &&
        check == "ok") {
        Log("PlayerPrefs: rebuilt the damaged key index of " + _path);
    }
    if (check != "ok") {
        reason = "check: " + check;
        CloseDb();
        return Outcome::Damaged;
    }

    std::string mode;
    if (!QueryText("PRAGMA journal_mode=WAL", mode, rc)) {
        Outcome outcome = Classify(rc);
        return Fail(outcome == Outcome::Damaged ? outcome : Outcome::ReadOnly, reason, "journal", rc);
    }
    if (mode != "wal") {
        // Some file systems cannot share the WAL index; a rollback journal is just as safe.
        Log("PlayerPrefs: write-ahead log unavailable (journal mode " + mode + ") for " + _path);
    }
    if (!Exec("PRAGMA synchronous=FULL", rc)) return Fail(Classify(rc), reason, "synchronous", rc);
    if (!Exec(kCreatePrefsTable, rc)) return Fail(ClassifyWriteFailure(rc), reason, "create table", rc);

    // A table of the same name but another layout is not our store: treat it as damage.
    for (auto [sql, statement] : {std::pair{kUpsert, &_upsert}, std::pair{kRaise, &_raise},
                                  std::pair{kDelete, &_delete}, std::pair{kDeleteAll, &_deleteAll}}) {
        rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement->stmt, nullptr);
        if (rc != SQLITE_OK) {
            Outcome outcome = (rc & 0xff) == SQLITE_ERROR ? Outcome::Damaged : Classify(rc);
            return Fail(outcome, reason, "prepare", rc);
        }
    }
    if (Outcome probe = ProbeWrite(reason); probe != Outcome::Ok) return probe;

    std::string readError;
    if (!ReadPrefsRows(_db, _path, _values, readError)) {
        reason = "read: " + readError;
        CloseDb();
        return Outcome::Damaged;
    }
    return Outcome::Ok;
}

Outcome SqlitePrefsStore::ProbeWrite(std::string& reason) {
    int rc = SQLITE_OK;
    if (!Exec("BEGIN IMMEDIATE", rc)) return Fail(ClassifyWriteFailure(rc), reason, "test write", rc);
    auto step = [this](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, kProbeKey.data(), static_cast<int>(kProbeKey.size()), SQLITE_STATIC);
        if (s == _upsert.stmt) BindPrefValue(s, 2, 3, PrefValue{0});
        if (s == _raise.stmt) sqlite3_bind_int(s, 2, 1);
        int result;
        while ((result = sqlite3_step(s)) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return result;
    };
    // Insert, then update through the key, raise, delete: every path a trigger could guard.
    for (sqlite3_stmt* s : {_upsert.stmt, _upsert.stmt, _raise.stmt, _delete.stmt}) {
        rc = step(s);
        if (rc != SQLITE_DONE) break;
    }
    const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db);
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc == SQLITE_DONE) return Outcome::Ok;
    reason = "a test write failed: " + error;
    CloseDb();
    return ClassifyWriteFailure(rc);
}

void SqlitePrefsStore::RestoreMonotoneKeys() {
    _copy.Load();
    std::string restored;
    int count = 0;
    for (const auto& [key, saved] : _copy.values()) {
        auto it = _values.find(key);
        const int* held = it == _values.end() ? nullptr : std::get_if<int>(&it->second);
        if (held && *held >= saved) continue;
        const std::string was = held ? std::to_string(*held) : std::string("absent");
        _values.insert_or_assign(key, RaiseInFile(key, saved, false));
        restored += (count++ ? ", " : "") + key + " " + was + " -> " + std::to_string(saved);
    }
    if (count > 0) {
        Log("PlayerPrefs: " + std::to_string(count) + " earned value(s) in " + _path +
            " were lower than last saved (a write-ahead log or file of another copy of the store?) "
            "and were restored: " + restored);
    }
}

bool TakenAside(const std::string& base) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
    }
    return false;
}

// Moves the file and its WAL companions to `<path>.damaged-<unix-seconds>` (or a numbered
// variant when that is taken). Returns the new path, or empty when the main file stayed.
std::string MoveAside(const std::string& path) {
    const std::string stamp = path + ".damaged-" + std::to_string(std::time(nullptr));
    std::string target = stamp;
    for (int n = 1; TakenAside(target); ++n) {
        if (n > kMaxAsideSuffix) return {};
        target = stamp + "-" + std::to_string(n);
    }
    // The companions first: a stale WAL left beside the store would be replayed into the
    // fresh one, so the main file moves only once they are gone.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code companion;
        if (!fs::exists(fs::symlink_status(path + suffix, companion))) continue;
        fs::rename(path + suffix, target + suffix, companion);
        if (companion) return {};
    }
    std::error_code moved;
    fs::rename(path, target, moved);
    std::error_code ec;
    if (moved && fs::exists(fs::symlink_status(path, ec))) return {};
    return target;
}

std::string SalvagePath(const std::string& path) { return path + ".salvaged"; }

// A salvage killed between moving the damaged file aside and putting the salvaged one in its
// place: the salvaged entries are the store now.
void FinishInterruptedSalvage(const std::string& path) {
    std::error_code ec;
    const std::string salvaged = SalvagePath(path);
    if (!fs::exists(fs::symlink_status(salvaged, ec))) return;
    if (fs::exists(fs::symlink_status(path, ec))) {
        fs::remove(salvaged, ec);   // killed while building it: the damaged file is still here
        return;
    }
    fs::rename(salvaged, path, ec);
    if (!ec) Log("PlayerPrefs: finished putting the entries salvaged from a damaged store into " + path);
}

// Copies the readable entries of the damaged store into a fresh file, moves the damaged one
// aside and puts the fresh one in its place. Returns the aside path (empty: the damaged file
// stayed) and sets `kept` to the number of entries carried over.
std::string Salvage(const std::string& path, bool readable, size_t& kept) {
    PrefValues rows;
    std::string error;
    if (readable) ReadPrefsRowsReadOnly(path, rows, error, /*tolerant=*/true);
    kept = rows.size();
    const std::string salvaged = SalvagePath(path);
    std::error_code ec;
    fs::remove(salvaged, ec);
    if (!rows.empty() && !WritePrefsFile(salvaged, rows, error)) {
        Log("PlayerPrefs: could not keep the readable entries of " + path + ": " + error);
        fs::remove(salvaged, ec);
        kept = 0;
    }
    std::string aside = MoveAside(path);
    if (aside.empty()) {
        fs::remove(salvaged, ec);
        return {};
    }
    if (kept > 0) {
        fs::rename(salvaged, path, ec);
        if (ec) kept = 0;   // a fresh, empty store starts; the entries are still in the aside copy
    }
    return aside;
}

}  // namespace

std::unique_ptr<PrefsStore> OpenSqlitePrefsStore(const std::string& path) {
    auto unusable = [&](const std::string& why) {
        Log("PlayerPrefs: cannot use store at " + path + " (" + why +
            "); preferences are kept in memory for this run");
        return nullptr;
    };
    if (path.empty()) return unusable("no path");

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);   // a failure shows at open

    // The values of a store this run may not write, kept in memory, with the monotone keys'
    // copy applied so the map shows what was earned. Empty when nothing could be read.
    auto readOnlyView = [&](std::string& error) -> std::unique_ptr<PrefsStore> {
        PrefValues values;
        if (!ReadPrefsRowsReadOnly(path, values, error, /*tolerant=*/false)) return nullptr;
        MonotoneKeyCopy copy(path);
        copy.Load();
        for (const auto& [key, saved] : copy.values()) {
            auto it = values.find(key);
            const int* held = it == values.end() ? nullptr : std::get_if<int>(&it->second);
            if (!held || *held < saved) values.insert_or_assign(key, saved);
        }
        return MakeMemoryPrefsStore(std::move(values));
    };

    auto lock = std::make_unique<StoreLock>(path);
    if (lock->state() == StoreLock::State::TakenByAnother) {
        std::string error;
        auto view = readOnlyView(error);
        Log("PlayerPrefs: the store at " + path + " is in use by another copy of the game; this one " +
            (view ? "runs from its values in memory" : "could not read it (" + error + ") and runs from memory") +
            " and saves nothing");
        return view ? std::move(view) : MakeMemoryPrefsStore();
    }
    // Said only once the store is known to work: a path that cannot hold a store says so itself.
    const std::string lockTrouble = lock->state() == StoreLock::State::Unavailable
                                        ? "PlayerPrefs: cannot lock " + path + ".lock (" + lock->why() +
                                              "); another copy of the game could write the same store"
                                        : "";
    FinishInterruptedSalvage(path);

    std::string reason;
    auto store = std::make_unique<SqlitePrefsStore>(path, std::move(lock));
    Outcome outcome = store->Open(reason);
    if (outcome == Outcome::Ok) {
        if (!lockTrouble.empty()) Log(lockTrouble);
        store->RestoreMonotoneKeys();
        return store;
    }
    if (outcome == Outcome::ReadOnly || (outcome == Outcome::Unusable && fs::is_regular_file(path, ec))) {
        std::string error;
        if (auto view = readOnlyView(error)) {
            Log("PlayerPrefs: cannot write the store at " + path + " (" + reason +
                "); its values are loaded, but progress will not be saved");
            return view;
        }
        return unusable(reason + "; reading it: " + error);
    }
    if (outcome == Outcome::Unusable) return unusable(reason);

    // Damage: a store that this run cannot write into is no use, but its rows may well be
    // readable (a damaged index, a table that refuses writes); they move into a fresh store.
    // The lock stays held while the files are swapped.
    size_t kept = 0;
    std::string aside = Salvage(path, reason != "not a database", kept);
    if (aside.empty()) return unusable("damaged (" + reason + "), and it could not be moved aside");
    Log("PlayerPrefs: damaged store moved aside to " + aside + " (" + reason + "); " +
        std::to_string(kept) + " readable entries kept");

    auto fresh = std::make_unique<SqlitePrefsStore>(path, store->TakeLock());
    store.reset();
    if (fresh->Open(reason) == Outcome::Ok) {
        fresh->RestoreMonotoneKeys();
        return fresh;
    }
    return unusable(reason);
}

}  // namespace engine
