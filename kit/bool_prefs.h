// Booleans in the preference store: true is kept as the integer 1, false as 0. Reading turns
// the default into 1 or 0 the same way and yields true only for a stored 1, so any other
// integer (2, -1) reads as false.
#pragma once

#include <string>

namespace kit {

class BoolPrefs {
public:
    BoolPrefs() = delete;

    static bool GetBool(const std::string& key, bool defaultValue = false);
    // True when the store took the value; false (with one log line) when it raised an error.
    static bool SetBool(const std::string& key, bool value);
    // For a flag that, once set, stays set (a star, a report made): a write that no stale copy
    // of the store can undo. A stored value other than 0 or 1 reads as false and is replaced.
    static void RaiseToTrue(const std::string& key);
};

}  // namespace kit
