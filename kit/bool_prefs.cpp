/*
 * Keeps booleans as integer preferences: SetBool overwrites in either direction and turns a thrown
 * error into false, whereas RaiseToTrue lets such an error reach its caller.
 */
#include "kit/bool_prefs.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace kit {

bool BoolPrefs::GetBool(const std::string& key, bool defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool BoolPrefs::SetBool(const std::string& key, bool value) {
    try {
        engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
        return true;
    } catch (const std::exception& error) {
        engine::Log("BoolPrefs.SetBool failed for " + key + ": " + error.what());
        return false;
    }
}

void BoolPrefs::RaiseToTrue(const std::string& key) {
    const int held = engine::PlayerPrefs::GetInt(key, 0);
    // A stored 7 has to be overwritten, because SetIntAtLeast would leave it in place and GetBool
    // would go on reading false.
    if (held > 1) engine::PlayerPrefs::SetInt(key, 1);   // no flag the game wrote; a raise would keep it
    else engine::PlayerPrefs::SetIntAtLeast(key, 1);
}

}  // namespace kit
