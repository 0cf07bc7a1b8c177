/*
 * Turns the opponents' JSON text into a lookup from castle index to opponent settings, with a
 * default for castles not listed. Values fall back in layers: the built-in opponent underlies the
 * file's default, which underlies each listed opponent. Parsing therefore goes from the default to
 * the endless rule to the list. Bad input is logged and replaced or skipped, so a usable table
 * always comes back. Lookups read the stored entries, and the endless rule is applied to a copy
 * when a battle asks.
 */
#include "game/content/opponent_table.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/content_tables.h"

namespace game {

namespace {

using nlohmann::json;

constexpr double kMaxDelaySeconds = 600.0;   // a sanity bound on the extra build delay

// Reads one opponent object over `base`: fields it lacks keep the base's values. Every bad
// field is one log line; the kind list is never left empty.
OpponentSpec ParseOpponent(const json& item, const OpponentSpec& base, const std::string& where) {
    // Starting from a full copy means each early return or rejected field still leaves a complete
    // opponent.
    OpponentSpec spec = base;
    if (!item.is_object()) {
        engine::Log(where + " must be an object, using the default opponent");
        return spec;
    }
    // A missing name is silently inherited; only a wrong one is logged.
    if (auto name = item.find("name"); name != item.end()) {
        if (name->is_string() && !name->get<std::string>().empty())
            spec.name = name->get<std::string>();
        else
            engine::Log(where + ".name must be a non-empty text");
    }

    auto kinds = item.find("unitTypes");
    if (kinds == item.end() || !kinds->is_array()) {
        engine::Log(where + ".unitTypes must be a list of unit kinds, using the default kinds");
    } else {
        // Collected apart from the spec so that a list with no known kind leaves the base's kinds
        // in place. Order is kept, and a kind listed twice is stored twice.
        std::vector<UnitTypes> parsed;
        for (const json& kind : *kinds) {
            const auto type = kind.is_string() ? UnitTypeFromName(kind.get<std::string>())
                                               : std::nullopt;
            if (type)
                parsed.push_back(*type);
            else
                engine::Log(where + ".unitTypes names an unknown unit kind, skipped = " +
                            kind.dump());
        }
        if (parsed.empty())
            engine::Log(where + ".unitTypes has no valid kind, using the default kinds");
        else
            spec.unitTypes = std::move(parsed);
    }

    // Leaves the value untouched when the field is missing or bad. The range is checked on the
    // double, before it is narrowed to float.
    auto readDelay = [&](const char* field, float& value) {
        auto v = item.find(field);
        if (v == item.end()) return;
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0.0 &&
            v->get<double>() <= kMaxDelaySeconds)
            value = v->get<float>();
        else
            engine::Log(where + "." + field + " must be a number of seconds from 0 to 600");
    };
    // The bounds are read into locals and accepted only as a pair, since one may come from the
    // file and the other from the base. Over a base of 7 to 14, a file giving only a minimum of 20
    // yields 20 to 14, so both stay at 7 and 14.
    float min = spec.timerBuildAddMin;
    float max = spec.timerBuildAddMax;
    readDelay("timerBuildAddMin", min);
    readDelay("timerBuildAddMax", max);
    if (min <= max) {
        spec.timerBuildAddMin = min;
        spec.timerBuildAddMax = max;
    } else {
        engine::Log(where + ".timerBuildAddMin is above timerBuildAddMax, using " +
                    std::to_string(spec.timerBuildAddMin) + " to " +
                    std::to_string(spec.timerBuildAddMax));
    }

    if (auto index = item.find("enemyIndex"); index != item.end()) {
        // The range is tested on the wide integer, so a huge number is refused rather than cut
        // down to an int.
        if (index->is_number_integer() && index->get<long long>() >= 0 &&
            index->get<long long>() <= 1000)
            spec.enemyIndex = static_cast<int>(index->get<long long>());
        else
            engine::Log(where + ".enemyIndex must be a whole number from 0 to 1000");
    }
    return spec;
}

// Reads the optional "endless" section; a bad field keeps the neutral value.
EndlessRule ParseEndless(const json& item, const std::string& where) {
    EndlessRule rule;
    if (!item.is_object()) {
        engine::Log(where + " must be an object, the endless opponent stays as in the campaign");
        return rule;
    }
    if (auto factor = item.find("delayFactor"); factor != item.end()) {
        // Compared as the float it is kept in, so that 0.1 in the file is within the bounds.
        const float value = factor->is_number() ? factor->get<float>() : 0.0f;
        // The bound 0.1f is really about 0.1000000015, so a double 0.1 would fall just below it
        // and be refused.
        const bool valid = factor->is_number() && std::isfinite(value) &&
                           value >= EndlessRule::kMinDelayFactor &&
                           value <= EndlessRule::kMaxDelayFactor;
        if (valid)
            rule.delayFactor = value;
        else
            engine::Log(where + ".delayFactor must be a number from 0.1 to 10, using 1 = " +
                        factor->dump());
    }
    return rule;
}

}  // namespace

OpponentTable OpponentTable::Parse(std::string_view jsonText, std::string_view source) {
    OpponentTable table;
    const std::string where(source);
    // With exceptions off, broken text gives a discarded value instead of throwing, so it must be
    // tested before use.
    const json root =
        json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log(where + ": not a valid JSON object, every castle gets the fallback opponent");
        return table;
    }

    // Must come before the list, because each opponent copies the default at the moment it is
    // parsed.
    if (auto def = root.find("default"); def != root.end())
        table._default = ParseOpponent(*def, table._default, where + ": default");
    else
        engine::Log(where + ": has no \"default\" opponent, using the fallback opponent");

    // Read before the list is checked, so a file without opponents still keeps its endless rule.
    if (auto endless = root.find("endless"); endless != root.end())
        table._endless = ParseEndless(*endless, where + ": endless");

    auto opponents = root.find("opponents");
    if (opponents == root.end() || !opponents->is_array()) {
        engine::Log(where + ": has no \"opponents\" list, every castle gets the default opponent");
        return table;
    }
    for (std::size_t i = 0; i < opponents->size(); ++i) {
        const json& item = (*opponents)[i];
        const std::string at = where + ": opponents[" + std::to_string(i) + "]";
        // Parsed before its castles are checked, so an entry that ends up skipped still has its
        // bad fields logged.
        const OpponentSpec spec = ParseOpponent(item, table._default, at);
        // For an item that is not an object the iterator is only a placeholder; the test below
        // checks the item first and never reads through it.
        auto castles = item.is_object() ? item.find("castles") : item.end();
        if (!item.is_object() || castles == item.end() || !castles->is_array() ||
            castles->empty()) {
            engine::Log(at + ".castles must be a non-empty list of castle indexes, skipped");
            continue;
        }
        // Each castle gets its own copy of the spec, and a bad index drops only itself, not the
        // rest of the list.
        for (const json& c : *castles) {
            if (!c.is_number_integer() || c.get<long long>() < 0 ||
                c.get<long long>() > kMaxCastleIndex) {
                engine::Log(at + ".castles entry must be a whole number from 0 to " +
                            std::to_string(kMaxCastleIndex) + ", skipped = " + c.dump());
                continue;
            }
            const int index = static_cast<int>(c.get<long long>());
            // Emplace does not overwrite, so the first opponent to claim a castle keeps it. A
            // repeat inside one list, such as 3 and 3, is refused in the same way.
            if (!table._byCastle.emplace(index, spec).second)
                engine::Log(at + ".castles lists a castle that an earlier opponent has, skipped = " +
                            std::to_string(index));
        }
    }
    return table;
}

// An unreadable file gives a working table with the built-in opponent for every castle. Log lines
// from parsing say "opponents.json" whatever the path was.
OpponentTable OpponentTable::LoadFile(const std::string& path) {
    const auto text = kit::ContentTables::ReadFile(path);
    if (!text) {
        engine::Log("Opponent table unreadable, every castle gets the fallback opponent: " + path);
        return OpponentTable();
    }
    return Parse(*text, "opponents.json");
}

const OpponentTable& OpponentTable::Shared() {
    // Built once by the first caller and constant afterwards, so references into it hold for the
    // rest of the run and later edits to the file are not seen.
    static const OpponentTable shared = [] {
        const kit::TableText table = kit::ContentTables::Get(kFile);
        return Parse(table.text, table.source);
    }();
    return shared;
}

// The reference points into this table and must not outlive it. Negative or unlisted indexes
// simply get the default.
const OpponentSpec& OpponentTable::For(int castleIndex) const {
    auto it = _byCastle.find(castleIndex);
    return it == _byCastle.end() ? _default : it->second;
}

OpponentSpec OpponentTable::ForBattle(int castleIndex, bool endless) const {
    // A copy, so scaling never reaches the stored entry and repeated battles do not add up. The
    // factor is positive, so the bounds keep their order: 7 to 14 with 0.5 becomes 3.5 to 7. The
    // 600 second limit applies to the file's values, not to this product.
    OpponentSpec spec = For(castleIndex);
    if (endless) {
        spec.timerBuildAddMin *= _endless.delayFactor;
        spec.timerBuildAddMax *= _endless.delayFactor;
    }
    return spec;
}

}  // namespace game
