#include "engine/prefs/player_prefs.h"

#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Store() {
    static std::unique_ptr<PrefsStore> store = MakeMemoryPrefsStore();
    return store;
}

// The stored value when the key holds this kind; another kind counts as absent.
template <typename T>
T Read(const std::string& key, T defaultValue) {
    std::optional<PrefValue> value = Store()->Get(key);
    if (!value) return defaultValue;
    if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
    return defaultValue;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Read<int>(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Store()->Set(key, value); }

void PlayerPrefs::SetIntAtLeast(const std::string& key, int value) { Store()->SetIntAtLeast(key, value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Read<float>(key, defaultValue);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) { Store()->Set(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read<std::string>(key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store()->Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Store()->Get(key).has_value(); }

void PlayerPrefs::DeleteKey(const std::string& key) { Store()->Delete(key); }

void PlayerPrefs::DeleteAll() { Store()->DeleteAll(); }

void PlayerPrefs::OpenFile(const std::string& path) {
    // Close the old file first, so reopening the same path never holds two connections.
    // (and its lock: a reopen must not find the store taken by itself).
    Store() = MakeMemoryPrefsStore();
    if (auto file = OpenSqlitePrefsStore(path)) Store() = std::move(file);
}

void PlayerPrefs::UseMemory() { Store() = MakeMemoryPrefsStore(); }

void PlayerPrefs::Close() { Store() = MakeMemoryPrefsStore(); }

bool PlayerPrefs::isFileBacked() { return Store()->isFileBacked(); }

}  // namespace engine
