// The simulator's scripted players. A policy reads only what a player sees on the battle's
// screen (a PlayerView) and, on each decision tick, picks at most one thing to do with the
// controls a player has: a unit button, a tactic button, the attack-base toggle, the bomb, or
// a swipe of the field. The simulator turns that choice into pointer gestures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace battlesim {

// Roster positions with fixed roles on the unit panel.
inline constexpr int kGoldMinerButton = 0;
inline constexpr int kSoldierButton = 1;

struct UnitButtonView {
    bool shown = false;  // the button is on screen (panel visible, location offers it)
    int price = 0;
};

struct PlayerView {
    double seconds = 0.0;      // since the battle started
    int gold = 0;
    int playerUnits = 0;
    int enemyUnits = 0;
    int playerMiners = 0;      // the player's gold miners on the field (part of playerUnits)
    int playerCastle = 0;      // castle strength texts
    int enemyCastle = 0;
    std::vector<UnitButtonView> buttons;  // in roster order
    bool tacticsShown = false;            // the attack and defence buttons are on screen
    bool attackBaseShown = false;
    bool attackBaseOn = false;
    bool bombShown = false;
    bool swipeRightArrow = false;         // the first mission's tutorial asks for a pan ...
    bool swipeLeftArrow = false;          // ... to the enemy castle, then back

    bool CanTrain(int button) const;      // shown and affordable
};

struct PolicyAction {
    enum class Kind { None, Train, Attack, Defend, ToggleAttackBase, Bomb, SwipeRight, SwipeLeft };
    Kind kind = Kind::None;
    int button = 0;             // Train
    glm::vec2 point{0.0f};      // Bomb: where to drop it, as a share of the screen (0..1)

    static PolicyAction None() { return {}; }
    static PolicyAction Train(int b) { return {Kind::Train, b, {}}; }
    static PolicyAction Of(Kind kind) { return {kind, 0, {}}; }
};

class Policy {
public:
    virtual ~Policy() = default;
    virtual std::string Name() const = 0;

    // One decision tick. Handles the first mission's panning step for every policy that plays
    // at all, then asks the policy proper; remembers the tactic it ordered.
    PolicyAction Decide(const PlayerView& view);

    bool attacking() const { return _attacking; }
    int trained(int button) const;   // presses of a unit button this policy made (affordable)

protected:
    virtual bool Plays() const { return true; }   // false: never touches anything
    virtual PolicyAction DecideBattle(const PlayerView& view) = 0;

    // The most expensive fighter (not the miner) the player can pay for now; -1 if none.
    static int StrongestAffordableFighter(const PlayerView& view);

private:
    bool _attacking = false;
    std::vector<int> _trained;
};

// "idle", "rush", "economy" or "balanced"; null for an unknown name.
std::unique_ptr<Policy> MakePolicy(const std::string& name);
std::vector<std::string> PolicyNames();

}  // namespace battlesim
