#include "game/campaign/location_info.h"

#include <utility>

#include "engine/prefs/player_prefs.h"
#include "game/services/analytics_integration.h"
#include "kit/bool_prefs.h"

namespace game {

LocationInfo::LocationInfo(std::string prefsUniqueName, std::int32_t backgroundIndex,
                           std::int32_t playerCastleIndex, std::int32_t opponentCastleIndex,
                           std::int32_t starsToUnlock, std::string missionText,
                           std::int32_t playerAvailableUnitTypes, std::int32_t playerStartGold,
                           bool showUnitActionsDarkBackground, std::int32_t opponentStartGold)
    : _backgroundIndex(backgroundIndex),
      _playerCastleIndex(playerCastleIndex),
      _opponentCastleIndex(opponentCastleIndex),
      _starsToUnlock(starsToUnlock),
      _uniquePrefsName(std::move(prefsUniqueName)),
      _missionText(std::move(missionText)),
      _playerAvailableUnitTypes(playerAvailableUnitTypes),
      _playerStartGold(playerStartGold),
      _showUnitActionsDarkBackground(showUnitActionsDarkBackground),
      _opponentStartGold(opponentStartGold) {}

bool LocationInfo::IsCompleted() const { return engine::PlayerPrefs::GetInt(CompleteKey(), 0) == 1; }

// A star once earned is raised, never overwritten, so no stale copy of the store can take it
// back; clearing it (which nothing in the game does) is a plain write.
void LocationInfo::SetIsCompleted(bool value) {
    if (value) kit::BoolPrefs::RaiseToTrue(CompleteKey());
    else engine::PlayerPrefs::SetInt(CompleteKey(), 0);
}

void LocationInfo::OnLogLevelComplete() {
    const std::string key = LogCompleteKey();
    if (engine::PlayerPrefs::GetInt(key, 0) == 1) return;   // reported before
    AnalyticsIntegration::LogEvent("Completed " + _uniquePrefsName);
    kit::BoolPrefs::RaiseToTrue(key);
}

}  // namespace game
