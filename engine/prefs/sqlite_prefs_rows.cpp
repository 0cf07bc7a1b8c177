/*
 * Translates between typed preference values and rows of the prefs table, where a kind number
 * beside each value tells int, float and string apart. BindPrefValue writes that form and
 * DecodeValue reads it, so a change to one needs the matching change in the other. ReadPrefsRows
 * works on a connection the caller has opened, while ReadPrefsRowsReadOnly and WritePrefsFile open
 * and close their own around the same row code. A row that cannot be decoded is logged and
 * skipped; SQLite errors end the read or write and come back as false with a message.
 */
#include "engine/prefs/sqlite_prefs_rows.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/log.h"

namespace engine {
namespace {

// Stored in the kind column; fixed forever, files on players' phones depend on them.
enum class StoredKind : int { Int = 0, Float = 1, String = 2 };

// The column order matters: the readers below fetch key, kind and value by the indexes 0, 1 and 2.
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kInsert = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";

std::optional<PrefValue> DecodeValue(sqlite3_stmt* s) {
    const int kind = sqlite3_column_int(s, 1);
    const int type = sqlite3_column_type(s, 2);
    if (kind == static_cast<int>(StoredKind::Int) && type == SQLITE_INTEGER) {
        sqlite3_int64 i = sqlite3_column_int64(s, 2);
        // SQLite integers have 64 bits; one outside int's range, such as 3000000000, falls through
        // to nullopt instead of being cut down to a wrong value.
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return PrefValue{static_cast<int>(i)};
    } else if (kind == static_cast<int>(StoredKind::Float)) {
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            return PrefValue{static_cast<float>(sqlite3_column_double(s, 2))};
        if (type == SQLITE_NULL) return PrefValue{std::numeric_limits<float>::quiet_NaN()};
    } else if (kind == static_cast<int>(StoredKind::String) && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
        const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, 2))
                                                : sqlite3_column_blob(s, 2);
        // The length comes from SQLite, not from a terminator, so strings with zero bytes inside
        // survive. A blob of length zero comes back as a null pointer, hence the "" fallback.
        return PrefValue{std::string(bytes ? static_cast<const char*>(bytes) : "",
                                     static_cast<size_t>(sqlite3_column_bytes(s, 2)))};
    }
    return std::nullopt;
}

// Percent-encodes a path for a "file:" URI, so '?', '#' and '%' in it stay part of the name.
std::string FileUri(const std::string& path, const char* query) {
    // For example "/a b?c" with the query "mode=ro" becomes "file:/a%20b%3Fc?mode=ro".
    std::string uri = "file:";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kDigits[c >> 4];
            uri += kDigits[c & 0xf];
        }
    }
    return uri + "?" + query;
}

}  // namespace

const char* const kCreatePrefsTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

bool HasDatabaseHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";   // 16 bytes with the terminator
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;   // unreadable: let the open report why
    char header[sizeof(kMagic)] = {};
    in.read(header, sizeof(header));
    if (in.gcount() == 0) return true;
    // A non-empty file shorter than 16 bytes already fails on the count.
    return in.gcount() == sizeof(header) && std::memcmp(header, kMagic, sizeof(header)) == 0;
}

void BindPrefValue(sqlite3_stmt* s, int kindIndex, int valueIndex, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, kindIndex, static_cast<int>(StoredKind::Int));
        sqlite3_bind_int(s, valueIndex, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, kindIndex, static_cast<int>(StoredKind::Float));
        // SQLite turns a NaN into NULL; a NULL float reads back as NaN.
        if (std::isnan(*f)) sqlite3_bind_null(s, valueIndex);
        else sqlite3_bind_double(s, valueIndex, static_cast<double>(*f));   // exact: float ⊂ double
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(s, kindIndex, static_cast<int>(StoredKind::String));
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so `value` need not
        // outlive it.
        sqlite3_bind_text(s, valueIndex, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
}

bool ReadPrefsRows(sqlite3* db, const std::string& path, PrefValues& values, std::string& error) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &s, nullptr);
    // rc carries both the loop condition and the outcome: it is set back to SQLITE_OK after each
    // row, and ends as SQLITE_DONE after the last one or as the error that stopped the read. A
    // failed prepare skips the loop and leaves `s` null, which finalize accepts.
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(s, 0);
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        if (std::optional<PrefValue> value = DecodeValue(s)) values.insert_or_assign(std::move(key), std::move(*value));
        else Log("PlayerPrefs: unreadable entry ignored: \"" + key + "\" in " + path);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db);
    return false;
}

bool ReadPrefsRowsReadOnly(const std::string& path, PrefValues& values, std::string& error, bool tolerant) {
    // Plain read-only first, which sees the write-ahead log; then as an unchanging file, for a
    // folder where SQLite cannot create the log's index.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        // A fresh map for each try keeps rows of a failed first try out of the second, and leaves
        // the caller's `values` untouched when both fail.
        PrefValues read;
        bool ok = rc == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, 2000);
            ok = ReadPrefsRows(db, path, read, error);
        } else {
            // A failed open usually still yields a handle, which holds the message and must be
            // closed; it is null when SQLite could not allocate one.
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        sqlite3_close_v2(db);
        // When tolerant, a single row from the first try is enough to return, so the second way of
        // opening is used only if the first gave none.
        if (ok || (tolerant && !read.empty())) {
            values = std::move(read);
            return true;
        }
    }
    return false;
}

bool WritePrefsFile(const std::string& path, const PrefValues& values, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    sqlite3_stmt* insert = nullptr;
    // A rollback journal, so the finished file is one file with nothing beside it to move.
    for (const char* sql : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", kCreatePrefsTable, "BEGIN"}) {
        // Each step runs only while rc is still SQLITE_OK, so the first failure skips the rest and
        // falls through to the cleanup. BEGIN comes last because the journal mode cannot change
        // inside a transaction; it also lets all rows share one commit.
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        sqlite3_bind_text(insert, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        BindPrefValue(insert, 2, 3, it->second);
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        // A statement must be reset before it can be bound again for the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Closing without this commit rolls the inserts back, so a failed insert leaves a file with
    // the table but no rows.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

}  // namespace engine
