// What one battle looked like, for the logs the soak reads: how long it was played, whether and
// when units of both sides fought (a side's lives or castle strength went down while the other
// side had units on the field or was at its castle), and the most units each side had.
#pragma once

namespace game {

class BattleStats {
public:
    // One frame's view of the field.
    struct Field {
        int playerUnits = 0;
        int enemyUnits = 0;
        float playerLives = 0.0f;   // summed over the side's units
        float enemyLives = 0.0f;
        float playerCastle = 0.0f;
        float enemyCastle = 0.0f;
    };

    // Logs "Battle fight: ..." on the first frame of fighting.
    void Observe(float deltaSeconds, const Field& field);
    // Logs "Battle summary: ...".
    void Report() const;

private:
    bool _seen = false;
    Field _last;
    float _seconds = 0.0f;
    float _fightSeconds = 0.0f;
    float _firstFightAt = -1.0f;
    int _mostPlayerUnits = 0;
    int _mostEnemyUnits = 0;
};

}  // namespace game
