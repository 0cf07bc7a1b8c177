// The opponent table of the content: per opponent castle index, the kinds the opponent
// builds, the bounds of its extra build delay and its index. Compiled in from data/opponents.json
// (or read from a designer's content folder) once per run and validated: a bad field is one log line and a safe value, a castle the file
// does not name gets the default opponent, and no opponent ever has an empty kind list.
// The table also carries the endless rule: in an endless battle the opponent releases its
// units faster, whichever castle the battle drew.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/battle_types.h"

namespace game {

struct OpponentSpec {
    std::string name = "Fallback";
    std::vector<UnitTypes> unitTypes{UnitTypes::GoldMiner, UnitTypes::UnarmedKnight};
    float timerBuildAddMin = 7.0f;   // seconds
    float timerBuildAddMax = 14.0f;  // seconds
    int enemyIndex = 0;              // 0: units register as gold collectors
};

// How much fiercer the opponent of an endless battle is than the same castle's opponent in
// the campaign. The endless zone draws from a pool that includes the early zones' castles;
// this keeps the zone as a whole the hardest one.
struct EndlessRule {
    float delayFactor = 1.0f;   // scales both bounds of the extra build delay
    static constexpr float kMinDelayFactor = 0.1f;
    static constexpr float kMaxDelayFactor = 10.0f;
};

class OpponentTable {
public:
    // Every castle gets the built-in fallback opponent.
    OpponentTable() = default;

    // `source` names the table in log lines ("opponents.json").
    static OpponentTable Parse(std::string_view jsonText, std::string_view source);
    static OpponentTable LoadFile(const std::string& path);
    static constexpr const char* kFile = "opponents.json";
    static const OpponentTable& Shared();   // the content's table, read on first use

    // The opponent of an opponent castle index: its own entry, else the default one.
    const OpponentSpec& For(int castleIndex) const;
    const OpponentSpec& Default() const { return _default; }
    // The opponent of that castle in a battle: in an endless battle with the endless rule
    // applied, else exactly its table entry.
    OpponentSpec ForBattle(int castleIndex, bool endless) const;
    const EndlessRule& Endless() const { return _endless; }
    bool Names(int castleIndex) const { return _byCastle.count(castleIndex) > 0; }

    static constexpr int kMaxCastleIndex = 999;   // a sanity bound on the indexes listed

private:
    OpponentSpec _default;
    EndlessRule _endless;   // the file's "endless" section; without one the endless opponent is the campaign's
    std::map<int, OpponentSpec> _byCastle;
};

}  // namespace game
