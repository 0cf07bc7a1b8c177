// The battle camera's pan: the drag zone, following the finger, the glide and its hand-over,
// the bounds, standing game time, mouse mode, and the near-castle questions.
#include "game/command/inertia.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_bounds.h"
#include "game/battle/enemy_castle_visuals.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/battle/player_castle_visuals.h"
#include "game/command/character_manager.h"
#include "game/content/game_scene.h"
#include "kit/mobile_overlay.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Bounds at x = -100 and x = 300 on a 1000 x 500 screen; the camera starts in the middle.
class InertiaTest : public engine::testing::SceneTest {
protected:
    static constexpr float kMinX = -100.0f;
    static constexpr float kMaxX = 300.0f;
    static constexpr float kMiddle = 100.0f;

    void SetUp() override {
        SceneTest::SetUp();
        engine::Screen::width = 1000;
        engine::Screen::height = 500;
        engine::Application::isEditor = false;
        PlayerCastleVisuals::Instance.Reset();
        EnemyCastleVisuals::Instance.Reset();
    }

    void TearDown() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        SceneTest::TearDown();
    }

    void AddBounds(bool player = true, bool enemy = true) {
        if (player) {
            engine::GameObject& castle = engine::GameObject::Create("Player castle");
            engine::GameObject& bound = engine::GameObject::Create("Camera min x", &castle.transform());
            bound.transform().SetPosition({kMinX, 0.0f, 0.0f});
            castle.AddComponent<PlayerCastleVisuals>().CameraMinX = &bound.transform();
        }
        if (enemy) {
            engine::GameObject& castle = engine::GameObject::Create("Enemy castle");
            engine::GameObject& bound = engine::GameObject::Create("Camera max x", &castle.transform());
            bound.transform().SetPosition({kMaxX, 0.0f, 0.0f});
            castle.AddComponent<EnemyCastleVisuals>().CameraMaxX = &bound.transform();
        }
    }

    Inertia& MakeCamera(float x, Inertia::InputMode mode = Inertia::InputMode::Touch) {
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.transform().SetPosition({x, 14.0f, -42.0f});
        auto& inertia = camera.AddComponent<Inertia>();
        inertia.refObject = &camera.transform();
        inertia.inputMode = mode;
        Step();  // started
        return inertia;
    }

    float X(const Inertia& inertia) const { return inertia.transform().position().x; }

    // One frame of finger 0 (the mouse button follows it, as a phone reports it).
    void Finger(glm::vec2 at, glm::vec2 delta, engine::TouchPhase phase, float dt = kDt) {
        engine::Input::SetTouches({engine::Touch{0, at, delta, phase}});
        Step(dt);
    }
    // A press at `from`, then `frames` moves of `perFrame` pixels; the finger stays down.
    glm::vec2 DragFrom(glm::vec2 from, glm::vec2 perFrame, int frames, float dt = kDt) {
        Finger(from, {0, 0}, engine::TouchPhase::Began, dt);
        glm::vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += perFrame;
            Finger(at, perFrame, engine::TouchPhase::Moved, dt);
        }
        return at;
    }
    void Lift(glm::vec2 at) {
        Finger(at, {0, 0}, engine::TouchPhase::Ended);
        engine::Input::SetTouches({});
    }
};

TEST_F(InertiaTest, ADragFollowsTheFingerAtATenthOfAUnitPerPixelTheOtherWay) {
    AddBounds();
    Inertia& inertia = MakeCamera(kMiddle);
    DragFrom({500, 250}, {10, 0}, 5);
    EXPECT_TRUE(inertia.dragging);
    EXPECT_NEAR(X(inertia), kMiddle - 5.0f, 1e-3f);
    EXPECT_EQ(inertia.theTouch.deltaPosition, glm::vec2(10, 0));
}

TEST_F(InertiaTest, ADragStartsOnlyInsideTheZone) {
    AddBounds();
    struct Case { glm::vec2 press; bool drags; };
    // The left 10 % and the top 15 % are outside; both borders belong to the outside.
    for (auto [press, drags] : {Case{{500, 250}, true}, Case{{50, 250}, false}, Case{{100, 250}, false},
                                Case{{101, 250}, true}, Case{{500, 450}, false}, Case{{500, 425}, false},
                                Case{{500, 424}, true}}) {
        Inertia& inertia = MakeCamera(kMiddle);
        DragFrom(press, {0, -1}, 3);  // moves down: stays inside the zone's top border
        EXPECT_EQ(inertia.dragging, drags) << press.x << "," << press.y;
        TearDown();
        SetUp();
        AddBounds();
    }
}

TEST_F(InertiaTest, AFingerMovingOutOfTheZoneEndsTheDragAndGlidesOnWithItsSmoothedSpeed) {
    AddBounds();
    Inertia& inertia = MakeCamera(kMiddle);
    const glm::vec2 at = DragFrom({500, 250}, {-20, 0}, 15);
    const glm::vec3 smoothed = inertia.avgSpeed;
    ASSERT_LT(smoothed.x, 0.0f);
    Finger({50, 250}, {50 - at.x, 0}, engine::TouchPhase::Moved);  // into the left strip
    EXPECT_FALSE(inertia.dragging);
    EXPECT_NEAR(inertia.speed.x, smoothed.x * (1.0f - kDt), 1e-4f);  // handed on, then one decay
    const float x = X(inertia);
    StepFrames(10);
    EXPECT_GT(X(inertia), x);  // glides on towards the enemy castle
}

TEST_F(InertiaTest, ReleasingWithinAHundredOfABoundLeavesAlmostNoGlide) {
    AddBounds();
    struct Case { float startX; float minGlide; float maxGlide; };
    for (auto [startX, minGlide, maxGlide] :
         {Case{kMiddle, 5.0f, 1e9f}, Case{kMinX + 60.0f, 0.0f, 1.0f}, Case{kMaxX - 60.0f, 0.0f, 1.0f}}) {
        Inertia& inertia = MakeCamera(startX);
        const glm::vec2 at = DragFrom({500, 250}, {-5, 0}, 30);
        Lift(at);
        const float released = X(inertia);
        StepSeconds(3.0f);
        const float glide = X(inertia) - released;
        EXPECT_GE(glide, minGlide) << "from " << startX;
        EXPECT_LE(glide, maxGlide) << "from " << startX;
        TearDown();
        SetUp();
        AddBounds();
    }
}

TEST_F(InertiaTest, AGlideThatWouldReachOrPassABoundIsDroppedWhole) {
    AddBounds();
    struct Case { float startX; float speedX; bool moves; };
    // A step is speed x -0.1 after this frame's decay.
    for (auto [startX, speedX, moves] :
         {Case{kMinX + 0.5f, 10.0f, false}, Case{kMinX + 1.5f, 10.0f, true},
          Case{kMaxX - 0.5f, -10.0f, false}, Case{kMaxX - 1.5f, -10.0f, true}}) {
        Inertia& inertia = MakeCamera(startX);
        inertia.speed = {speedX, 0, 0};
        Step();
        const float decayed = speedX * (1.0f - kDt);
        EXPECT_NEAR(inertia.speed.x, decayed, 1e-4f) << "from " << startX;
        EXPECT_NEAR(X(inertia), moves ? startX - decayed * 0.1f : startX, 1e-4f) << "from " << startX;
        TearDown();
        SetUp();
        AddBounds();
    }
}

TEST_F(InertiaTest, ACameraBeyondABoundPushedFurtherOutIsPutBackOnItAndStopped) {
    AddBounds();
    struct Case { float startX; float speedX; float endX; };
    for (auto [startX, speedX, endX] : {Case{kMinX - 5.0f, 10.0f, kMinX}, Case{kMaxX + 5.0f, -10.0f, kMaxX}}) {
        Inertia& inertia = MakeCamera(startX);
        inertia.speed = {speedX, 3.0f, 0};
        inertia.avgSpeed = {speedX, 3.0f, 0};
        Step();
        EXPECT_FLOAT_EQ(X(inertia), endX);
        EXPECT_EQ(inertia.speed.x, 0.0f);
        EXPECT_EQ(inertia.avgSpeed, glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(inertia.transform().position().y, 14.0f);
        TearDown();
        SetUp();
        AddBounds();
    }
}

TEST_F(InertiaTest, WhileGameTimeStandsStillADragPansButNothingSmoothsOrSlows) {
    AddBounds();
    Inertia& inertia = MakeCamera(kMiddle);
    inertia.avgSpeed = {-4.0f, 0, 0};
    engine::Time::timeScale = 0.0f;
    const glm::vec2 at = DragFrom({500, 250}, {10, 0}, 5);
    EXPECT_NEAR(X(inertia), kMiddle - 5.0f, 1e-3f);
    EXPECT_EQ(inertia.avgSpeed, glm::vec3(-4.0f, 0, 0));
    Lift(at);
    Step();
    EXPECT_EQ(inertia.speed.x, -4.0f);  // the glide keeps its speed
    const float x = X(inertia);
    StepFrames(10);
    EXPECT_NEAR(X(inertia), x + 4.0f, 1e-3f);
    engine::Time::timeScale = 1.0f;
}

TEST_F(InertiaTest, TheNearCastleQuestions) {
    AddBounds();
    struct Case { float x; bool nearPlayer; bool nearEnemy; };
    for (auto [x, nearPlayer, nearEnemy] :
         {Case{kMinX - 5.0f, true, false}, Case{kMinX + 9.9f, true, false}, Case{kMinX + 10.0f, false, false},
          Case{kMiddle, false, false}, Case{kMaxX - 7.0f, false, false}, Case{kMaxX - 6.9f, false, true},
          Case{kMaxX + 3.0f, false, true}}) {
        Inertia& inertia = MakeCamera(kMiddle);
        inertia.transform().SetPosition({x, 14.0f, -42.0f});
        EXPECT_EQ(inertia.CameraNearPlayerCastle(), nearPlayer) << "x " << x;
        EXPECT_EQ(inertia.CameraNearEnemyCastle(), nearEnemy) << "x " << x;
        engine::Destroy(inertia.gameObject());
        Step();
    }
}

TEST_F(InertiaTest, WithoutCastlesTheQuestionsSayNoAndTheCameraStaysPut) {
    Inertia& inertia = MakeCamera(kMinX);
    EXPECT_FALSE(inertia.CameraNearPlayerCastle());
    EXPECT_FALSE(inertia.CameraNearEnemyCastle());
    EXPECT_EQ(Inertia::Instance.get(), &inertia);
    DragFrom({500, 250}, {10, 0}, 5);
    EXPECT_FLOAT_EQ(X(inertia), kMinX);
    EXPECT_EQ(log.Count("Inertia: camera bound missing, the camera stays put"), 1);
}

TEST_F(InertiaTest, MouseModeFollowsTheMouseAxisAndStopsAtBoundsWithoutSnapping) {
    AddBounds();
    Inertia& inertia = MakeCamera(kMiddle, Inertia::InputMode::Mouse);
    inertia.lerpSpeed = 2.0f;
    engine::Input::SetMousePosition({500, 250});
    engine::Input::SetMouseButton(0, true);
    Step();
    ASSERT_TRUE(inertia.dragging);
    engine::Input::SetMousePosition({520, 250});  // "Mouse X" = 20 px x 0.1 = 2
    Step();
    EXPECT_NEAR(X(inertia), kMiddle - 2.0f, 1e-4f);
    EXPECT_NEAR(inertia.avgSpeed.x, 2.0f * 5.0f * kDt, 1e-4f);

    // Released: the release frame has already ended the drag, so the smoothed speed is not
    // handed on; the last held frame's speed decays by dt x lerpSpeed instead.
    engine::Input::SetMouseButton(0, false);
    Step();
    EXPECT_FALSE(inertia.dragging);
    const float decayed = 2.0f * (1.0f - kDt * 2.0f);
    EXPECT_NEAR(inertia.speed.x, decayed, 1e-4f);
    EXPECT_NEAR(X(inertia), kMiddle - 2.0f - decayed, 1e-4f);

    // Beyond the lower bound a push further out is stopped; the camera is not put back.
    inertia.transform().SetPosition({kMinX - 5.0f, 14.0f, -42.0f});
    inertia.speed = {3.0f, 0, 0};
    Step();
    EXPECT_EQ(inertia.speed.x, 0.0f);
    EXPECT_FLOAT_EQ(X(inertia), kMinX - 5.0f);
}

TEST_F(InertiaTest, AutoModeUsesTheMouseUntilTheFirstTouchAndInTheEditor) {
    AddBounds();
    Inertia& inertia = MakeCamera(kMiddle, Inertia::InputMode::Auto);
    EXPECT_TRUE(inertia.usingMouse());
    Finger({500, 250}, {0, 0}, engine::TouchPhase::Began);
    EXPECT_FALSE(inertia.usingMouse());
    engine::Application::isEditor = true;
    EXPECT_TRUE(inertia.usingMouse());
    engine::Application::isEditor = false;
}

// The battle as the game loads it: it opens on the player's castle, a few natural swipes (a
// flick of most of the screen in a third of a second) pan over to the enemy castle and back,
// and a drag released in mid-lane glides on.
class BattleCameraTest : public InertiaTest {
protected:
    void SetUp() override {
        InertiaTest::SetUp();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        GameModel::LocationInfo.reset();
        GameModel::CurrentLocationIndex = 0;
        Manager::gameOver = Manager::victory = false;
        CharacterManager::selectionMode = false;
        kit::MobileOverlay::camEnabled = true;
        engine::Resources::Clear();
        RegisterGameScene();
        engine::SceneManager::Register("Map", [](engine::Scene&) {});
        ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
        StepSeconds(1.5f);
        ASSERT_TRUE(Inertia::Instance);
        ASSERT_TRUE(PlayerCastleVisuals::Instance && EnemyCastleVisuals::Instance);
        minX = PlayerCastleVisuals::Instance->CameraMinX->position().x;
        maxX = EnemyCastleVisuals::Instance->CameraMaxX->position().x;
    }
    void TearDown() override {
        CharacterManager::selectionMode = false;
        kit::MobileOverlay::camEnabled = true;
        InertiaTest::TearDown();
    }
    // A flick of 900 pixels in 18 frames, then a pause of half a second.
    void Swipe(float direction) {
        const glm::vec2 from{direction < 0 ? 1150.0f : 250.0f, 300.0f};
        Lift(DragFrom(from, {direction * 50.0f, 0.0f}, 18));
        StepFrames(30);
    }
    float minX = 0.0f;
    float maxX = 0.0f;
};

TEST_F(BattleCameraTest, TheBattleOpensOnThePlayersCastleWithRoomToGlideBetweenTheBounds) {
    Inertia& inertia = *Inertia::Instance;
    EXPECT_EQ(inertia.gameObject().name(), "Main Camera");
    EXPECT_FLOAT_EQ(X(inertia), minX);
    EXPECT_TRUE(inertia.CameraNearPlayerCastle());
    // The no-glide margins at both ends leave a middle stretch of well over a view's width.
    EXPECT_GT(maxX - minX, 2.0f * Inertia::kNoGlideMargin + 120.0f);
}

TEST_F(BattleCameraTest, AFewNaturalSwipesPanToTheEnemyCastleAndBack) {
    Inertia& inertia = *Inertia::Instance;
    struct Leg { float direction; bool (Inertia::*arrived)() const; };
    for (auto [direction, arrived] : {Leg{-1.0f, &Inertia::CameraNearEnemyCastle},
                                      Leg{1.0f, &Inertia::CameraNearPlayerCastle}}) {
        int swipes = 0;
        for (; swipes < 60 && !(inertia.*arrived)(); ++swipes) Swipe(direction);
        EXPECT_TRUE((inertia.*arrived)());
        EXPECT_LE(swipes, 5) << "swipes towards " << direction;
    }
    EXPECT_FALSE(log.Contains("Inertia"));
}

TEST_F(BattleCameraTest, ADragReleasedInMidLaneGlidesOn) {
    Inertia& inertia = *Inertia::Instance;
    inertia.transform().SetPosition({(minX + maxX) * 0.5f, 0.0f, 0.0f});
    const glm::vec2 at = DragFrom({900, 300}, {-30.0f, 0.0f}, 20);
    Lift(at);
    const float released = X(inertia);
    StepFrames(30);
    EXPECT_GT(X(inertia), released + 10.0f) << "the view glides on towards the enemy castle";
}

// At either bound, on a 16:9 and a 20:9 screen, every ray along the screen's side edges meets
// drawn ground or backdrop, never the end of the world: the scenery goes on past both bounds,
// and the ground reaches from below the screen to the backdrop.
TEST_F(BattleCameraTest, SceneryReachesPastTheViewAtBothBounds) {
    // The x reach of the drawn ground (walkable and beyond) and of the backdrop.
    float groundMin = 0.0f, groundMax = 0.0f, groundNearZ = 0.0f, groundFarZ = 0.0f;
    float backdropMin = 0.0f, backdropMax = 0.0f, backdropZ = 0.0f;
    for (const engine::Renderer* renderer : engine::Renderer::allRenderers()) {
        const std::string& name = renderer->gameObject().name();
        const auto box = engine::WorldBoundsOf(*renderer);
        if (!box) continue;
        if (name == "Ground" || name == "Ground beyond" || name == "Ground behind") {
            groundMin = std::min(groundMin, box->min.x);
            groundMax = std::max(groundMax, box->max.x);
            groundNearZ = std::min(groundNearZ, box->min.z);
            groundFarZ = std::max(groundFarZ, box->max.z);
        } else if (name == "Backdrop") {
            backdropMin = box->min.x;
            backdropMax = box->max.x;
            backdropZ = box->min.z;
        }
    }
    ASSERT_GT(backdropZ, 0.0f);
    Inertia& inertia = *Inertia::Instance;
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        engine::Screen::width = width;
        engine::Screen::height = height;
        for (float bound : {minX, maxX}) {
            inertia.transform().SetPosition({bound, 0.0f, 0.0f});
            for (float edge : {0.0f, static_cast<float>(width)}) {
                for (int step = 0; step <= 10; ++step) {
                    const float y = static_cast<float>(height) * static_cast<float>(step) / 10.0f;
                    const engine::Ray ray = camera->ScreenPointToRay(glm::vec3(edge, y, 0.0f));
                    // Where the ray meets the ground, unless the backdrop stands in front of it.
                    const float toGround = ray.direction.y < 0.0f ? -ray.origin.y / ray.direction.y : 1e9f;
                    const float toBackdrop = ray.direction.z > 0.0f ? (backdropZ - ray.origin.z) / ray.direction.z : 1e9f;
                    const bool backdrop = toBackdrop < toGround && ray.GetPoint(toBackdrop).y < 12.0f;
                    // Over the backdrop the ray meets nothing: the sky.
                    if (!backdrop && (toGround > 1e8f || ray.GetPoint(toGround).z > backdropZ)) continue;
                    const glm::vec3 hit = ray.GetPoint(backdrop ? toBackdrop : toGround);
                    if (!backdrop) {
                        EXPECT_LE(hit.z, groundFarZ) << "a gap between the ground and the backdrop";
                        EXPECT_GE(hit.z, groundNearZ) << "the ground's near edge in view";
                    }
                    const float x = hit.x;
                    EXPECT_GT(x, backdrop ? backdropMin : groundMin) << width << "x" << height << " at " << bound;
                    EXPECT_LT(x, backdrop ? backdropMax : groundMax) << width << "x" << height << " at " << bound;
                }
            }
        }
    }
}

// Box selection drags over the field: while selection mode is on, the overlay's camera control
// is off and the camera holds; switched off again, the same drag pans.
TEST_F(BattleCameraTest, SelectionModeHoldsTheCamera) {
    Inertia& inertia = *Inertia::Instance;
    ASSERT_TRUE(kit::MobileOverlay::Find());
    const float start = X(inertia);
    ASSERT_TRUE(CharacterManager::Instance);
    CharacterManager::Instance->selectCharacters();
    ASSERT_FALSE(kit::MobileOverlay::camEnabled);
    Lift(DragFrom({1100, 300}, {-30.0f, -5.0f}, 20));
    StepFrames(30);
    EXPECT_FLOAT_EQ(X(inertia), start);

    CharacterManager::Instance->selectCharacters();
    Lift(DragFrom({1100, 300}, {-30.0f, 0.0f}, 20));
    EXPECT_GT(X(inertia), start + 50.0f);
}

}  // namespace
}  // namespace game
