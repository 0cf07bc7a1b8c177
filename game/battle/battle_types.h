// Enumerations and small records that the battle's parts share: tactics, unit kinds, a kind's
// catalogue entry and one slot of the player's production panel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/resources.h"

namespace engine {
class Button;   // engine/ui
class Sprite;   // engine/render
}  // namespace engine

namespace game {

enum class TacticTypes : std::int32_t {
    Defend = 0,   // fighters hold a defensive spot in front of their own castle
    Attack = 1,   // fighters advance on the enemy
};

// Every kind of unit, numbered from 0 without gaps: the keys of the unit catalogue.
enum class UnitTypes : std::int32_t {
    GoldMiner = 0,
    UnarmedKnight = 1,
    Archer = 2,
    Giant = 3,
    Goblin = 4,
    Bot = 5,
    Wizard = 6,
    ShieldKnight = 7,
    Cavalry = 8,
    GoblinCavalry = 9,
    EnemyViking = 10,
    GoldMinerAlien = 11,
    BotAlien = 12,
    GoblinAlien = 13,
    GiantAlien = 14,
    GoldMinerX = 15,
    GoblinX = 16,
    SpiderX = 17,
    CyberBullX = 18,
    Zombie0 = 19,
    Zombie1 = 20,
    SpikyZombie = 21,
    GiantSpikyZombie = 22,
    Golem = 23,
    LandSharkArmored = 24,
    RadiumZombie = 25,
    FastRed = 26,
    GiantSpikyRed = 27,
    LavaGiant = 28,
    LavaGiantL = 29,
};

inline constexpr int kUnitTypesCount = 30;

// The kind's name as written in templates and tables ("GoldMiner"); "" outside the range.
std::string_view UnitTypeName(UnitTypes type);
std::optional<UnitTypes> UnitTypeFromName(std::string_view name);
inline bool IsValidUnitType(UnitTypes type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= 0 && value < kUnitTypesCount;
}

// A kind's catalogue entry: where its template is stored, its price and its build time.
struct UnitInfo {
    UnitInfo() = default;
    UnitInfo(std::string templatePath, std::int32_t troopCosts, std::int32_t buildTime)
        : TemplatePath(std::move(templatePath)), TroopCosts(troopCosts), BuildTime(buildTime) {}

    std::string TemplatePath;
    std::int32_t TroopCosts = 0;   // gold
    std::int32_t BuildTime = 0;    // whole seconds
};

// One slot of the player's production panel. Everything but `button` is configured with the
// battle scene; the production queue fills `button` in when it creates the slot's button.
struct Troop {
    engine::PrefabRef deployableTroops;            // the unit template this slot produces
    std::int32_t troopCosts = 0;                   // gold; also printed on the button
    std::shared_ptr<engine::Sprite> buttonImage;   // the button's picture
    engine::Ref<engine::Button> button;
    float buildTime = 0.0f;                        // seconds
};

}  // namespace game
