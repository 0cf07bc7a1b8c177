#include "tools/battlesim/policy.h"

#include <algorithm>
#include <optional>

namespace battlesim {
namespace {

using Kind = PolicyAction::Kind;

// Does nothing at all: the baseline every location must beat.
class IdlePolicy final : public Policy {
public:
    std::string Name() const override { return "idle"; }

protected:
    bool Plays() const override { return false; }
    PolicyAction DecideBattle(const PlayerView&) override { return PolicyAction::None(); }
};

// Soldiers as fast as the gold allows, and the attack as soon as one stands.
class RushPolicy final : public Policy {
public:
    std::string Name() const override { return "rush"; }

protected:
    PolicyAction DecideBattle(const PlayerView& view) override {
        if (!attacking() && view.tacticsShown && view.playerUnits > 0)
            return PolicyAction::Of(Kind::Attack);
        if (view.CanTrain(kSoldierButton)) return PolicyAction::Train(kSoldierButton);
        return PolicyAction::None();
    }
};

// Miners first, then the strongest army the income pays for; attacks only with a large army
// and falls back when it has been worn down.
class EconomyPolicy final : public Policy {
public:
    std::string Name() const override { return "economy"; }

    static constexpr int kMiners = 6;
    static constexpr int kAttackArmy = 12;  // fighters on the field before the attack
    static constexpr int kRetreatArmy = 4;

protected:
    PolicyAction DecideBattle(const PlayerView& view) override {
        const int army = view.playerUnits - trained(kGoldMinerButton);
        if (view.tacticsShown) {
            if (!attacking() && army >= kAttackArmy) return PolicyAction::Of(Kind::Attack);
            if (attacking() && army < kRetreatArmy) return PolicyAction::Of(Kind::Defend);
        }
        if (trained(kGoldMinerButton) < kMiners) {
            if (view.CanTrain(kGoldMinerButton)) return PolicyAction::Train(kGoldMinerButton);
            return PolicyAction::None();   // saves for the next miner
        }
        if (int fighter = StrongestAffordableFighter(view); fighter >= 0)
            return PolicyAction::Train(fighter);
        return PolicyAction::None();
    }
};

// Five miners and one more a minute up to ten, lost ones replaced; fighters for all the gold
// that is left, a soldier and the strongest affordable one in turn. The attack once the army
// outnumbers the enemy units in sight (or fills the field, or the enemy castle is weak); a
// retreat only when the army is worn down and outnumbered, after which the next attack waits
// for a larger army. The attack-base toggle while the field is clear, and the bomb when its
// own castle is being hit.
class BalancedPolicy final : public Policy {
public:
    std::string Name() const override { return "balanced"; }

    static constexpr int kMiners = 5;
    static constexpr int kMaxMiners = 10;
    static constexpr double kMoreMinersSeconds = 60.0;   // one more miner wanted per this
    static constexpr double kMinerReplaceSeconds = 12.0; // between two replacement miners
    static constexpr int kMinAttackArmy = 5;   // never sends fewer, unless the castle is weak
    static constexpr int kAttackLead = 2;      // fighters more than the enemy units in sight
    static constexpr int kRegroupStep = 3;     // each retreat asks this many more next time
    static constexpr int kFullArmy = 16;       // this many attack whatever they face
    static constexpr int kRetreatArmy = 3;
    static constexpr double kBombCooldownSeconds = 30.0;
    static constexpr int kWeakEnemyCastle = 400;  // attacks with any army below this strength

protected:
    PolicyAction DecideBattle(const PlayerView& view) override {
        const int army = std::max(0, view.playerUnits - view.playerMiners);
        const bool castleHit = _lastPlayerCastle > 0 && view.playerCastle < _lastPlayerCastle;
        _lastPlayerCastle = view.playerCastle;
        if (castleHit && view.bombShown && view.seconds >= _nextBomb) {
            _nextBomb = view.seconds + kBombCooldownSeconds;
            PolicyAction bomb = PolicyAction::Of(Kind::Bomb);
            bomb.point = {0.3f, 0.35f};   // the field just in front of the player's castle
            return bomb;
        }
        if (view.tacticsShown) {
            const bool weakCastle = view.enemyCastle > 0 && view.enemyCastle < kWeakEnemyCastle;
            const int attackArmy = std::min(kFullArmy, kMinAttackArmy + kRegroupStep * _retreats);
            const bool outnumbers = army >= attackArmy && army >= view.enemyUnits + kAttackLead;
            if (!attacking() && (outnumbers || army >= kFullArmy || (weakCastle && army > 0)))
                return PolicyAction::Of(Kind::Attack);
            if (attacking() && army < kRetreatArmy && army < view.enemyUnits && !weakCastle) {
                ++_retreats;
                return PolicyAction::Of(Kind::Defend);
            }
        }
        // The attack-base toggle sends everyone at the castle: right while nobody is in the way.
        if (view.attackBaseShown && attacking() && view.enemyUnits == 0 && !view.attackBaseOn)
            return PolicyAction::Of(Kind::ToggleAttackBase);
        if (view.attackBaseShown && view.attackBaseOn && (!attacking() || view.enemyUnits > 2))
            return PolicyAction::Of(Kind::ToggleAttackBase);
        if (std::optional<PolicyAction> miner = Miner(view)) return *miner;
        _cheapNext = !_cheapNext;
        int fighter = _cheapNext ? kSoldierButton : StrongestAffordableFighter(view);
        if (fighter >= 0 && view.CanTrain(fighter)) return PolicyAction::Train(fighter);
        if (int strongest = StrongestAffordableFighter(view); strongest >= 0)
            return PolicyAction::Train(strongest);
        return PolicyAction::None();
    }

private:
    // The first miners go out at once; later ones top the miners on the field up to the wanted
    // number, one every while so that a miner still in the queue is not bought twice. Nothing
    // when no miner is due; doing nothing (saving the gold) when one is due but unaffordable.
    std::optional<PolicyAction> Miner(const PlayerView& view) {
        const bool minerShown = view.buttons.size() > kGoldMinerButton && view.buttons[kGoldMinerButton].shown;
        if (!minerShown) return std::nullopt;
        const int wanted =
            std::min(kMaxMiners, kMiners + static_cast<int>(view.seconds / kMoreMinersSeconds));
        const bool opening = trained(kGoldMinerButton) < kMiners;
        const bool topUp = view.playerMiners < wanted && view.seconds >= _nextMiner;
        if (!opening && !topUp) return std::nullopt;
        if (!view.CanTrain(kGoldMinerButton)) return PolicyAction::None();
        if (!opening) _nextMiner = view.seconds + kMinerReplaceSeconds;
        return PolicyAction::Train(kGoldMinerButton);
    }

    int _lastPlayerCastle = 0;
    double _nextBomb = 0.0;
    double _nextMiner = 0.0;
    int _retreats = 0;
    bool _cheapNext = false;
};

}  // namespace

bool PlayerView::CanTrain(int button) const {
    if (button < 0 || button >= static_cast<int>(buttons.size())) return false;
    const UnitButtonView& b = buttons[static_cast<std::size_t>(button)];
    return b.shown && gold >= b.price;
}

int Policy::trained(int button) const {
    if (button < 0 || button >= static_cast<int>(_trained.size())) return 0;
    return _trained[static_cast<std::size_t>(button)];
}

PolicyAction Policy::Decide(const PlayerView& view) {
    if (!Plays()) return PolicyAction::None();
    // The first mission's tutorial hides the controls until the field has been panned.
    if (view.swipeRightArrow) return PolicyAction::Of(Kind::SwipeRight);
    if (view.swipeLeftArrow) return PolicyAction::Of(Kind::SwipeLeft);
    PolicyAction action = DecideBattle(view);
    switch (action.kind) {
        case Kind::Attack: _attacking = true; break;
        case Kind::Defend: _attacking = false; break;
        case Kind::Train:
            if (view.CanTrain(action.button)) {
                if (static_cast<int>(_trained.size()) <= action.button)
                    _trained.resize(static_cast<std::size_t>(action.button) + 1, 0);
                ++_trained[static_cast<std::size_t>(action.button)];
            }
            break;
        default: break;
    }
    return action;
}

int Policy::StrongestAffordableFighter(const PlayerView& view) {
    int best = -1;
    for (int i = kSoldierButton; i < static_cast<int>(view.buttons.size()); ++i)
        if (view.CanTrain(i) && (best < 0 || view.buttons[static_cast<std::size_t>(i)].price >=
                                                 view.buttons[static_cast<std::size_t>(best)].price))
            best = i;
    return best;
}

std::unique_ptr<Policy> MakePolicy(const std::string& name) {
    if (name == "idle") return std::make_unique<IdlePolicy>();
    if (name == "rush") return std::make_unique<RushPolicy>();
    if (name == "economy") return std::make_unique<EconomyPolicy>();
    if (name == "balanced") return std::make_unique<BalancedPolicy>();
    return nullptr;
}

std::vector<std::string> PolicyNames() { return {"idle", "rush", "economy", "balanced"}; }

}  // namespace battlesim
