// The opponent table of the content: per opponent castle index, the kinds the opponent
// builds, the bounds of its extra build delay and its index. Read from data/opponents.json
// once per run and validated: a bad field is one log line and a safe value, a castle the file
// does not name gets the default opponent, and no opponent ever has an empty kind list.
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

class OpponentTable {
public:
    // Every castle gets the built-in fallback opponent.
    OpponentTable() = default;

    // `source` names the table in log lines ("opponents.json").
    static OpponentTable Parse(std::string_view jsonText, std::string_view source);
    static OpponentTable LoadFile(const std::string& path);
    static const OpponentTable& Shared();   // data/opponents.json, read on first use

    // The opponent of an opponent castle index: its own entry, else the default one.
    const OpponentSpec& For(int castleIndex) const;
    const OpponentSpec& Default() const { return _default; }
    bool Names(int castleIndex) const { return _byCastle.count(castleIndex) > 0; }

    static constexpr int kMaxCastleIndex = 999;   // a sanity bound on the indexes listed

private:
    OpponentSpec _default;
    std::map<int, OpponentSpec> _byCastle;
};

}  // namespace game
