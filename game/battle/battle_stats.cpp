/*
 * Detects fighting by comparing consecutive fields. Observe adds up time and unit peaks, then
 * stores the field for the next comparison, so it has to be called in frame order; Report logs the
 * totals and changes nothing.
 */
#include "game/battle/battle_stats.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace game {
namespace {

std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(seconds));
    return text;
}

}  // namespace

void BattleStats::Observe(float deltaSeconds, const Field& field) {
    _seconds += deltaSeconds;
    _mostPlayerUnits = std::max(_mostPlayerUnits, field.playerUnits);
    _mostEnemyUnits = std::max(_mostEnemyUnits, field.enemyUnits);
    // A unit that dies leaves the sums as well: a kill counts as fighting like a blow does.
    const bool playerHurt = field.playerLives < _last.playerLives || field.playerCastle < _last.playerCastle;
    const bool enemyHurt = field.enemyLives < _last.enemyLives || field.enemyCastle < _last.enemyCastle;
    // The first field has nothing to be compared with, so _seen rules it out. Unit counts come
    // from the previous field: if the last enemy strikes and dies within one frame, its blow still
    // counts.
    const bool fighting = _seen && ((playerHurt && _last.enemyUnits > 0) || (enemyHurt && _last.playerUnits > 0));
    if (fighting) {
        _fightSeconds += deltaSeconds;
        // Negative means no fight yet, which keeps the log to one line. The logged time already
        // includes this frame.
        if (_firstFightAt < 0.0f) {
            _firstFightAt = _seconds;
            engine::Log("Battle fight: first at " + Seconds(_seconds) + " s, " + std::to_string(field.playerUnits) +
                        " player units and " + std::to_string(field.enemyUnits) + " enemy units");
        }
    }
    _last = field;
    _seen = true;
}

void BattleStats::Report() const {
    engine::Log("Battle summary: " + Seconds(_seconds) + " s played, " + Seconds(_fightSeconds) +
                " s of fighting, most units " + std::to_string(_mostPlayerUnits) + " player and " +
                std::to_string(_mostEnemyUnits) + " enemy");
}

}  // namespace game
