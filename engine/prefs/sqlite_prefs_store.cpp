// The preference file: one SQLite table of (key, kind, value). Every value is also kept in
// memory, loaded once at open, so reads never touch the disk and a write the disk refuses
// (full, vanished, locked) still holds for the rest of the run.
//
// Durability: WAL with synchronous=FULL and one autocommit statement per write, so a kill at
// any moment loses at most the write in flight. Keys and values come from outside the engine
// (content, the network), so they only ever reach SQLite as bound parameters.
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;   // another instance briefly holding the write lock
constexpr int kMaxAsideSuffix = 1000;

// Stored in the kind column; fixed forever, files on players' phones depend on them.
enum class StoredKind : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

// Why a file could not be used: damage is moved aside and replaced; anything else (a lock held
// by another instance, a read-only file, an I/O error, a folder in the way) leaves the file as
// it is, since it may well hold the player's progress intact.
enum class Outcome { Ok, Damaged, Unusable };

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

// An empty file is a valid new database; anything else starts with SQLite's magic string.
bool HasDatabaseHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";   // 16 bytes with the terminator
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;   // unreadable: let the open report why
    char header[sizeof(kMagic)] = {};
    in.read(header, sizeof(header));
    if (in.gcount() == 0) return true;
    return in.gcount() == sizeof(header) && std::memcmp(header, kMagic, sizeof(header)) == 0;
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
    explicit SqlitePrefsStore(std::string path) : _path(std::move(path)) {}
    ~SqlitePrefsStore() override { CloseDb(); }

    // Opens the file and loads every entry. On failure `reason` says why and the store is closed.
    Outcome Open(std::string& reason);

    std::optional<PrefValue> Get(const std::string& key) const override {
        auto it = _values.find(key);
        if (it == _values.end()) return std::nullopt;
        return it->second;
    }

    void Set(const std::string& key, PrefValue value) override {
        sqlite3_stmt* s = _upsert.stmt;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(StoredKind::Int));
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(StoredKind::Float));
            // SQLite turns a NaN into NULL; a NULL float reads back as NaN.
            if (std::isnan(*f)) sqlite3_bind_null(s, 3);
            else sqlite3_bind_double(s, 3, static_cast<double>(*f));   // exact: float ⊂ double
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(s, 2, static_cast<int>(StoredKind::String));
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        Run(s, "save", key);
        _values.insert_or_assign(key, std::move(value));
    }

    void Delete(const std::string& key) override {
        sqlite3_bind_text(_delete.stmt, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
        Run(_delete.stmt, "delete", key);
        _values.erase(key);
    }

    void DeleteAll() override {
        Run(_deleteAll.stmt, "delete", "all keys");
        _values.clear();
    }

    bool isFileBacked() const override { return true; }

private:
    // One statement, one autocommit transaction. A failure is one line; memory keeps the value.
    void Run(sqlite3_stmt* s, std::string_view action, std::string_view what) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            Log("PlayerPrefs: could not " + std::string(action) + " \"" + std::string(what) +
                "\" in " + _path + ": " + sqlite3_errmsg(_db) + "; kept in memory for this run");
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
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

    Outcome Load(std::string& reason);

    Outcome Fail(Outcome outcome, std::string& reason, std::string_view what, int rc) {
        reason = std::string(what) + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        CloseDb();
        return outcome;
    }

    void CloseDb() {
        for (Statement* s : {&_upsert, &_delete, &_deleteAll}) {
            sqlite3_finalize(s->stmt);
            s->stmt = nullptr;
        }
        if (_db) sqlite3_close_v2(_db);
        _db = nullptr;
    }

    std::string _path;
    sqlite3* _db = nullptr;
    Statement _upsert, _delete, _deleteAll;
    std::unordered_map<std::string, PrefValue> _values;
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
        reason = "read-only";
        CloseDb();
        return Outcome::Unusable;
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
        return Fail(Classify(rc), reason, "journal", rc);
    }
    if (mode != "wal") {
        // Some file systems cannot share the WAL index; a rollback journal is just as safe.
        Log("PlayerPrefs: write-ahead log unavailable (journal mode " + mode + ") for " + _path);
    }
    if (!Exec("PRAGMA synchronous=FULL", rc)) return Fail(Classify(rc), reason, "synchronous", rc);
    if (!Exec(kCreateTable, rc)) return Fail(Classify(rc), reason, "create table", rc);

    // A table of the same name but another layout is not our store: treat it as damage.
    for (auto [sql, statement] : {std::pair{kUpsert, &_upsert}, std::pair{kDelete, &_delete},
                                  std::pair{kDeleteAll, &_deleteAll}}) {
        rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement->stmt, nullptr);
        if (rc != SQLITE_OK) {
            Outcome outcome = (rc & 0xff) == SQLITE_ERROR ? Outcome::Damaged : Classify(rc);
            return Fail(outcome, reason, "prepare", rc);
        }
    }
    return Load(reason);
}

Outcome SqlitePrefsStore::Load(std::string& reason) {
    Statement select;
    int rc = sqlite3_prepare_v2(_db, kSelectAll, -1, &select.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(Classify(rc), reason, "read", rc);
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        sqlite3_stmt* s = select.stmt;
        const unsigned char* keyText = sqlite3_column_text(s, 0);
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const int kind = sqlite3_column_int(s, 1);
        const int type = sqlite3_column_type(s, 2);
        std::optional<PrefValue> value;
        if (kind == static_cast<int>(StoredKind::Int) && type == SQLITE_INTEGER) {
            sqlite3_int64 i = sqlite3_column_int64(s, 2);
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
                value = static_cast<int>(i);
            }
        } else if (kind == static_cast<int>(StoredKind::Float)) {
            if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                value = static_cast<float>(sqlite3_column_double(s, 2));
            } else if (type == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
            }
        } else if (kind == static_cast<int>(StoredKind::String) &&
                   (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, 2))
                                                    : sqlite3_column_blob(s, 2);
            value = std::string(bytes ? static_cast<const char*>(bytes) : "",
                                static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        }
        if (value) _values.insert_or_assign(std::move(key), std::move(*value));
        else Log("PlayerPrefs: unreadable entry ignored: \"" + key + "\" in " + _path);
    }
    if (rc != SQLITE_DONE) return Fail(Classify(rc), reason, "read", rc);
    return Outcome::Ok;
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
    std::error_code moved;
    fs::rename(path, target, moved);
    std::error_code ec;
    if (moved && fs::exists(fs::symlink_status(path, ec))) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code companion;
        if (!fs::exists(fs::symlink_status(path + suffix, companion))) continue;
        fs::rename(path + suffix, target + suffix, companion);
        // A stale WAL left in place would be replayed into the fresh store.
        if (companion) return {};
    }
    return target;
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

    std::string reason;
    auto store = std::make_unique<SqlitePrefsStore>(path);
    Outcome outcome = store->Open(reason);
    if (outcome == Outcome::Ok) return store;
    if (outcome == Outcome::Unusable) return unusable(reason);

    std::string aside = MoveAside(path);
    if (aside.empty()) return unusable("damaged, and it could not be moved aside");
    Log("PlayerPrefs: damaged store moved aside to " + aside);

    store = std::make_unique<SqlitePrefsStore>(path);
    if (store->Open(reason) == Outcome::Ok) return store;
    return unusable(reason);
}

}  // namespace engine
