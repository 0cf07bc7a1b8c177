/*
 * Holds preferences in a hash map owned by the store object, so everything written is gone once
 * that object is destroyed; callers reach it through the factory at the end, as a plain
 * PrefsStore.
 */
#include <unordered_map>

#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

class MemoryPrefsStore final : public PrefsStore {
public:
    explicit MemoryPrefsStore(PrefValues values) : _values(std::move(values)) {}

    std::optional<PrefValue> Get(const std::string& key) const override {
        auto it = _values.find(key);
        if (it == _values.end()) return std::nullopt;
        return it->second;
    }
    void Set(const std::string& key, PrefValue value) override {
        _values.insert_or_assign(key, std::move(value));
    }
    void SetIntAtLeast(const std::string& key, int value) override {
        auto it = _values.find(key);
        // A float or string under the key gives null here and is replaced like an absent key. With
        // 5 held, 3 changes nothing and 8 replaces it.
        const int* held = it == _values.end() ? nullptr : std::get_if<int>(&it->second);
        if (!held || *held < value) _values.insert_or_assign(key, value);
    }
    void Delete(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override { _values.clear(); }
    bool isFileBacked() const override { return false; }

private:
    PrefValues _values;
};

}  // namespace

std::unique_ptr<PrefsStore> MakeMemoryPrefsStore(PrefValues values) {
    return std::make_unique<MemoryPrefsStore>(std::move(values));
}

}  // namespace engine
