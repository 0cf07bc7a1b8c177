// The renderers on a real OpenGL ES 3.0 context: skipped where no window can be opened
// (run them under Xvfb, as tests/e2e/window_screenshot.sh does).
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "app/window/leak_check.h"
#include "app/window/tests/gl_scene_test.h"
#include "app/window/minimap.h"
#include "app/window/screenshot.h"
#include "app/window/surface_lighting.h"
#include "app/window/texture_cache.h"
#include "app/window/ui_renderer.h"
#include "app/window/world_renderer.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/ui_builder.h"

namespace app::window {
namespace {

// A quarter of the 1280 x 720 canvas each way, so four canvas units make one pixel. The pixel
// positions and sizes expected below depend on this ratio.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Each test builds a scene with the helpers, calls DrawFrame, and then reads pixels back. A change
// to the scene shows in PixelAt only after another DrawFrame.
class RendererTest : public testing::GlSceneTest {
protected:
    RendererTest() : GlSceneTest(kWidth, kHeight) {}

    engine::Camera& AddCamera(glm::vec3 position, glm::vec3 target) {
        engine::GameObject& object = scene().CreateGameObject("Main Camera");
        object.SetTag("MainCamera");
        object.transform().localPosition = position;
        // The position has to be set first, since the direction to the target depends on where the
        // camera stands.
        object.transform().LookAt(target);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        // Black leaves every colour channel at zero where nothing is drawn, so a bright pixel
        // comes from something in the scene. Tests that need another background change it on the
        // returned camera.
        camera.backgroundColor = engine::Color::black;
        return camera;
    }
    // With a parent, the position is relative to that parent; without one it is a place in the
    // world.
    engine::GameObject& AddShape(engine::MeshKind kind, glm::vec3 position, engine::Color color,
                                 engine::Transform* parent = nullptr) {
        engine::GameObject& object = scene().CreateGameObject("Shape", parent);
        object.transform().localPosition = position;
        object.AddComponent<engine::MeshRenderer>(kind, engine::Material::Create("Paint", color));
        return object;
    }
    // Advances the world renderer by one fixed step, draws the world and the widgets, and returns
    // the draw calls of both together.
    int DrawFrame() {
        LeakCheckPause pause;  // the driver compiles what it needs on first use and keeps it
        world->Update(kDt);
        const int calls = world->Draw(kWidth, kHeight) + ui->Draw(kWidth, kHeight);
        // Waits until the GL commands are complete, so their work falls within the lifetime of the
        // pause above.
        glFinish();
        return calls;
    }
    // The pixel at (x, y) from the top-left of what was drawn.
    glm::ivec3 PixelAt(int x, int y) {
        // Reads back the whole frame for a single pixel. That is fine for a few probes, but a scan
        // over many pixels should call ReadFramebuffer once, as the text test does.
        const auto pixels = ReadFramebuffer(kWidth, kHeight);
        // Four bytes per pixel, row after row: (2, 2) starts at byte (2 * 320 + 2) * 4 = 2568. The
        // coordinates are not checked, so they must lie inside the frame.
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

};

// The 300 units have five parts each, which makes 1500 shapes besides the ground, 30 dust
// emitters, 20 panels and 20 labels. The limit of 60 calls can only be met if many shapes share a
// call.
TEST_F(RendererTest, ThreeHundredUnitsTakeFewDrawCalls) {
    AddCamera({0.0f, 30.0f, -60.0f}, {0.0f, 0.0f, 0.0f});
    engine::GameObject& sun = scene().CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();
    AddShape(engine::MeshKind::Plane, {0, 0, 0}, {0.3f, 0.6f, 0.3f}).transform().localScale = {10, 1, 10};

    // Units of eight kinds on two sides: every part in its own colour, some half see-through.
    for (int i = 0; i < 300; ++i) {
        // Eight hues, combined with the two blue values on the next line, give 16 body colours, so
        // drawing together only what has the same colour is put to the test.
        const float hue = static_cast<float>(i % 8) / 8.0f;
        const engine::Color body{hue, 1.0f - hue, i < 150 ? 1.0f : 0.2f, 1.0f};
        engine::GameObject& unit = scene().CreateGameObject("Unit " + std::to_string(i));
        // Thirty columns by ten rows, three units apart: x runs from -45 to 42 and z from -15 to
        // 12.
        unit.transform().localPosition = {static_cast<float>(i % 30) * 3.0f - 45.0f, 1.0f,
                                          static_cast<float>(i / 30) * 3.0f - 15.0f};
        AddShape(engine::MeshKind::Capsule, {0, 0, 0}, body, &unit.transform());
        AddShape(engine::MeshKind::Sphere, {0, 1.3f, 0}, body * 0.8f, &unit.transform());
        AddShape(engine::MeshKind::Box, {0.6f, 0, 0}, {0.5f, 0.5f, 0.5f, 1.0f}, &unit.transform());
        AddShape(engine::MeshKind::Cylinder, {-0.6f, 0, 0}, {0.4f, 0.3f, hue, 1.0f}, &unit.transform());
        // Every fifth unit has a half transparent cone, which mixes 60 see-through parts in among
        // the solid ones.
        AddShape(engine::MeshKind::Cone, {0, 2.0f, 0}, {hue, hue, 0.0f, i % 5 == 0 ? 0.5f : 1.0f},
                 &unit.transform());
        if (i % 10 == 0) {
            auto& dust = scene().CreateGameObject("Dust", &unit.transform()).AddComponent<engine::ParticleSystem>();
            dust.emission.rateOverTime = 30.0f;
        }
    }
    engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
    for (int i = 0; i < 20; ++i) {
        engine::ui::CreatePanel(canvas, "Panel", engine::ui::At({0.05f * i, 0.1f}, {40, 40}),
                                {0.1f * (i % 10), 0.2f, 0.3f, 0.8f});
        // Each label mixes Chinese characters, digits and Latin letters, so one text needs glyphs
        // of several kinds.
        engine::ui::CreateText(canvas, "Label", "单位 " + std::to_string(i) + " unit",
                               engine::ui::At({0.05f * i, 0.9f}, {60, 30}), 14);
    }
    StepFrames(10);

    const int calls = DrawFrame();
    RecordProperty("drawCalls", calls);
    // Without this lower bound, a frame that drew nothing at all would meet the limit below.
    EXPECT_GT(calls, 0);
    EXPECT_LE(calls, 60);
}

TEST_F(RendererTest, LitBoxShowsItsColourAndTheBackgroundAroundIt) {
    auto& camera = AddCamera({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
    camera.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    engine::RenderSettings::ambientLight = engine::Color::white;  // full ambient: the colour as it is
    AddShape(engine::MeshKind::Box, {0, 0, 0}, engine::Color::red);
    DrawFrame();
    // The box faces the camera in the middle of the view, while the corner pixel further down lies
    // well outside it and shows the background.
    const glm::ivec3 centre = PixelAt(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    const glm::ivec3 corner = PixelAt(2, 2);
    EXPECT_GT(corner.b, 200);
    EXPECT_LT(corner.r, 30);
}

TEST_F(RendererTest, FogHidesFarShapesInItsColour) {
    AddCamera({0.0f, 0.0f, -200.0f}, {0.0f, 0.0f, 0.0f});
    engine::RenderSettings::ambientLight = engine::Color::white;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogStartDistance = 0.0f;
    engine::RenderSettings::fogEndDistance = 100.0f;
    engine::RenderSettings::fogColor = engine::Color::green;
    // The front face is 199.5 units from the camera, almost twice the distance at which linear fog
    // is complete. None of the red should remain, and since the background is black, green in the
    // centre shows that the box was drawn.
    AddShape(engine::MeshKind::Box, {0, 0, 0}, engine::Color::red).transform().localScale = {50, 50, 1};
    DrawFrame();
    const glm::ivec3 centre = PixelAt(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.g, 240);
    EXPECT_LT(centre.r, 15);
}

TEST_F(RendererTest, SkyboxCamerasDrawAGradient) {
    auto& camera = AddCamera({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
    camera.clearFlags = engine::CameraClearFlags::Skybox;
    engine::RenderSettings::skybox = engine::Material::Create("Sky", {0.1f, 0.3f, 0.9f, 1.0f});
    DrawFrame();
    // The camera looks level along z, so the top row looks up into the sky and the bottom row
    // looks below the horizon.
    const glm::ivec3 top = PixelAt(kWidth / 2, 1);
    const glm::ivec3 bottom = PixelAt(kWidth / 2, kHeight - 2);
    EXPECT_GT(top.b, top.r);
    EXPECT_NE(top, bottom);  // the horizon and the ground differ from the zenith
}

TEST_F(RendererTest, FilledImageShowsOnlyItsFilledPart) {
    AddCamera({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
    engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
    engine::Image& bar = engine::ui::CreateImage(canvas, "Bar", engine::ui::Stretch(), engine::Color::white);
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetFillAmount(0.5f);
    DrawFrame();
    // The two probes, x 80 and x 240, lie on either side of the fill's edge at x 160. Checking
    // both also proves that the filling starts from the left.
    EXPECT_GT(PixelAt(kWidth / 4, kHeight / 2).r, 240);
    EXPECT_LT(PixelAt(kWidth * 3 / 4, kHeight / 2).r, 15);
}

TEST_F(RendererTest, WidgetsTintTheirGraphicsAndOutlinesDrawAroundThem) {
    AddCamera({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
    engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
    // Left: a white picture that a widget out of use dims to its disabled colour, whichever
    // object the widget sits on; a second widget naming it later tints it instead.
    engine::Image& dimmed = engine::ui::CreateImage(canvas, "Dimmed", engine::ui::At({0.25f, 0.5f}, {400, 400}));
    auto& button = dimmed.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &dimmed;
    button.interactable = false;
    engine::Image& reddened = engine::ui::CreateImage(canvas, "Reddened", engine::ui::At({0.25f, 0.15f}, {200, 100}));
    auto& first = dimmed.gameObject().AddComponent<engine::Button>();  // met first: overruled
    first.targetGraphic = &reddened;
    // This widget is out of use as well, so if it won over the second one the picture would turn
    // grey instead of red.
    first.interactable = false;
    auto& second = reddened.gameObject().AddComponent<engine::Button>();
    second.targetGraphic = &reddened;
    second.colors.normalColor = {1.0f, 0.0f, 0.0f, 1.0f};
    // Right: a white picture with a wide green outline pushed out diagonally around it.
    engine::Image& outlined = engine::ui::CreateImage(canvas, "Outlined", engine::ui::At({0.75f, 0.5f}, {200, 200}));
    auto& outline = outlined.gameObject().AddComponent<engine::Outline>();
    outline.effectColor = {0.0f, 1.0f, 0.0f, 1.0f};
    outline.effectDistance = {40.0f, 40.0f};
    DrawFrame();

    const glm::ivec3 grey = PixelAt(kWidth / 4, kHeight / 2);
    // The product is about 100, far below the 255 of an untinted white picture. Equal red and
    // green then show that it was dimmed without being coloured.
    EXPECT_NEAR(grey.r, 0.784f * 0.502f * 255.0f, 6.0f) << "disabled tint";
    EXPECT_EQ(grey.r, grey.g);
    // Canvas anchors count upwards from the bottom and pixels downwards from the top, so the
    // anchor at 0.15 is found 85 percent of the way down, at row 153.
    const glm::ivec3 red = PixelAt(kWidth / 4, kHeight * 85 / 100);
    EXPECT_GT(red.r, 240) << "the widget met last tints the graphic";
    EXPECT_LT(red.g, 15);
    const glm::ivec3 middle = PixelAt(kWidth * 3 / 4, kHeight / 2);
    EXPECT_GT(middle.g, 240);
    // The outline has no red in it, so high red here means that the white picture was drawn on
    // top.
    EXPECT_GT(middle.r, 240) << "the graphic lies over its outline";
    // 200 canvas units wide at a quarter scale: 25 pixels from the centre to the edge, the
    // outline 10 pixels beyond in x and y.
    const glm::ivec3 corner = PixelAt(kWidth * 3 / 4 + 30, kHeight / 2 + 30);
    // 30 pixels out lies between the picture's edge at 25 and the outline's end at 35; the last
    // probe, at 45, is past both. White is just as green as the outline, which is why red must be
    // low as well.
    EXPECT_GT(corner.g, 240);
    EXPECT_LT(corner.r, 15) << "outline colour beside the graphic";
    EXPECT_LT(PixelAt(kWidth * 3 / 4 + 45, kHeight / 2).g, 15) << "nothing beyond the outline";
}

TEST_F(RendererTest, MinimapDrawsTheBattlefieldInThePanelsBatch) {
    AddCamera({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
    // These objects carry only a tag and a position, with no mesh to draw, so changes in the
    // picture or in the number of calls come from the minimap.
    auto tagged = [&](const char* tag, float x) {
        engine::GameObject& object = scene().CreateGameObject(tag);
        object.SetTag(tag);
        object.transform().localPosition = {x, 0.0f, 0.0f};
    };
    tagged(Minimap::kPlayerCastleTag, -100.0f);
    tagged(Minimap::kEnemyCastleTag, 100.0f);
    engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
    engine::GameObject& panel =
        engine::ui::CreatePanel(canvas, Minimap::kPanelName, engine::ui::Stretch(), engine::Color::black).gameObject();
    // The castles are already in the scene when this count is taken, so the later comparison
    // measures only what the added units cost.
    const int panelOnly = DrawFrame();

    // A crowd on each side: the player's at x -50, the opponent's at x 50.
    for (int i = 0; i < 500; ++i) {
        tagged(Minimap::kPlayerUnitTag, -50.0f);
        tagged(Minimap::kEnemyUnitTag, 50.0f);
    }
    // A thousand more objects must not add a single draw call.
    EXPECT_EQ(DrawFrame(), panelOnly);
    // x -50 and 50 of a field from -108 to 108 (castles and margin), at mid height.
    const int playerX = static_cast<int>(kWidth * (58.0f / 216.0f));
    // The player's crowd is 58 units into a field of 216, which gives pixel 85 of 320. The field
    // is symmetric about zero, so the opponent's crowd is mirrored at pixel 235.
    const int enemyX = kWidth - playerX;
    const glm::ivec3 player = PixelAt(playerX, kHeight / 2);
    const glm::ivec3 enemy = PixelAt(enemyX, kHeight / 2);
    EXPECT_GT(player.b, 150);
    // Comparing the channels tells the sides apart by their leading colour, without tying the test
    // to exact shades.
    EXPECT_LT(player.r, player.b);
    EXPECT_GT(enemy.r, 150);
    EXPECT_LT(enemy.b, enemy.r);
    EXPECT_LT(PixelAt(kWidth / 2, kHeight / 2).r + PixelAt(kWidth / 2, kHeight / 2).b, 20);  // the panel

    panel.SetActive(false);  // hidden: neither panel nor dots
    DrawFrame();
    EXPECT_LT(PixelAt(playerX, kHeight / 2).b, 20);
}

TEST_F(RendererTest, ChineseAndEnglishTextsAreDrawn) {
    AddCamera({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
    engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
    engine::ui::CreateText(canvas, "Chinese", "胜利", engine::ui::At({0.25f, 0.5f}, {120, 120}), 80,
                           engine::TextAnchor::MiddleCenter, engine::Color::white);
    engine::ui::CreateText(canvas, "English", "Victory", engine::ui::At({0.75f, 0.5f}, {400, 120}), 80,
                           engine::TextAnchor::MiddleCenter, engine::Color::white);
    DrawFrame();
    // The canvas scales 1280 x 720 down to the 320 x 180 screen: each text covers part of its half.
    const auto pixels = ReadFramebuffer(kWidth, kHeight);
    // Counts bright pixels in the left half, where the Chinese text is, and in the right half,
    // where the English one is, so that one text cannot make up for the other. The texts are
    // white, so the red channel is enough to find them.
    int lit[2] = {0, 0};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4] > 128)
                ++lit[x < kWidth / 2 ? 0 : 1];
    EXPECT_GT(lit[0], 30);
    EXPECT_GT(lit[1], 30);
    // The picture is saved only when the variable is set. The outcome of the writing is not looked
    // at, so a folder that cannot be written to does not fail the test.
    if (const char* dir = std::getenv("STONEFRONT_TEST_SHOT_DIR"))
        WritePng(std::string(dir) + "/texts.png", kWidth, kHeight, pixels);
}

// The shader lights and fogs a surface exactly as ShadeSurface says: faces turned towards
// and away from the sun, up and sideways, under the sun, the ambient and each kind of fog.
TEST_F(RendererTest, TheShaderShadesAsShadeSurfaceComputes) {
    const glm::vec3 eye{0.0f, 0.0f, -12.0f};
    AddCamera(eye, {0.0f, 0.0f, 0.0f});
    engine::GameObject& sun = scene().CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>();
    light.color = {1.0f, 0.9f, 0.8f, 1.0f};
    light.intensity = 0.9f;
    engine::RenderSettings::ambientLight = {0.4f, 0.45f, 0.5f, 1.0f};
    const engine::Color paint{0.0f, 0.447f, 0.698f, 1.0f};
    engine::GameObject& panel = AddShape(engine::MeshKind::Box, {0, 0, 0}, paint);
    // The unit box becomes a thin slab, 8 by 8 and 0.2 thick, large enough for its front face to
    // cover the middle of the screen at each tilt used here.
    panel.transform().localScale = {8.0f, 8.0f, 0.2f};
    // The fog number picks the case: 0 is none, 1 linear, 2 exponential and 3 exponential squared.
    struct Case { glm::vec3 tilt; int fog; };
    for (const Case c : {Case{{0, 0, 0}, 0}, Case{{-40, 0, 0}, 0}, Case{{30, 50, 0}, 0},
                         Case{{0, -60, 0}, 1}, Case{{-20, 20, 0}, 2}, Case{{10, -30, 0}, 3}}) {
        panel.transform().SetEulerAngles(c.tilt);
        engine::RenderSettings::fog = c.fog != 0;
        // With number 0 the last branch is taken, but the mode does not matter then because fog is
        // switched off.
        engine::RenderSettings::fogMode = c.fog == 1   ? engine::FogMode::Linear
                                          : c.fog == 2 ? engine::FogMode::Exponential
                                                       : engine::FogMode::ExponentialSquared;
        engine::RenderSettings::fogStartDistance = 2.0f;
        engine::RenderSettings::fogEndDistance = 40.0f;
        engine::RenderSettings::fogDensity = 0.05f;
        engine::RenderSettings::fogColor = {0.8f, 0.7f, 0.6f, 1.0f};
        DrawFrame();
        // The face towards the camera at the middle of the screen.
        const glm::vec3 normal = glm::normalize(panel.transform().rotation() * glm::vec3(0, 0, -1));
        // The centre of the front face: half the slab's thickness of 0.2, measured from the origin
        // along the normal.
        const glm::vec3 surface = normal * 0.1f;
        // Depth is measured along the camera's viewing direction, not along the line to the point.
        // Untilted, the face is at z -0.1 and the eye at -12, which gives 11.9.
        const float depth = glm::dot(surface - eye, glm::vec3(0, 0, 1));
        // The lighting is gathered anew for every case because the fog settings have just changed.
        // ShadeSurface works from 0 to 1, so its result is scaled to the range of the pixels.
        const glm::vec3 expected = ShadeSurface(SceneSurfaceLighting(), {paint.r, paint.g, paint.b}, normal,
                                                glm::normalize(eye - surface), depth) * 255.0f;
        const glm::ivec3 drawn = PixelAt(kWidth / 2, kHeight / 2);
        // Three steps out of 255 leave room for rounding to whole pixel values and for small
        // differences in precision between the GPU and the CPU.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(drawn[channel], expected[channel], 3.0f)
                << "channel " << channel << " tilt " << c.tilt.x << "," << c.tilt.y << " fog " << c.fog;
    }
}

}  // namespace
}  // namespace app::window
