// Unit portraits on a real OpenGL ES 3.0 context (skipped where no window can be opened; run
// under Xvfb): each roster kind's figure drawn alone into its picture, kinds that name no
// figure left to their plain colour, and the interface drawing a portrait in place of the
// picture's colour. STONEFRONT_PORTRAITS_OUT=DIR also writes the portraits there as PNGs.
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "app/window/leak_check.h"
#include "app/window/tests/gl_scene_test.h"
#include "app/window/screenshot.h"
#include "app/window/texture_cache.h"
#include "app/window/ui_renderer.h"
#include "app/window/unit_portraits.h"
#include "app/window/world_renderer.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "game/content/player_roster.h"

namespace app::window {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class UnitPortraitsTest : public testing::GlSceneTest {
protected:
    UnitPortraitsTest() : GlSceneTest(kWidth, kHeight) {}

    void SetUp() override {
        GlSceneTest::SetUp();
        if (Ready()) portraits = std::make_unique<UnitPortraits>(116);
    }
    void TearDown() override {
        {
            LeakCheckPause pause;
            portraits.reset();  // its pictures' GL objects go before the context
        }
        GlSceneTest::TearDown();
    }

    // A battlefield of sorts: a sun, a main camera and a big red box in front of it, which
    // must never show in a portrait.
    void BuildField() {
        engine::GameObject& sun = scene().CreateGameObject("Sun");
        sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun.AddComponent<engine::Light>();
        engine::GameObject& eye = scene().CreateGameObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().localPosition = {0.0f, 2.0f, -10.0f};
        eye.transform().LookAt(glm::vec3(0.0f));
        eye.AddComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::SolidColor;
        engine::GameObject& box = scene().CreateGameObject("Red box");
        box.transform().localScale = glm::vec3(200.0f);
        box.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                               engine::Material::Create("Red", engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    }

    std::unique_ptr<UnitPortraits> portraits;
};

TEST_F(UnitPortraitsTest, EachRosterKindShowsItsFigureAndNothingElse) {
    BuildField();
    const char* out = std::getenv("STONEFRONT_PORTRAITS_OUT");
    for (game::UnitTypes kind : game::kPlayerRosterKinds) {
        const std::string key = game::kUnitPortraitKeyPrefix + std::string(game::UnitTypeName(kind));
        SCOPED_TRACE(key);
        EXPECT_EQ(portraits->Find(key), nullptr);  // asked for: drawn before the next frame
        {
            LeakCheckPause pause;
            portraits->DrawRequested(*world);
        }
        const auto portrait = portraits->Find(key);
        ASSERT_NE(portrait, nullptr);
        const int w = portrait->width(), h = portrait->height();
        ASSERT_EQ(w, 100);  // the button's shape
        ASSERT_EQ(h, 116);
        if (out) WritePng(std::string(out) + "/" + std::string(game::UnitTypeName(kind)) + ".png", w, h, portrait->pixels());

        // The backdrop is a smooth vertical gradient: the figure is what differs from the
        // pixel at the same height on the picture's left edge.
        const auto& p = portrait->pixels();
        int figure = 0, red = 0;
        std::set<int> colours;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>((y * w + x) * 4), edge = static_cast<std::size_t>(y * w * 4);
                const int difference = std::abs(p[i] - p[edge]) + std::abs(p[i + 1] - p[edge + 1]) + std::abs(p[i + 2] - p[edge + 2]);
                figure += difference > 24;
                red += p[i] > 200 && p[i + 1] < 40 && p[i + 2] < 40;
                colours.insert(p[i] << 16 | p[i + 1] << 8 | p[i + 2]);
            }
        EXPECT_GT(figure, w * h / 20) << "the figure covers too little of its picture";
        EXPECT_LT(figure, w * h * 3 / 5) << "the figure is not framed alone";
        EXPECT_GT(colours.size(), 40u) << "a flat picture";
        EXPECT_EQ(red, 0) << "the battlefield shows through";
    }
    // The screen's size is the window's again, and the studio is cleared away.
    EXPECT_EQ(engine::Screen::width, kWidth);
    EXPECT_EQ(engine::Screen::height, kHeight);
    EXPECT_EQ(engine::Camera::allCameras().size(), 1u);
}

TEST_F(UnitPortraitsTest, KeysThatNameNoFigureStayPlainWithOneLogLine) {
    for (const char* key : {"Portraits/Dragon",   // no such kind
                            "Portraits/",         // no kind at all
                            "Icons/GoldMiner"}) { // not a portrait's key
        SCOPED_TRACE(key);
        log.Clear();
        EXPECT_EQ(portraits->Find(key), nullptr);
        portraits->DrawRequested(*world);
        EXPECT_EQ(portraits->Find(key), nullptr);
        portraits->DrawRequested(*world);  // not asked again: no second line
        EXPECT_EQ(log.Count("Unit portraits:"), 1);
    }
}

TEST_F(UnitPortraitsTest, InterfaceDrawsTheNamedPictureInPlaceOfTheSpriteColour) {
    auto portrait = std::make_shared<engine::Texture2D>(2, 2);
    for (std::size_t i = 0; i < portrait->pixels().size(); i += 4) {
        portrait->pixels()[i] = 250;       // red
        portrait->pixels()[i + 3] = 255;
    }
    engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
    auto& image = engine::ui::CreateImage(canvas, "Face", engine::ui::Stretch());
    image.sprite = engine::Sprite::Create("GoldMiner", {128.0f, 128.0f}, engine::Color{0.0f, 0.0f, 1.0f, 1.0f});
    image.sprite->textureKey = "Portraits/GoldMiner";

    const struct {
        bool known;
        glm::ivec3 expected;
    } cases[] = {{true, {250, 0, 0}}, {false, {0, 0, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.known);
        ui->namedTexture = [&](const std::string& key) -> std::shared_ptr<const engine::Texture2D> {
            return c.known && key == "Portraits/GoldMiner" ? portrait : nullptr;
        };
        LeakCheckPause pause;
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui->Draw(kWidth, kHeight);
        glFinish();
        const auto pixels = ReadFramebuffer(kWidth, kHeight);
        const std::size_t middle = (static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
        EXPECT_NEAR(pixels[middle], c.expected.r, 3);
        EXPECT_NEAR(pixels[middle + 1], c.expected.g, 3);
        EXPECT_NEAR(pixels[middle + 2], c.expected.b, 3);
    }
}

}  // namespace
}  // namespace app::window
