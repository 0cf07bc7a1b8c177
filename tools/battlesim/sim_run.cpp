/*
 * Plays a battle frame by frame with a policy in the player's place, and returns both its
 * measurements and a replay. In PlayBattle's loop, ReadPlayerView gathers what the policy may
 * know, the policy picks an action, GesturesFor turns it into taps or a drag, and the gesture
 * player feeds these in before each engine step. Controls are found by object name and tapped at
 * their place on the screen. The game's state is global, so the screen size and the battle must be
 * set up before the first step.
 */
#include "tools/battlesim/sim_run.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <set>

#include "app/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_query.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/battle/state_digest.h"

namespace battlesim {
namespace {

// Names of the battle's controls and displays.
constexpr const char* kGoldText = "gold text";
// A name that finds no object raises no error here: its number reads as 0, its control counts as
// not shown and taps on it are dropped. Renaming an object in the scene means changing it here
// too.
constexpr const char* kUnitsLabel = "Amount of units label";
constexpr const char* kPlayerCastleText = "Player castle strength text";
constexpr const char* kEnemyCastleText = "Enemy castle strength text";
constexpr const char* kCharacterButtons = "Character buttons";
constexpr const char* kAttackButton = "Attack button";
constexpr const char* kDefenseButton = "Defense button";
constexpr const char* kAttackBaseToggle = "Attack base toggle";
constexpr const char* kBombButton = "Bomb button";
constexpr const char* kArrowSwipeRight = "Arrow swipe right";
constexpr const char* kArrowSwipeLeft = "Arrow swipe left";
constexpr int kMaxUnitButtons = 9;

// A pan of the field, as a share of the screen: a quick flick across most of its width, as a
// player swipes; in mid-lane it glides on after the release.
constexpr float kSwipeHighX = 1150.0f / 1280.0f;
// On a 1280x720 screen a swipe runs between x 1150 and x 250 at y 400; on one twice as wide,
// between 2300 and 500.
constexpr float kSwipeLowX = 250.0f / 1280.0f;
constexpr float kSwipeY = 400.0f / 720.0f;
constexpr double kSwipeSeconds = 0.3;

// Reads the number at the start and ignores what follows: "120 gold" gives 120, while "gold 120"
// and an empty text give 0.
int LeadingInt(const std::string& text) {
    int value = 0;
    if (std::sscanf(text.c_str(), " %d", &value) != 1) return 0;
    return value;
}

// A missing object, an object without text and a text without a leading number all give 0, so
// callers can't tell them from a real 0.
int TextNumber(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    if (!object) return 0;
    auto text = engine::TextOf(*object);
    return text ? LeadingInt(*text) : 0;
}

bool Shown(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object && object->activeInHierarchy();
}

// The buttons are children of the list, named by their index: "0", "1" and so on.
engine::GameObject* UnitButton(int index) {
    engine::GameObject* list = engine::GameObject::Find(kCharacterButtons);
    if (!list) return nullptr;
    engine::Transform* child = list->transform().Find(std::to_string(index));
    return child ? &child->gameObject() : nullptr;
}

// Accepts null, so the result of a lookup can be passed straight in. An inactive object or one
// without a screen rectangle has no centre to tap.
std::optional<glm::vec2> CentreOf(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    auto rect = engine::ScreenRectOf(*object);
    if (!rect) return std::nullopt;
    return rect->Center();
}

app::ReplayGesture Tap(glm::vec2 point) {
    app::ReplayGesture g;
    g.kind = app::ReplayGesture::Kind::Tap;
    g.from = point;
    return g;
}

// Units of one side seen alive at any frame: their lifelines, held so that no address is
// reused while the set lives.
class UnitTally {
public:
    // Called after every step with the whole list. The set ignores units it already holds, and
    // references whose unit is gone are skipped.
    void See(const std::vector<engine::Ref<engine::GameObject>>& units) {
        for (const auto& unit : units)
            if (unit) _seen.insert(unit.get()->lifeline());
    }
    int seen() const { return static_cast<int>(_seen.size()); }
    static int Alive(const std::vector<engine::Ref<engine::GameObject>>& units) {
        int alive = 0;
        for (const auto& unit : units) alive += unit ? 1 : 0;
        return alive;
    }

private:
    std::set<std::shared_ptr<engine::Lifeline>> _seen;
};

}  // namespace

// Different runs under one seed can't share a result: the multipliers are odd and each
// shift-and-xor can be undone, so every step maps 64-bit values one to one. Unsigned overflow
// wraps and is part of the mix.
std::uint64_t RunSeed(std::uint64_t seed, int run) {
    // SplitMix64 of the pair: neighbouring runs get unrelated seeds.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(run) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

PlayerView ReadPlayerView(double seconds) {
    PlayerView view;
    view.seconds = seconds;
    view.gold = TextNumber(kGoldText);
    // The label's wording serves as the scan format. If it changes, the scan stops at the first
    // mismatch and the counts not yet reached keep their initial values.
    if (engine::GameObject* label = engine::GameObject::Find(kUnitsLabel)) {
        auto text = engine::TextOf(*label);
        int selected = 0;
        if (text)
            std::sscanf(text->c_str(), "Player Units: %d | Enemy Units: %d | Selected Units: %d",
                        &view.playerUnits, &view.enemyUnits, &selected);
    }
    // Miners are counted from the game's own list, not from a text on the screen; empty references
    // don't count.
    for (const auto& miner : game::GameModel::PlayerGoldCollectors) view.playerMiners += miner ? 1 : 0;
    view.playerCastle = TextNumber(kPlayerCastleText);
    view.enemyCastle = TextNumber(kEnemyCastleText);
    for (int i = 0; i < kMaxUnitButtons; ++i) {
        engine::GameObject* button = UnitButton(i);
        // The first missing index ends the list, so a button's position in the vector is the index
        // UnitButton takes. Hidden buttons are still added, with `shown` false, to keep that
        // match.
        if (!button) break;
        UnitButtonView b;
        b.shown = button->activeInHierarchy() && engine::ScreenRectOf(*button).has_value();
        auto price = engine::TextOf(*button);
        b.price = price ? LeadingInt(*price) : 0;
        view.buttons.push_back(b);
    }
    view.tacticsShown = Shown(kAttackButton) && Shown(kDefenseButton);
    if (engine::GameObject* toggle = engine::GameObject::Find(kAttackBaseToggle);
        toggle && toggle->activeInHierarchy()) {
        view.attackBaseShown = true;
        // The on state is read just when the toggle is active and has its component; otherwise the
        // view keeps its default.
        if (auto* widget = toggle->GetComponent<engine::Toggle>()) view.attackBaseOn = widget->isOn();
    }
    view.bombShown = Shown(kBombButton);
    view.swipeRightArrow = Shown(kArrowSwipeRight);
    view.swipeLeftArrow = Shown(kArrowSwipeLeft);
    return view;
}

std::vector<app::ReplayGesture> GesturesFor(const PolicyAction& action, int width, int height) {
    using Kind = PolicyAction::Kind;
    std::vector<app::ReplayGesture> gestures;
    // Adds nothing for a missing or hidden control, so an action that can't be carried out yields
    // an empty list.
    auto tapObject = [&](engine::GameObject* object) {
        if (auto centre = CentreOf(object)) gestures.push_back(Tap(*centre));
    };
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    switch (action.kind) {
        case Kind::None: break;
        case Kind::Train: tapObject(UnitButton(action.button)); break;
        case Kind::Attack: tapObject(engine::GameObject::Find(kAttackButton)); break;
        case Kind::Defend: tapObject(engine::GameObject::Find(kDefenseButton)); break;
        case Kind::ToggleAttackBase: tapObject(engine::GameObject::Find(kAttackBaseToggle)); break;
        case Kind::Bomb:
            tapObject(engine::GameObject::Find(kBombButton));
            // The tap on the field follows only if the button was tapped; alone it would hit the
            // field without a bomb chosen. The point is a share of the screen: (0.5, 0.25) on
            // 1280x720 is (640, 180).
            if (!gestures.empty()) gestures.push_back(Tap({action.point.x * w, action.point.y * h}));
            break;
        case Kind::SwipeRight:
        case Kind::SwipeLeft: {
            app::ReplayGesture g;
            g.kind = app::ReplayGesture::Kind::Drag;
            // The finger moves against the direction of view: to look right it drags from the high
            // x to the low x, pulling the field leftwards.
            const bool right = action.kind == Kind::SwipeRight;   // to the enemy castle
            g.from = {(right ? kSwipeHighX : kSwipeLowX) * w, kSwipeY * h};
            g.to = {(right ? kSwipeLowX : kSwipeHighX) * w, kSwipeY * h};
            g.seconds = kSwipeSeconds;
            gestures.push_back(g);
            break;
        }
    }
    return gestures;
}

RunOutput PlayBattle(const RunConfig& config) {
    RunOutput output;
    RunResult& result = output.result;
    result.location = app::FormatLocationName(config.location);
    result.run = config.run;
    result.seed = config.seed;
    app::Replay& replay = output.replay;
    replay.location = result.location;
    replay.seed = config.seed;
    replay.policy = config.policy;
    replay.dt = config.dt;
    replay.width = config.width;
    replay.height = config.height;
    replay.limitSeconds = config.limitSeconds;

    // The outcome is still its default, Error, at both early returns below, which is how a failed
    // start is reported.
    std::unique_ptr<Policy> policy = MakePolicy(config.policy);
    if (!policy) {
        engine::Log("Unknown policy: " + config.policy);
        return output;
    }
    // Gesture points are worked out from these same numbers, so the screen must have this size
    // before the battle starts.
    engine::Screen::width = config.width;
    engine::Screen::height = config.height;
    if (std::string error = app::StartReplayBattle(config.location, config.seed); !error.empty()) {
        engine::Log("Cannot start the battle: " + error);
        return output;
    }

    const float dt = static_cast<float>(config.dt);
    const std::int64_t limitFrames = app::ScriptRunner::FramesFor(config.limitSeconds, config.dt);
    // 0.5 s at 1/30 s per frame is about 15 frames. The minimum of one keeps the first decision
    // behind the first step even when a frame is longer than the interval.
    const std::int64_t decisionFrames =
        std::max<std::int64_t>(1, app::ScriptRunner::FramesFor(kDecisionSeconds, config.dt));
    app::GesturePlayer gestures(config.dt);
    std::deque<app::ReplayGesture> pending;
    std::int64_t nextDecision = decisionFrames;   // the scene has started its components by then
    UnitTally playerUnits, enemyUnits;
    std::int32_t lastGold = game::GameModel::Gold;
    std::int64_t frame = 0;
    for (;; ++frame) {
        // Checked before the step, so on leaving the loop `frame` equals the number of steps
        // taken.
        if (app::BattleDecided() || frame >= limitFrames) break;
        if (!gestures.Busy()) {
            // The policy is asked again once the queue is empty, so the second tap of a bomb goes
            // out before a new decision is made.
            if (pending.empty() && frame >= nextDecision) {
                nextDecision = frame + decisionFrames;
                const PolicyAction action =
                    policy->Decide(ReadPlayerView(static_cast<double>(frame) * config.dt));
                for (const auto& g : GesturesFor(action, config.width, config.height))
                    pending.push_back(g);
            }
            if (!pending.empty()) {
                app::ReplayGesture g = pending.front();
                pending.pop_front();
                // The frame is stamped when the gesture begins, not when it was decided, and the
                // same copy goes to the player and the replay.
                g.frame = frame;
                gestures.Begin(g);
                replay.gestures.push_back(g);
            }
        }
        // Pointer input has to be in place before the step that should react to it.
        gestures.BeforeFrame();
        engine::Engine::Step(dt);
        // Units are tallied after each step because a count at the end would miss those that have
        // died.
        playerUnits.See(game::GameModel::PlayerAllUnits);
        enemyUnits.See(game::GameModel::EnemyAllUnits);
        // Net rises between frames count as earnings: from 100 to 130 adds 30, while a fall from
        // 130 to 80 adds nothing.
        if (game::GameModel::Gold > lastGold) result.goldEarned += game::GameModel::Gold - lastGold;
        lastGold = game::GameModel::Gold;
    }

    const std::string outcome = app::BattleOutcomeName();
    // A word ParseOutcome doesn't know leaves the outcome at Error, while the replay below keeps
    // the word itself.
    ParseOutcome(outcome, result.outcome);
    result.frames = frame;
    game::Manager* manager = game::Manager::Instance.get();
    // Prefers the game's own clock; without a manager the time comes from the number of frames.
    result.battleSeconds = manager ? manager->time : static_cast<double>(frame) * config.dt;
    result.playerTrained = playerUnits.seen();
    // Losses are the units ever seen minus those still alive at the end.
    result.playerLost = result.playerTrained - UnitTally::Alive(game::GameModel::PlayerAllUnits);
    result.enemyTrained = enemyUnits.seen();
    result.enemyLost = result.enemyTrained - UnitTally::Alive(game::GameModel::EnemyAllUnits);
    result.enemiesKilled = game::Manager::enemiesKilled;
    result.digest = game::StateDigest(game::CaptureBattleSnapshot());
    // The replay carries the same frame count and digest as the result, so playing it back can be
    // compared with this run.
    replay.end = app::ReplayEnd{frame, outcome, result.digest};
    return output;
}

}  // namespace battlesim
