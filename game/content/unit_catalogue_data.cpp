/*
 * Turns the JSON unit table into a catalogue with one slot per unit type. Parse starts from a
 * catalogue full of fallback values and overwrites only the fields that pass their checks, so bad
 * input costs log lines but leaves every slot usable. It matches each entry to a slot by its kind
 * name, lets an EntryReader check and copy the fields, and finally reports the kinds that had no
 * entry. LoadFile and Shared differ only in where the text comes from, and Entry looks a slot up
 * by type.
 */
#include "game/content/unit_catalogue_data.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/content_tables.h"

namespace game {

namespace {

using nlohmann::json;

// Stream formatting keeps log lines short: 3.5 prints as "3.5", where std::to_string would give
// "3.500000".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads one field of one entry, logging a single line and keeping the fallback when the
// field is missing or out of its range.
class EntryReader {
public:
    // Keeps a reference to the entry, so the parsed JSON has to outlive the reader. The prefix
    // ends in a dot, ready for the field name to follow.
    EntryReader(const json& entry, std::string_view source, std::string_view kind)
        : _entry(entry), _prefix(std::string(source) + ": " + std::string(kind) + ".") {}

    // `value` is both input and output: it arrives holding the fallback, which the log lines
    // quote, and changes only when the field is accepted. The other readers work the same way.
    void Int(const char* field, std::int32_t& value, std::int32_t minimum) {
        const json* v = Field(field, std::to_string(value));
        if (!v) return;
        // A number written as 3.0 is stored as floating point and is refused, even though it is
        // whole.
        if (v->is_number_integer()) {
            // Read in 64 bits so that 3000000000 is seen to exceed the 32-bit maximum instead of
            // wrapping to a wrong value.
            const auto n = v->get<long long>();
            if (n >= minimum && n <= std::numeric_limits<std::int32_t>::max()) {
                value = static_cast<std::int32_t>(n);
                return;
            }
        }
        Bad(field, "a whole number of at least " + std::to_string(minimum), std::to_string(value));
    }

    // `strictlyAbove`: the value must exceed `minimum`, else it may equal it.
    void Float(const char* field, float& value, float minimum, bool strictlyAbove) {
        const json* v = Field(field, Number(value));
        if (!v) return;
        if (v->is_number()) {
            const double n = v->get<double>();
            // The bound holds for the float the table keeps: 1e-50 is above 0, its float is not.
            if (std::isfinite(n) && std::fabs(n) <= std::numeric_limits<float>::max()) {
                const auto f = static_cast<float>(n);
                // With a minimum of 0, a field read as strictly above refuses 0, while the others
                // accept it.
                if (strictlyAbove ? f > minimum : f >= minimum) {
                    value = f;
                    return;
                }
            }
        }
        Bad(field, std::string("a number ") + (strictlyAbove ? "above " : "of at least ") + Number(minimum),
            Number(value));
    }

    void Bool(const char* field, bool& value) {
        const json* v = Field(field, value ? "true" : "false");
        if (!v) return;
        // Only JSON true and false pass; 1 or "true" in quotes keeps the fallback.
        if (v->is_boolean()) {
            value = v->get<bool>();
            return;
        }
        Bad(field, "true or false", value ? "true" : "false");
    }

    void Color(const char* field, glm::vec3& value) {
        const std::string fallback = "[" + Number(value.r) + ", " + Number(value.g) + ", " + Number(value.b) + "]";
        const json* v = Field(field, fallback);
        if (!v) return;
        if (v->is_array() && v->size() == 3) {
            // Components gather in a local first, so [0.2, 0.4, 7] leaves the whole fallback
            // colour in place rather than mixing two colours.
            glm::vec3 color{0.0f};
            bool ok = true;
            for (int i = 0; i < 3; ++i) {
                const json& c = (*v)[static_cast<std::size_t>(i)];
                // The type test has to come first: get<double>() throws on a string.
                if (!c.is_number() || c.get<double>() < 0.0 || c.get<double>() > 1.0) {
                    ok = false;
                    break;
                }
                color[i] = c.get<float>();
            }
            if (ok) {
                value = color;
                return;
            }
        }
        Bad(field, "three numbers from 0 to 1", fallback);
    }

private:
    // Returns null only for an absent field, after logging it. A JSON null counts as present,
    // fails the caller's type test and is reported through Bad, so each rejected field gets a
    // single line.
    const json* Field(const char* field, const std::string& fallback) {
        auto it = _entry.find(field);
        if (it == _entry.end()) {
            engine::Log(_prefix + field + " is missing, using " + fallback);
            return nullptr;
        }
        return &*it;
    }

    void Bad(const char* field, const std::string& requirement, const std::string& fallback) {
        engine::Log(_prefix + field + " must be " + requirement + ", using " + fallback);
    }

    const json& _entry;
    std::string _prefix;
};

// Has to match the fields Parse reads, plus "kind". A field read there but not listed here would
// still take effect, yet be logged as unknown.
constexpr const char* kKnownFields[] = {"kind",  "troopCosts",        "buildTime",     "lives",
                                        "damage", "speed",            "stoppingDistance",
                                        "minAttackDistance", "goldCollector", "height", "color"};

bool IsKnownField(const std::string& name) {
    for (const char* known : kKnownFields)
        if (name == known) return true;
    return false;
}

}  // namespace

// The slot index is the enum's value, which Parse and Entry rely on too. Without this loop every
// slot would keep the default type, GoldMiner.
UnitCatalogue::UnitCatalogue() {
    for (int value = 0; value < kUnitTypesCount; ++value)
        _entries[static_cast<std::size_t>(value)].type = static_cast<UnitTypes>(value);
}

UnitCatalogue UnitCatalogue::Parse(std::string_view jsonText, std::string_view source) {
    UnitCatalogue catalogue;
    const std::string where(source);
    // With exceptions off, broken JSON gives a discarded value, tested next.
    const json root = json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        engine::Log(where + ": not valid JSON, every unit uses the fallback values");
        return catalogue;
    }
    // The order matters: operator[] on a const object requires the key to exist, so contains has
    // to run before it.
    if (!root.is_object() || !root.contains("units") || !root["units"].is_array()) {
        engine::Log(where + ": has no \"units\" list, every unit uses the fallback values");
        return catalogue;
    }

    std::array<bool, kUnitTypesCount> seen{};
    const json& units = root["units"];
    for (std::size_t index = 0; index < units.size(); ++index) {
        const json& item = units[index];
        if (!item.is_object() || !item.contains("kind") || !item["kind"].is_string()) {
            engine::Log(where + ": entry without a kind name skipped, index = " + std::to_string(index));
            continue;
        }
        const std::string kind = item["kind"].get<std::string>();
        const std::optional<UnitTypes> type = UnitTypeFromName(kind);
        if (!type) {
            engine::Log(where + ": unknown unit kind skipped = " + kind);
            continue;
        }
        const auto slot = static_cast<std::size_t>(*type);
        if (seen[slot]) {
            engine::Log(where + ": second entry of a unit kind skipped = " + kind);
            continue;
        }
        // Marked before any field is read: the first entry of a kind wins, and one whose fields
        // are all bad still counts as present in the closing check.
        seen[slot] = true;

        // Unknown names are only reported. A misspelt "lives" therefore gives two lines, one for
        // the unknown name and one for the missing field.
        for (const auto& [name, value] : item.items()) {
            (void)value;
            if (!IsKnownField(name)) engine::Log(where + ": " + kind + " has an unknown field = " + name);
        }

        // A reference into the catalogue, so the reads below write straight into the slot; its
        // type stays as the constructor set it.
        UnitCatalogueEntry& entry = catalogue._entries[slot];
        UnitStats& stats = entry.stats;
        EntryReader read(item, where, kind);
        read.Int("troopCosts", entry.troopCosts, 0);
        read.Int("buildTime", entry.buildTime, 0);
        read.Float("lives", stats.lives, 0.0f, true);
        read.Float("damage", stats.damage, 0.0f, false);
        read.Float("speed", stats.speed, 0.0f, true);
        read.Float("stoppingDistance", stats.stoppingDistance, 0.0f, false);
        read.Float("minAttackDistance", stats.minAttackDistance, 0.0f, false);
        read.Bool("goldCollector", stats.goldCollector);
        read.Float("height", stats.height, 0.0f, true);
        read.Color("color", stats.color);
    }

    for (int value = 0; value < kUnitTypesCount; ++value)
        if (!seen[static_cast<std::size_t>(value)])
            engine::Log(where + ": no entry for unit kind, using the fallback values = " +
                        std::string(UnitTypeName(static_cast<UnitTypes>(value))));
    return catalogue;
}

// Lines logged while parsing say "units.json" whatever the path; only the line for an unreadable
// file shows the path itself.
UnitCatalogue UnitCatalogue::LoadFile(const std::string& path) {
    const auto text = kit::ContentTables::ReadFile(path);
    if (!text) {
        engine::Log("Unit table unreadable, every unit uses the fallback values: " + path);
        return UnitCatalogue();
    }
    return Parse(*text, "units.json");
}

const UnitCatalogue& UnitCatalogue::Shared() {
    // The table is fetched and parsed once, on the first call; later changes to the source don't
    // show until the next run.
    static const UnitCatalogue shared = [] {
        const kit::TableText table = kit::ContentTables::Get(kFile);
        return Parse(table.text, table.source);
    }();
    return shared;
}

// The fallback is static so that the returned reference stays valid. Its type reads GoldMiner
// whatever value was asked for, so callers can't recover the bad value from it.
const UnitCatalogueEntry& UnitCatalogue::Entry(UnitTypes type) const {
    if (!IsValidUnitType(type)) {
        static const UnitCatalogueEntry fallback;
        engine::Log("Unit table has no unit type = " + std::to_string(static_cast<int>(type)));
        return fallback;
    }
    return _entries[static_cast<std::size_t>(type)];
}

}  // namespace game
