/*
 * Maps unit kinds to names and back through one table, whose order must match the enum values. A
 * new kind needs its name at the matching position and a larger kUnitTypesCount, which also sets
 * the range check.
 */
#include "game/battle/battle_types.h"

#include <array>

namespace game {

namespace {

// Indexed by the kind's value; the names double as the last element of template paths.
constexpr std::array<std::string_view, kUnitTypesCount> kUnitTypeNames = {
    "GoldMiner",      "UnarmedKnight",    "Archer",       "Giant",         "Goblin",
    "Bot",            "Wizard",           "ShieldKnight", "Cavalry",       "GoblinCavalry",
    "EnemyViking",    "GoldMinerAlien",   "BotAlien",     "GoblinAlien",   "GiantAlien",
    "GoldMinerX",     "GoblinX",          "SpiderX",      "CyberBullX",    "Zombie0",
    "Zombie1",        "SpikyZombie",      "GiantSpikyZombie", "Golem",     "LandSharkArmored",
    "RadiumZombie",   "FastRed",          "GiantSpikyRed", "LavaGiant",    "LavaGiantL",
};

}  // namespace

std::string_view UnitTypeName(UnitTypes type) {
    // Guards the array access: -1 or 30 gives an empty view.
    if (!IsValidUnitType(type)) return {};
    return kUnitTypeNames[static_cast<std::size_t>(type)];
}

std::optional<UnitTypes> UnitTypeFromName(std::string_view name) {
    // Matches exactly, including case: "Archer" sits at index 2 and gives UnitTypes::Archer, while
    // "archer" gives nullopt.
    for (std::size_t i = 0; i < kUnitTypeNames.size(); ++i)
        if (kUnitTypeNames[i] == name) return static_cast<UnitTypes>(i);
    return std::nullopt;
}

}  // namespace game
