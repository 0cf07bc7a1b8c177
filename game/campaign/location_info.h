// One mission of the campaign: its battlefield, castles, unlock threshold, mission text,
// starting purses and the unit kinds the player may train, plus two facts kept in the
// preference store: whether it has been completed (its star) and whether that completion has
// been reported to analytics. Immutable once built; shared by the registry, the map and the
// game model. Records with the same unique name share both stored facts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

class LocationInfo {
public:
    static constexpr const char* COMPLETE = "COMPLETE";
    static constexpr const char* LOG_COMPLETE = "LOG_COMPLETE";
    static constexpr std::int32_t kDefaultOpponentStartGold = 100;

    LocationInfo(std::string prefsUniqueName, std::int32_t backgroundIndex, std::int32_t playerCastleIndex,
                 std::int32_t opponentCastleIndex, std::int32_t starsToUnlock, std::string missionText,
                 std::int32_t playerAvailableUnitTypes, std::int32_t playerStartGold,
                 bool showUnitActionsDarkBackground,
                 std::int32_t opponentStartGold = kDefaultOpponentStartGold);

    std::int32_t BackgroundIndex() const { return _backgroundIndex; }
    std::int32_t PlayerCastleIndex() const { return _playerCastleIndex; }
    std::int32_t OpponentCastleIndex() const { return _opponentCastleIndex; }
    std::int32_t StarsToUnlock() const { return _starsToUnlock; }
    const std::string& MissionText() const { return _missionText; }   // trailing blanks kept
    std::int32_t PlayerAvailableUnitTypes() const { return _playerAvailableUnitTypes; }
    std::int32_t PlayerStartGold() const { return _playerStartGold; }
    bool ShowUnitActionsDarkBackground() const { return _showUnitActionsDarkBackground; }
    std::int32_t OpponentStartGold() const { return _opponentStartGold; }
    const std::string& UniquePrefsName() const { return _uniquePrefsName; }

    // Stored under the name followed by "COMPLETE" ("0_0COMPLETE"); read on every call.
    bool IsCompleted() const;
    void SetIsCompleted(bool value);

    // Reports "Completed " + name to analytics the first time on this device; the fact is
    // stored under "LOG_COMPLETE" followed by the name ("LOG_COMPLETE0_0").
    void OnLogLevelComplete();


private:
    std::string CompleteKey() const { return _uniquePrefsName + COMPLETE; }
    std::string LogCompleteKey() const { return std::string(LOG_COMPLETE) + _uniquePrefsName; }

    std::int32_t _backgroundIndex;
    std::int32_t _playerCastleIndex;
    std::int32_t _opponentCastleIndex;
    std::int32_t _starsToUnlock;
    std::string _uniquePrefsName;
    std::string _missionText;
    std::int32_t _playerAvailableUnitTypes;
    std::int32_t _playerStartGold;
    bool _showUnitActionsDarkBackground;
    std::int32_t _opponentStartGold;
};

}  // namespace game
