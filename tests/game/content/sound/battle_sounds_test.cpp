// Every event of a battle that the player should hear starts a clip: the battle scene as the
// game loads it, headless, with a backend that records which clips start.
#include "game/content/sound/battle_sounds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "game/battle/castle.h"
#include "game/battle/game_factory.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/command/game_sounds.h"
#include "game/command/character_manager.h"
#include "game/command/play_rifle_sound.h"
#include "game/command/sound_random.h"
#include "game/content/background_templates.h"
#include "game/content/content.h"
#include "game/content/sound/ambient_beds.h"
#include "game/content/effect_templates.h"
#include "game/content/ranged_templates.h"
#include "game/content/sound/sound_library.h"
#include "game/units/arrow.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Keeps the name of each started clip in order and ignores stops, updates and volume. A test can
// therefore ask what began, but not what is still playing.
class RecordingBackend final : public engine::AudioBackend {
public:
    void StartVoice(engine::VoiceId, const std::shared_ptr<const engine::AudioClip>& clip,
                    const engine::VoiceParams&, float) override {
        if (clip) started.push_back(clip->name());
    }
    void StopVoice(engine::VoiceId) override {}
    void UpdateVoice(engine::VoiceId, const engine::VoiceParams&) override {}
    void SetGlobalVolume(float) override {}

    std::vector<std::string> started;
};

// Loads the real battle scene with the recorder installed, so each test begins with a running
// battle. The list already holds the clips started while loading; tests that care only about later
// sounds call Clear first.
class BattleSoundsTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The random sound queues outlive a single test, so they are emptied to keep one test's
        // picks from affecting the next.
        SoundRandom::ClearQueues();
        auto backend = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the move, because ownership passes to the audio system
        // and the unique_ptr is empty afterwards.
        _recorder = backend.get();
        engine::AudioBackend::Install(std::move(backend));
        GameModel::LocationInfo.reset();  // six units, 600 gold
        GameModel::CurrentLocationIndex = 1;  // past the tutorial, which hides the buttons
        // These flags are static and would carry a finished battle over from an earlier test.
        Manager::gameOver = Manager::victory = false;
        engine::Resources::Clear();
        // Registration follows the Clear, which would otherwise drop the templates the scene
        // needs.
        RegisterContent();
        // An empty scene, so a load of that name brings in no content.
        engine::SceneManager::Register("Map", [](engine::Scene&) {});
        ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
        StepSeconds(1.5f);
    }
    void TearDown() override {
        // The scene is torn down while the recorder is still installed; after the next line
        // _recorder must not be used.
        SceneTest::TearDown();
        engine::AudioBackend::Install(nullptr);
    }

    // Whether a clip whose name begins with `stem` started since the last Clear.
    bool Started(const std::string& stem) const {
        return std::any_of(_recorder->started.begin(), _recorder->started.end(),
                           [&](const std::string& name) { return name.rfind(stem, 0) == 0; });
    }
    void Clear() { _recorder->started.clear(); }
    // Slots follow the roster order: 0 is the miner, 1 the soldier and 4 the archer. The result is
    // false when the click is not accepted.
    bool Buy(int rosterIndex) { return CharacterManager::Instance->troops[rosterIndex].button->Click(); }

    // Finds the first opponent piece whose victory flag equals the argument: true for a piece that
    // decides the battle, false for an ordinary one. Returns null when there is none.
    Castle* EnemyPiece(bool key) {
        for (engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag(Castle::kEnemyCastleTag))
            if (auto* castle = piece->GetComponent<Castle>(); castle && castle->_victoryOnDestroy == key)
                return castle;
        return nullptr;
    }

    RecordingBackend* _recorder = nullptr;
};

TEST_F(BattleSoundsTest, EveryEventOfAFightStartsAClip) {
    EXPECT_TRUE(Started("Bed ")) << "the scenery's ambient bed plays from the start";

    // Miners, soldiers and archers bought, then sent to the attack: the opponent's units meet
    // them on the field.
    Clear();
    ASSERT_TRUE(Buy(0));
    EXPECT_TRUE(Started("Button click"));
    ASSERT_TRUE(Buy(1));
    ASSERT_TRUE(Buy(4));
    ASSERT_TRUE(Buy(1));
    StepSeconds(1.0f);
    // Sent a second after the purchases, through the same call as the player's attack order.
    GameModel::OnPlayerSelectAttackInvoke();
    struct Heard {
        const char* stem;
        const char* what;
    };
    const std::vector<Heard> expected = {
        {"Soldier ready", "a trained unit comes out"}, {"Pickaxe", "a miner mining"},
        {"Gold delivery", "gold paid in at the gate"}, {"Attack call", "a unit charging"},
        {"Bow", "an arrow loosed"},                      {"Arrow hit", "an arrow striking home"},
        {"Splat", "a unit dying"}};
    std::vector<std::string> missing;
    // Gives the fight up to 120 simulated seconds and stops as soon as everything has been heard.
    // The recorder is not cleared in between, so a sound counts from the moment it first starts
    // and the list of missing ones can only shrink.
    for (int second = 0; second < 120; ++second) {
        StepSeconds(1.0f);
        missing.clear();
        for (const Heard& heard : expected)
            if (!Started(heard.stem)) missing.push_back(heard.what);
        // Which weapon lands first depends on how the fight goes, so any one of the three stems
        // will do.
        const bool struck = Started("Sword") || Started("Axe") || Started("Club");
        if (!struck) missing.push_back("a melee blow");
        if (missing.empty()) break;
        // True at seconds 19, 39, 59 and so on. The results are ignored, because a purchase may be
        // refused and the fight goes on regardless.
        if (second % 20 == 19) {  // keep the field busy
            Buy(1);
            Buy(4);
        }
    }
    // The list holds what was still unheard at the last check, and each entry fails separately.
    for (const std::string& what : missing) ADD_FAILURE() << "no sound for " << what;
}

TEST_F(BattleSoundsTest, CastlesTheBombAndShotsSound) {
    // An ordinary piece is used, so bringing it down does not end the battle partway through the
    // test.
    Castle* piece = EnemyPiece(false);
    ASSERT_NE(piece, nullptr);
    Clear();
    // Thirty frames of half a life take off 15 in all, spread out so that the piece sees its lives
    // drop repeatedly rather than once.
    for (int i = 0; i < 30; ++i) {
        piece->lives -= 0.5f;  // as an attacker's blows take it down
        Step();
    }
    EXPECT_TRUE(Started("Castle hit"));
    piece->lives = 0.0f;
    Step();
    Step();
    EXPECT_TRUE(Started("Castle fall"));
    EXPECT_TRUE(Started("Explosion"));

    Clear();  // the bomb goes off through the same explosion
    StepSeconds(2.0f);
    // The two seconds let late sounds of the fallen piece start and be discarded here, so the next
    // explosion heard belongs to the effect created below.
    Clear();
    GameFactory::CreateFromResource(kExplosionPath, {10.0f, 1.0f, 0.0f});
    Step();
    EXPECT_TRUE(Started("Explosion"));

    // A gun's ball leaves through its shooter's PlayRifleSound hook.
    Clear();
    engine::GameObject& gunner = engine::GameObject::Create("Gunner");
    gunner.AddComponent<PlayRifleSound>();
    engine::GameObject& ball = engine::Instantiate(BulletTemplate(), {0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
    // The owner must be set before the frame runs, since the ball reaches the hook through it.
    ball.GetComponent<Arrow>()->arrowOwner = &gunner;
    Step();
    EXPECT_TRUE(Started("Rifle"));
}

TEST_F(BattleSoundsTest, VictoryAndDefeatHaveTheirStingers) {
    Clear();
    Manager::victory = true;
    StepSeconds(2.0f);
    EXPECT_TRUE(Started("Win"));
    EXPECT_FALSE(Started("Defeat"));

    // SetUp does not run again inside a test, so the flag is reset by hand before the scene is
    // loaded a second time.
    Manager::victory = false;
    ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
    StepSeconds(1.5f);
    Clear();
    Manager::gameOver = true;  // as a surrender or the player's key piece falling sets it
    Step();
    EXPECT_TRUE(Started("Defeat"));
}

TEST_F(BattleSoundsTest, EveryButtonOfTheInterfaceClicks) {
    for (const char* name : {"Mission button", Manager::kShowHideMinimap}) {
        engine::GameObject* object = engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        // Cleared for each button, so the second cannot pass on the first one's click.
        Clear();
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
        EXPECT_TRUE(Started("Button click")) << name;
    }
}

// However many units strike at once, a group starts no more sounds than it has voices.
TEST_F(BattleSoundsTest, ACrowdStrikingAtOnceIsThinnedByTheGroupsVoices) {
    ASSERT_TRUE(GameSounds::Instance);
    Clear();
    // No frame runs between these calls, so no voice is freed by time passing. The positions
    // spread from 0 to 99.9 along x.
    for (int i = 0; i < 1000; ++i) {
        GameSounds::Instance->PlayStrikeSound(StrikeKind::Sword, {0.1f * i, 0.0f, 0.0f});
        GameSounds::Instance->PlaySplatSounds({0.1f * i, 0.0f, 0.0f});
    }
    const auto count = [&](const std::string& stem) {
        return std::count_if(_recorder->started.begin(), _recorder->started.end(),
                             [&](const std::string& name) { return name.rfind(stem, 0) == 0; });
    };
    // The lower bound matters too: thinning must not silence the group altogether.
    EXPECT_GE(count("Sword"), 1);
    EXPECT_LE(count("Sword"), 3);
    EXPECT_LE(count("Splat"), 3);
}

// Each kind of scenery has its own bed; the hell lands' fires crackle as their flames burn.
TEST_F(BattleSoundsTest, EveryZoneHasItsBedAndFiresCrackleWithTheirFlames) {
    std::vector<sound::Ambience> heard;
    for (int index = 0; index < kBackgroundTemplateCount; ++index) {
        const sound::Ambience ambience = sound::AmbienceFor(index);
        // Several backgrounds can share an ambience, so only the first of each kind is built and
        // listened to.
        if (std::find(heard.begin(), heard.end(), ambience) != heard.end()) continue;
        heard.push_back(ambience);
        Clear();
        engine::GameObject& scenery =
            engine::Instantiate(engine::Resources::Load(kBackgroundPathPrefix + std::to_string(index)));
        Step();
        EXPECT_TRUE(Started(sound::BedName(ambience))) << "background " << index;
        if (ambience == sound::Ambience::Fire) {
            EXPECT_TRUE(Started("Fire crackle")) << "background " << index;
            StepSeconds(1.0f);
            engine::Transform* flames = nullptr;
            // The bed may have a source of its own, so the fire's source is picked out by its
            // object's name.
            for (auto* object : scenery.GetComponentsInChildren<engine::AudioSource>())
                if (object->gameObject().name() == "Flames") flames = &object->transform();
            ASSERT_NE(flames, nullptr);
            // By now a full second has passed since the first frame, and the volume must have
            // arrived within 0.02 of its final value.
            EXPECT_NEAR(flames->GetComponent<engine::AudioSource>()->volume(), sound::kFireCrackleVolume, 0.02f)
                << "faded in with the flames";
        }
        // Removed before the next background is built, so only one of these sceneries exists at a
        // time.
        engine::Destroy(scenery);
        Step();
    }
    EXPECT_EQ(heard.size(), 6u) << "every kind of scenery is used by some background";
}

// Every name the scenes ask the library for exists, so none of them is silent by mistake.
TEST_F(BattleSoundsTest, NoClipOfTheSceneIsMissingAndEveryOneHasHeadroom) {
    // The log covers the whole scene load in SetUp, so a wrong clip name used there shows up here.
    EXPECT_FALSE(log.Contains("Sound library has no"));
    EXPECT_FALSE(log.Contains("GameSounds has no"));
    for (const auto& clip : sound::SoundLibrary::Shared().all()) {
        float peak = 0.0f;
        // The peak is the largest absolute sample, so negative swings count as well. The lower
        // bound below catches a clip that is practically silent.
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << clip->name();
        EXPECT_LE(peak, 0.57f) << clip->name() << " leaves too little headroom";
    }
    // A name the library lacks: one line however often it is asked for, and silence.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sound::SoundLibrary::Shared().Clip("No such sound"), nullptr);
        EXPECT_TRUE(sound::SoundLibrary::Shared().Variants("No such sound").empty());
    }
    // Clip and Variants each report a name once on their own account, so three rounds of asking
    // leave exactly two lines.
    EXPECT_EQ(log.Count("Sound library has no clip: No such sound"), 1);
    EXPECT_EQ(log.Count("Sound library has no variants of: No such sound"), 1);
}

}  // namespace
}  // namespace game
