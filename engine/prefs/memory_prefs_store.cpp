#include <unordered_map>

#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

class MemoryPrefsStore final : public PrefsStore {
public:
    std::optional<PrefValue> Get(const std::string& key) const override {
        auto it = _values.find(key);
        if (it == _values.end()) return std::nullopt;
        return it->second;
    }
    void Set(const std::string& key, PrefValue value) override {
        _values.insert_or_assign(key, std::move(value));
    }
    void Delete(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override { _values.clear(); }
    bool isFileBacked() const override { return false; }

private:
    std::unordered_map<std::string, PrefValue> _values;
};

}  // namespace

std::unique_ptr<PrefsStore> MakeMemoryPrefsStore() { return std::make_unique<MemoryPrefsStore>(); }

}  // namespace engine
