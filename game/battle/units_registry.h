// The unit catalogue: for every kind its template path ("Units/" + kind), price and build time.
// The opponent builds from it. Rebuilt at the start of every battle.
#pragma once

#include <map>

#include "game/battle/battle_types.h"

namespace game {

class UnitsRegistry {
public:
    UnitsRegistry() = delete;

    // Empty until the first Init; then exactly one entry per kind.
    static inline std::map<UnitTypes, UnitInfo> UnitsInfo;

    // Builds a fresh map with every kind in value order (prices and build times from the unit
    // catalogue table) and replaces the previous one.
    static void Init();

    // The kind's entry, or nullptr with a log line when it has none (before Init, or a value
    // outside the enumeration).
    static const UnitInfo* Find(UnitTypes type);

    static constexpr const char* kTemplatePathPrefix = "Units/";
};

}  // namespace game
