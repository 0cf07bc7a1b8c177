// The backing store of PlayerPrefs: typed values by key. Int, float and string are separate
// kinds, so a key written as a string is absent to a reader that asks for an int. Main thread
// only, like the rest of the engine.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual std::optional<PrefValue> Get(const std::string& key) const = 0;   // any kind
    // A write always takes effect for this run; a file store that cannot save it logs one line.
    virtual void Set(const std::string& key, PrefValue value) = 0;
    // Raises the integer under `key` to `value`, or leaves it when it already holds as much;
    // any other kind under the key is replaced. The comparison is made by the store itself
    // against what it holds, never against a value read earlier, so no write can lower it.
    virtual void SetIntAtLeast(const std::string& key, int value) = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual bool isFileBacked() const = 0;
};

using PrefValues = std::unordered_map<std::string, PrefValue>;

// A store that lives only as long as the object, empty or holding `values`.
std::unique_ptr<PrefsStore> MakeMemoryPrefsStore(PrefValues values = {});

// The SQLite store at `path`, created (with its parent folder) when missing; never throws.
// - Another process holding the store's lock: its values are read, and this run keeps them in
//   memory and writes nothing (one log line).
// - A store that cannot be written (found by a test write that is rolled back): read-only, its
//   values loaded into memory (one log line: progress will not be saved).
// - A damaged store: its readable entries are copied into a fresh store, and the damaged file
//   is moved aside (one log line).
// - Keys raised through SetIntAtLeast that open lower than their last saved value (a
//   write-ahead log of another copy replayed into it) are raised again (one log line).
// Returns nothing, after one log line, when no file store can be used and nothing be read.
std::unique_ptr<PrefsStore> OpenSqlitePrefsStore(const std::string& path);

}  // namespace engine
