// The backing store of PlayerPrefs: typed values by key. Int, float and string are separate
// kinds, so a key written as a string is absent to a reader that asks for an int. Main thread
// only, like the rest of the engine.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual std::optional<PrefValue> Get(const std::string& key) const = 0;   // any kind
    // A write always takes effect for this run; a file store that cannot save it logs one line.
    virtual void Set(const std::string& key, PrefValue value) = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual bool isFileBacked() const = 0;
};

// An empty store that lives only as long as the object.
std::unique_ptr<PrefsStore> MakeMemoryPrefsStore();

// The SQLite store at `path`, created (with its parent folder) when missing. A damaged file is
// moved aside with one log line and a fresh store is started in its place. Returns nothing,
// after one log line, when no file store can be used at the path; never throws.
std::unique_ptr<PrefsStore> OpenSqlitePrefsStore(const std::string& path);

}  // namespace engine
