// The layout of the preference file and the reading and writing of its rows, shared by the
// store and by the paths that only read a store (another process owns it, it cannot be
// written, or it is damaged and its readable rows are being salvaged).
#pragma once

#include <string>

#include "engine/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

extern const char* const kCreatePrefsTable;

// An empty file is a valid new database; anything else starts with SQLite's magic string.
bool HasDatabaseHeader(const std::string& path);

// Binds a value's stored kind and value to the statement's parameters at those indexes.
void BindPrefValue(sqlite3_stmt* s, int kindIndex, int valueIndex, const PrefValue& value);

// Reads every row of the open store into `values`; an entry of no known kind is skipped with
// one log line. False (with `error`) when the table cannot be read to its end.
bool ReadPrefsRows(sqlite3* db, const std::string& path, PrefValues& values, std::string& error);

// Opens the store at `path` read-only (if need be ignoring its write-ahead log, as for a
// read-only folder) and reads its rows. Tolerant: the rows read before an error are kept and
// count as success when there are any (salvage of a damaged file).
bool ReadPrefsRowsReadOnly(const std::string& path, PrefValues& values, std::string& error, bool tolerant);

// Creates a store file at `path` (which must not exist) holding `values`, synced to disk.
bool WritePrefsFile(const std::string& path, const PrefValues& values, std::string& error);

}  // namespace engine
