// The vocabulary of countable mission objectives: what is counted and how much of it.
#pragma once

#include <cstdint>

namespace game {

// Only the first kind has a written value; the others follow by position. A kind inserted in the
// middle shifts the number of each one after it, which breaks anything that holds these as plain
// integers, so new kinds belong at the end.
enum class MissionObjectiveTypes : std::int32_t {
    KillEnemyStickmen = 0,
    KillBossZombies,
    KillSpikyZombies,
    KillExplodingZombies,
    FixTurrets,
    SurviveTime,            // 5
    CollectGold,            // 6
    TravelDistance,
    FinishInTime,
    SaveKittens,
    FinishWithHealth,       // 10
    CollectSupplies,
    KillWhiteZombies,
    KillDemonZombies,
    KillHellZombies,
    KillAlienZombies,       // 15
    KillDemonBossZombies,
    KillHellBossZombies,
    KillAlienBossZombies,
    DestroyAlienTurrets,
    DestroyZombieGlobs,     // 20
    DestroyHellSpheres,
    DestroyAlienSpheres,
    DestroyCars,
    DestroyTrees,
    DestroyDumpsters,       // 25
    KillYellowStickmen,
    KillBlueStickmen,
    KillBossWhite,          // 28
    KillBossRed,
    KillBossBlue,           // 30
    KillSailorStickmen,
    KillBossSailor,
    DestroyPostBox,
    KillRaiderStickmen,
    DestroyHay,             // 35
    KillBossOrc,
    KillOrcStickmen,
    CollectPhones,
    KillRedStickmen,
    KillWhiteStickmen,      // 40
    DestroyObelisks,
    KillCyberStickmen,
    KillBossCyber,
    KillCyberSpiders,
    KillCyberBulls,         // 45
    KillSingularities,
    DestroyCybercars,
    KillEnemyStickmanApocBots,
    KillEnemyStickmanApocRaiders,
    KillEnemyMutantSpider,  // 50
    KillStickmanApocRaiderBoss,
};

// Kept by hand: one more than the last value, 51, so it has to grow with the enumeration.
inline constexpr int kMissionObjectiveTypesCount = 52;

// An objective with either a count (kills, pieces, items) or a measure (time, distance,
// health); the other amount stays 0. Set only by the constructors.
class MissionObjective {
public:
    // The argument's type alone picks the constructor: 30 sets the count, 30.0f the measure. A
    // plain 30.0 does not compile, since it converts equally well to both. Nothing here checks
    // that the amount suits the kind.
    MissionObjective(MissionObjectiveTypes objectiveType, std::int32_t counterInt)
        : _objectiveType(objectiveType), _counterInt(counterInt) {}
    MissionObjective(MissionObjectiveTypes objectiveType, float counterFloat)
        : _objectiveType(objectiveType), _counterFloat(counterFloat) {}

    MissionObjectiveTypes ObjectiveType() const { return _objectiveType; }
    // Gives 0 for an objective built with a measure, so a caller has to know which amount its kind
    // uses.
    std::int32_t CounterInt() const { return _counterInt; }
    float CounterFloat() const { return _counterFloat; }

private:
    MissionObjectiveTypes _objectiveType;
    std::int32_t _counterInt = 0;
    float _counterFloat = 0.0f;
};

}  // namespace game
