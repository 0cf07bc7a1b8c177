// The key-value preference store of the player's progress. Each Set is its own committed
// transaction (SQLite, WAL, synchronous=FULL), so a kill at any moment loses at most that one
// write. One process owns a store at a time; a store that cannot be written is loaded and
// kept in memory; a damaged file's readable entries move into a fresh one (see OpenFile).
#pragma once

#include <memory>
#include <string>

namespace engine {

class PrefsStore;   // the backing store (SQLite file or memory)

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    // For keys that only grow (counters, flags once set): stores `value` unless the store
    // already holds a larger integer there, decided by the store, not from a value read before.
    static void SetIntAtLeast(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save() {}   // every write is already committed

    // Which store the statics use. Until one is opened, an in-memory store is used.
    static void OpenFile(const std::string& path);   // never throws; see OpenSqlitePrefsStore
    static void UseMemory();                         // a fresh, empty in-memory store (tests)
    static void Close();                             // back to a fresh in-memory store
    static bool isFileBacked();                      // false after a fallback to memory
};

}  // namespace engine
