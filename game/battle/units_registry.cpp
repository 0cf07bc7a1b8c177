/*
 * Fills the shared map from the unit catalogue and looks kinds up in it; Init has to run before
 * Find can succeed.
 */
#include "game/battle/units_registry.h"

#include <string>

#include "engine/core/log.h"
#include "game/content/unit_catalogue_data.h"

namespace game {

void UnitsRegistry::Init() {
    const UnitCatalogue& catalogue = UnitCatalogue::Shared();
    std::map<UnitTypes, UnitInfo> info;
    for (int value = 0; value < kUnitTypesCount; ++value) {
        const auto type = static_cast<UnitTypes>(value);
        const UnitCatalogueEntry& entry = catalogue.Entry(type);
        info.emplace(type, UnitInfo(kTemplatePathPrefix + std::string(UnitTypeName(type)),
                                    entry.troopCosts, entry.buildTime));
    }
    // Moving in the finished map destroys the old entries, so a pointer obtained from Find must
    // not be kept across an Init.
    UnitsInfo = std::move(info);
}

const UnitInfo* UnitsRegistry::Find(UnitTypes type) {
    auto it = UnitsInfo.find(type);
    if (it == UnitsInfo.end()) {
        engine::Log("UnitsRegistry.UnitsInfo has no entry for unit type " +
                    std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    return &it->second;
}

}  // namespace game
