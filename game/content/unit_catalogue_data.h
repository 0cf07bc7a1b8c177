// The unit table of the content: per kind its price and build time for the catalogue, and the
// settings its template gives the unit (lives, damage, speed, reach, gatherer flag, looks).
// Compiled in from data/units.json (or read from a designer's content folder) once per run and
// validated: a bad entry or field is one log line
// and falls back to a safe value, a kind missing from the file gets the fallback entry.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "game/battle/battle_types.h"

namespace game {

struct UnitStats {
    float lives = 100.0f;
    float damage = 10.0f;             // per second of striking
    float speed = 3.5f;               // world units per second
    float stoppingDistance = 2.0f;    // world units; also the striking reach
    float minAttackDistance = 2.0f;   // world units
    bool goldCollector = false;
    float height = 1.8f;              // world units, of the figure at scale 1
    glm::vec3 color{0.6f, 0.6f, 0.6f};
};

struct UnitCatalogueEntry {
    UnitTypes type = UnitTypes::GoldMiner;
    // Kinds without a real price in the table cost 1 gold and take 1 second, and so do kinds
    // whose values are missing or broken.
    std::int32_t troopCosts = 1;      // gold
    std::int32_t buildTime = 1;       // whole seconds
    UnitStats stats;
};

class UnitCatalogue {
public:
    // Every kind with the fallback entry.
    UnitCatalogue();

    // Parses a table; `source` names it in log lines ("units.json").
    static UnitCatalogue Parse(std::string_view jsonText, std::string_view source);
    // Reads and parses a file; an unreadable file is one log line and the fallback table.
    static UnitCatalogue LoadFile(const std::string& path);
    static constexpr const char* kFile = "units.json";
    // The content's table (kit/content_tables.h), read on first use.
    static const UnitCatalogue& Shared();

    // Every kind has an entry; a value outside the enumeration gets a log line and the
    // fallback entry.
    const UnitCatalogueEntry& Entry(UnitTypes type) const;

private:
    std::array<UnitCatalogueEntry, kUnitTypesCount> _entries;
};

}  // namespace game
