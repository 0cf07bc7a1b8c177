#include "tools/battlesim/policy.h"

#include <algorithm>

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

// A few miners, a steady mix of fighters, the attack once the army is a fair size or the
// enemy castle is weak, a retreat when the army melts, the attack-base toggle once the field
// is clear, and the bomb when the own castle is being hit.
class BalancedPolicy final : public Policy {
public:
    std::string Name() const override { return "balanced"; }

    static constexpr int kMiners = 5;
    static constexpr int kAttackArmy = 8;
    static constexpr int kRetreatArmy = 3;
    static constexpr int kMaxMiners = 10;
    static constexpr double kMinerReplaceSeconds = 60.0;
    static constexpr double kBombCooldownSeconds = 30.0;
    static constexpr int kWeakEnemyCastle = 200;  // attacks with any army below this strength

protected:
    PolicyAction DecideBattle(const PlayerView& view) override {
        const int army = view.playerUnits - trained(kGoldMinerButton);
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
            if (!attacking() && (army >= kAttackArmy || (weakCastle && army > 0)))
                return PolicyAction::Of(Kind::Attack);
            if (attacking() && army < kRetreatArmy && !weakCastle) return PolicyAction::Of(Kind::Defend);
        }
        if (view.attackBaseShown && attacking() && view.enemyUnits == 0 && !view.attackBaseOn)
            return PolicyAction::Of(Kind::ToggleAttackBase);
        if (view.attackBaseShown && view.attackBaseOn && view.enemyUnits > 2)
            return PolicyAction::Of(Kind::ToggleAttackBase);
        // Miners die too: one more every while replaces the losses a player would notice.
        const int wantedMiners =
            std::min(kMaxMiners, kMiners + static_cast<int>(view.seconds / kMinerReplaceSeconds));
        if (trained(kGoldMinerButton) < wantedMiners) {
            if (view.CanTrain(kGoldMinerButton)) return PolicyAction::Train(kGoldMinerButton);
            if (view.buttons.size() > kGoldMinerButton && view.buttons[kGoldMinerButton].shown)
                return PolicyAction::None();
        }
        // Alternate: a cheap fighter, then the strongest affordable one.
        _cheapNext = !_cheapNext;
        int fighter = _cheapNext ? CheapestFighter(view) : StrongestAffordableFighter(view);
        if (fighter >= 0 && view.CanTrain(fighter)) return PolicyAction::Train(fighter);
        if (int strongest = StrongestAffordableFighter(view); strongest >= 0)
            return PolicyAction::Train(strongest);
        return PolicyAction::None();
    }

private:
    int _lastPlayerCastle = 0;
    double _nextBomb = 0.0;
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

int Policy::CheapestFighter(const PlayerView& view) {
    int best = -1;
    for (int i = kSoldierButton; i < static_cast<int>(view.buttons.size()); ++i)
        if (view.buttons[static_cast<std::size_t>(i)].shown &&
            (best < 0 || view.buttons[static_cast<std::size_t>(i)].price <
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
