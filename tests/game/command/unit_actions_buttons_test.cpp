// The tactic buttons as the battle screen builds them: which button is marked and pressable
// for each tactic, the events a press fires, the attack-base toggle and its caption, the
// backdrop after the mission record, and a screen missing its parts.
#include "game/command/unit_actions_buttons.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_info.h"
#include "game/command/game_sounds.h"
#include "game/content/tactic_buttons.h"
#include "support/scene_test.h"

namespace game {
namespace {

// These live at namespace scope because the delegate takes its function as a template argument,
// which leaves no room for a captured fixture. SetUp sets them back to zero.
int attackStarts = 0;
int defenseStarts = 0;
int tacticChanges = 0;
void CountAttack() { ++attackStarts; }
void CountDefense() { ++defenseStarts; }
void CountChange() { ++tacticChanges; }

// Only the background flag differs between missions here; the other values are fixed and no test
// in these cases checks them.
std::shared_ptr<LocationInfo> Mission(bool darkBackground) {
    return std::make_shared<LocationInfo>("1_3", 15, 0, 15, 2, "Mission", 6, 300, darkBackground);
}

// One battle screen's tactic buttons, found by their names under their own canvas.
struct Screen {
    UnitActionsButtons* actions = nullptr;
    engine::Button* attack = nullptr;
    engine::Button* defense = nullptr;
    engine::Image* attackImage = nullptr;
    engine::Image* defenseImage = nullptr;
    engine::GameObject* attackCircle = nullptr;
    engine::GameObject* defenseCircle = nullptr;
    engine::GameObject* backdrop = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Text* caption = nullptr;
};

class UnitActionsButtonsTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The events are static and keep their subscribers from test to test. Without clearing
        // them, the second test would count each press twice.
        for (engine::Event* event : {&GameModel::OnPlayerAttackStart, &GameModel::OnPlayerDefenseStart,
                                     &GameModel::OnPlayerTacticChange})
            event->Clear();
        attackStarts = defenseStarts = tacticChanges = 0;
        GameModel::OnPlayerAttackStart.Subscribe(engine::Delegate::Of<&CountAttack>());
        GameModel::OnPlayerDefenseStart.Subscribe(engine::Delegate::Of<&CountDefense>());
        GameModel::OnPlayerTacticChange.Subscribe(engine::Delegate::Of<&CountChange>());
        GameModel::PlayerTactic = TacticTypes::Defend;   // as every battle begins
        GameModel::PlayerAttackBase = false;
        GameModel::LocationInfo = Mission(false);
    }

    // The hub is optional: tests that listen for the click or check that no sound is reported
    // missing call this before Build, while one test leaves it out to get the message.
    void AddSoundHub() {
        auto& hub = engine::GameObject::Create("Game sounds");
        auto& sounds = hub.AddComponent<GameSounds>();
        auto& source = engine::GameObject::Create("Button sound", &hub.transform())
                           .AddComponent<engine::AudioSource>();
        // The source must stay silent by itself, so that isPlaying can become true only through a
        // button press.
        source.playOnAwake = false;
        source.clip = engine::AudioClip::Create("Click", 0.5f);
        sounds._buttonSound = &source;
        buttonSound = &source;
    }

    // The canvas name lets one test build several screens in the same scene. Widgets are looked up
    // below the canvas just made, so equal button names on other canvases don't get mixed up.
    Screen Build(const std::string& canvasName = "Canvas") {
        engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), canvasName);
        BuildTacticButtons(canvas.transform());
        Screen s;
        engine::Transform* root = canvas.transform().Find(kUnitActionsName);
        // Without the tactic root, all pointers stay null; the first test asserts on actions
        // before it uses any of them.
        if (!root) return s;
        auto child = [&](const char* name) -> engine::GameObject* {
            engine::Transform* t = root->Find(name);
            return t ? &t->gameObject() : nullptr;
        };
        s.actions = root->gameObject().GetComponent<UnitActionsButtons>();
        s.attack = child(kAttackButtonName)->GetComponent<engine::Button>();
        s.defense = child(kDefenseButtonName)->GetComponent<engine::Button>();
        s.attackImage = child(kAttackButtonName)->GetComponent<engine::Image>();
        s.defenseImage = child(kDefenseButtonName)->GetComponent<engine::Image>();
        s.attackCircle = child(kAttackCircleName);
        s.defenseCircle = child(kDefenseCircleName);
        s.backdrop = child(kUnitActionsBackgroundName);
        s.toggle = child(kAttackBaseToggleName)->GetComponent<engine::Toggle>();
        // The caption isn't a direct child of the root like the others; it sits in a label under
        // the toggle.
        s.caption = s.toggle->gameObject().transform().Find("Label")->gameObject().GetComponent<engine::Text>();
        return s;
    }

    // The row of the marking table for one tactic.
    static void ExpectMarked(const Screen& s, TacticTypes tactic) {
        // The marked button is the one that can't be pressed. For Attack, the attack circle shows,
        // its image has the selected colour and its button is locked, while defense is selectable
        // and pressable. The toggle is visible for Attack only.
        const bool attack = tactic == TacticTypes::Attack;
        const UnitActionsButtons& a = *s.actions;
        EXPECT_EQ(s.attackCircle->activeSelf(), attack);
        EXPECT_EQ(s.defenseCircle->activeSelf(), !attack);
        EXPECT_EQ(s.attackImage->color, attack ? a._colorSelected : a._colorSelectable);
        EXPECT_EQ(s.defenseImage->color, attack ? a._colorSelectable : a._colorSelected);
        EXPECT_EQ(s.attack->IsInteractable(), !attack);
        EXPECT_EQ(s.defense->IsInteractable(), attack);
        EXPECT_EQ(s.toggle->gameObject().activeSelf(), attack);
    }

    engine::AudioSource* buttonSound = nullptr;
};

TEST_F(UnitActionsButtonsTest, TheScreenIsBuiltWithItsNamedControlsAndDistinctColours) {
    Screen s = Build();
    ASSERT_NE(s.actions, nullptr);
    EXPECT_NE(scene().Find("Attack button"), nullptr);
    EXPECT_NE(scene().Find("Defense button"), nullptr);
    EXPECT_NE(scene().Find("Attack base toggle"), nullptr);
    // If both colours were equal, the colour checks in ExpectMarked would pass whichever button
    // was marked.
    EXPECT_FALSE(s.actions->_colorSelected == s.actions->_colorSelectable);
    // No frame has been stepped, so these links must be made by the builder and not by the
    // component's start.
    EXPECT_TRUE(s.actions->_buttonAttack.Is(s.attack));
    EXPECT_TRUE(s.actions->_buttonDefnse.Is(s.defense));
    EXPECT_TRUE(s.actions->_attackBaseToggleText.Is(s.caption));
}

TEST_F(UnitActionsButtonsTest, ABattleStartsWithDefendMarkedAndTheToggleHidden) {
    AddSoundHub();
    Screen s = Build();
    Step();
    ExpectMarked(s, TacticTypes::Defend);
    EXPECT_FALSE(s.toggle->isOn());
    // The space before the line break is part of the caption, so the comparison is exact to the
    // character.
    EXPECT_EQ(s.caption->text, "Normal \nAttack!");
    // Click reports whether the press was accepted; a locked button returns false and its event
    // count stays at zero.
    EXPECT_FALSE(s.defense->Click());   // the current tactic can't be pressed again
    EXPECT_EQ(defenseStarts, 0);
}

TEST_F(UnitActionsButtonsTest, TheBackdropFollowsTheMissionRecord) {
    struct Case {
        const char* canvas;
        std::shared_ptr<LocationInfo> mission;
        bool shown;
    };
    const Case cases[] = {{"Dark", Mission(true), true},
                          {"Plain", Mission(false), false},
                          {"No mission", nullptr, false}};
    for (const Case& c : cases) {
        // Set before the screen is built, because each screen takes its backdrop from the record
        // that is current when it starts.
        GameModel::LocationInfo = c.mission;
        Screen s = Build(c.canvas);
        Step();
        EXPECT_EQ(s.backdrop->activeSelf(), c.shown) << c.canvas;
    }
    // Three screens were started but only the one with a null record may log; a mission with a
    // plain background hides the backdrop silently.
    EXPECT_EQ(log.Count("UnitActionsButtons: no mission record, the backdrop stays hidden"), 1);
}

TEST_F(UnitActionsButtonsTest, AttackFiresItsEventsOnceAndIsLockedUntilDefendIsPressed) {
    AddSoundHub();
    Screen s = Build();
    Step();

    ASSERT_TRUE(s.attack->Click());
    EXPECT_TRUE(buttonSound->isPlaying());
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Attack);
    EXPECT_EQ(attackStarts, 1);
    // A press raises two events: one for its own tactic and one for the change. After attack and
    // then defense, each tactic has 1 and the change count is 2.
    EXPECT_EQ(tacticChanges, 1);
    ExpectMarked(s, TacticTypes::Attack);

    // A second press on the current tactic is refused, so the count stays at 1.
    EXPECT_FALSE(s.attack->Click());
    EXPECT_EQ(attackStarts, 1);

    // Stopped so that the next isPlaying check proves the defense press plays the sound too, not
    // that the attack click is still sounding.
    buttonSound->Stop();
    ASSERT_TRUE(s.defense->Click());
    EXPECT_TRUE(buttonSound->isPlaying());
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Defend);
    EXPECT_EQ(defenseStarts, 1);
    EXPECT_EQ(tacticChanges, 2);
    ExpectMarked(s, TacticTypes::Defend);

    // Going back to Defend unlocks attack, and its event fires again instead of only once per
    // battle.
    EXPECT_TRUE(s.attack->Click());
    EXPECT_EQ(attackStarts, 2);
    EXPECT_FALSE(log.Contains("no button sound"));
}

TEST_F(UnitActionsButtonsTest, TheToggleWritesTheFlagCaptionAndLogLineEachTime) {
    AddSoundHub();
    Screen s = Build();
    Step();
    // The toggle is hidden under Defend, so attack has to be chosen before it can be used.
    s.attack->Click();

    struct Case {
        bool on;
        const char* caption;
        const char* line;
    };
    // The third case repeats the first to show that turning the toggle on again writes the flag,
    // the caption and a new log line once more.
    const Case cases[] = {{true, "Attack \nBase!", "GameModel.PlayerAttackBase  =True"},
                          {false, "Normal \nAttack!", "GameModel.PlayerAttackBase  =False"},
                          {true, "Attack \nBase!", "GameModel.PlayerAttackBase  =True"}};
    int lines = 0;
    for (const Case& c : cases) {
        s.toggle->SetIsOn(c.on);
        ++lines;
        EXPECT_EQ(GameModel::PlayerAttackBase, c.on);
        EXPECT_EQ(s.caption->text, c.caption);
        // Asserted, not just expected, because back() on an empty list is undefined behaviour.
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().back(), c.line);
        // The searched text stops at the equals sign, so it matches both the True and the False
        // lines and the total grows by one per change.
        EXPECT_EQ(log.Count("GameModel.PlayerAttackBase  ="), lines);
    }
}

TEST_F(UnitActionsButtonsTest, HidingTheToggleKeepsItsStateAndTheFlag) {
    AddSoundHub();
    Screen s = Build();
    Step();
    s.attack->Click();
    s.toggle->SetIsOn(true);

    // Choosing defense only hides the toggle. The flag stays true, so the attack-base choice is
    // still there when attack is chosen again.
    s.defense->Click();
    EXPECT_FALSE(s.toggle->gameObject().activeSelf());
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_TRUE(GameModel::PlayerAttackBase);

    s.attack->Click();
    EXPECT_TRUE(s.toggle->gameObject().activeSelf());
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_EQ(s.caption->text, "Attack \nBase!");
    // Still the single line from SetIsOn: neither hiding nor showing the toggle may run its change
    // handler again.
    EXPECT_EQ(log.Count("GameModel.PlayerAttackBase  ="), 1);
}

TEST_F(UnitActionsButtonsTest, AFlagLeftOnByAnEarlierBattleFollowsTheNewTogglesState) {
    // Overrides the false from SetUp to imitate a flag left by a previous battle. No frame is
    // stepped after Build, so the flag has to be brought in line while the screen is built, and
    // without a log line.
    GameModel::PlayerAttackBase = true;
    Screen s = Build();
    EXPECT_FALSE(GameModel::PlayerAttackBase);
    EXPECT_EQ(s.caption->text, "Normal \nAttack!");
    EXPECT_EQ(log.Count("GameModel.PlayerAttackBase"), 0);
}

TEST_F(UnitActionsButtonsTest, WithoutTheSoundHubAPressIsSaidAndStillWorks) {
    // With no hub in the scene, the press must log the missing sound and still go on to fire the
    // attack event.
    Screen s = Build();
    Step();
    ASSERT_TRUE(s.attack->Click());
    EXPECT_TRUE(log.Contains("UnitActionsButtons: no button sound in the battle's sound hub"));
    EXPECT_EQ(attackStarts, 1);
}

TEST_F(UnitActionsButtonsTest, AScreenWithoutItsWidgetsReportsThemAndStillSetsTheTactic) {
    // A component alone, with no builder to fill its fields. The missing toggle is reported as
    // soon as it is added; the missing button and caption are reported once a frame has run.
    auto& bare = engine::GameObject::Create("Bare unit actions").AddComponent<UnitActionsButtons>();
    EXPECT_TRUE(log.Contains("UnitActionsButtons has no attack base toggle = Bare unit actions"));
    Step();
    EXPECT_TRUE(log.Contains("UnitActionsButtons has no _buttonAttack = Bare unit actions"));
    EXPECT_TRUE(log.Contains("UnitActionsButtons has no _attackBaseToggleText = Bare unit actions"));

    // The handlers are called directly because there are no buttons to click.
    bare.OnSelectAttack();
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Attack);
    EXPECT_EQ(attackStarts, 1);
    // Without a toggle there is no state to read, so no flag line may be logged.
    bare.OnToggleAttackBase();
    EXPECT_FALSE(log.Contains("GameModel.PlayerAttackBase  ="));
    bare.OnSelectDefense();
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Defend);
    EXPECT_EQ(defenseStarts, 1);
}

}  // namespace
}  // namespace game
