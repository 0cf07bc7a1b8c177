// The two sides stay apart on screen in every scenery: the team colours, lit and fogged as the
// world shader does it (ShadeSurface) with each background's own light and fog and the battle
// camera's view, differ by CIEDE2000 >= 30, and by >= 20 for viewers with deuteranopia or
// protanopia (Machado, Oliveira and Fernandes 2009, full severity).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <gtest/gtest.h>

#include "app/window/surface_lighting.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/content/background_templates.h"
#include "game/content/game_scene.h"
#include "game/content/team_colors.h"
#include "support/scene_test.h"

namespace app::window {
namespace {

glm::vec3 ToLinear(glm::vec3 srgb) {
    auto f = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return {f(srgb.r), f(srgb.g), f(srgb.b)};
}
glm::vec3 ToSrgb(glm::vec3 linear) {
    auto f = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    };
    return {f(linear.r), f(linear.g), f(linear.b)};
}

// CIELAB (D65) of a screen colour.
glm::dvec3 Lab(glm::vec3 srgb) {
    const glm::vec3 l = ToLinear(srgb);
    const double x = (0.4124564 * l.r + 0.3575761 * l.g + 0.1804375 * l.b) / 0.95047;
    const double y = 0.2126729 * l.r + 0.7151522 * l.g + 0.0721750 * l.b;
    const double z = (0.0193339 * l.r + 0.1191920 * l.g + 0.9503041 * l.b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal 2005), kL = kC = kH = 1.
double DeltaE2000(glm::dvec3 lab1, glm::dvec3 lab2) {
    constexpr double pi = std::numbers::pi;
    auto deg = [](double r) { return r * 180.0 / pi; };
    auto rad = [](double d) { return d * pi / 180.0; };
    const double c1 = std::hypot(lab1.y, lab1.z), c2 = std::hypot(lab2.y, lab2.z);
    const double cMean = (c1 + c2) / 2.0;
    const double c7 = std::pow(cMean, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * lab1.y, a2 = (1.0 + g) * lab2.y;
    const double cp1 = std::hypot(a1, lab1.z), cp2 = std::hypot(a2, lab2.z);
    auto hue = [&](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double hp1 = hue(lab1.z, a1), hp2 = hue(lab2.z, a2);
    const double dL = lab2.x - lab1.x;
    const double dC = cp2 - cp1;
    double dh = 0.0;
    if (cp1 * cp2 != 0.0) {
        dh = hp2 - hp1;
        if (dh > 180.0) dh -= 360.0;
        else if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2.0));
    const double lMean = (lab1.x + lab2.x) / 2.0;
    const double cpMean = (cp1 + cp2) / 2.0;
    double hMean = hp1 + hp2;
    if (cp1 * cp2 != 0.0) {
        if (std::abs(hp1 - hp2) <= 180.0) hMean /= 2.0;
        else hMean = hMean < 360.0 ? (hMean + 360.0) / 2.0 : (hMean - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hMean - 30.0)) + 0.24 * std::cos(rad(2.0 * hMean)) +
                     0.32 * std::cos(rad(3.0 * hMean + 6.0)) - 0.20 * std::cos(rad(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cp7 = std::pow(cpMean, 7.0);
    const double rc = 2.0 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
    return std::sqrt((dL / sl) * (dL / sl) + (dC / sc) * (dC / sc) + (dH / sh) * (dH / sh) +
                     rt * (dC / sc) * (dH / sh));
}

// What a viewer with the deficiency sees, in linear RGB (rows as published, applied to columns).
enum class Vision { Normal, Deuteranopia, Protanopia };
glm::vec3 Seen(glm::vec3 srgb, Vision vision) {
    if (vision == Vision::Normal) return srgb;
    const glm::mat3 deuteranopia = glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f,
                                                            0.280085f, 0.672501f, 0.047413f,
                                                            -0.011820f, 0.042940f, 0.968881f));
    const glm::mat3 protanopia = glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f,
                                                          0.114503f, 0.786281f, 0.099216f,
                                                          -0.003882f, -0.048116f, 1.051998f));
    return ToSrgb((vision == Vision::Deuteranopia ? deuteranopia : protanopia) * ToLinear(srgb));
}

double Distance(glm::vec3 a, glm::vec3 b, Vision vision) {
    return DeltaE2000(Lab(Seen(a, vision)), Lab(Seen(b, vision)));
}

TEST(ColourDifference, MatchesSharmasPublishedPairs) {
    struct Case { glm::dvec3 a, b; double expected; };
    for (const Case c : {Case{{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
                         Case{{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
                         Case{{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
                         Case{{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                         Case{{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373}})
        EXPECT_NEAR(DeltaE2000(c.a, c.b), c.expected, 1e-3);
    // White under either deficiency stays white; pure red and green collapse under protanopia.
    EXPECT_LT(Distance({1, 1, 1}, {1, 1, 1}, Vision::Protanopia), 0.5);
    EXPECT_LT(Distance({0.8f, 0.6f, 0.0f}, {0.6f, 0.66f, 0.0f}, Vision::Protanopia),
              Distance({0.8f, 0.6f, 0.0f}, {0.6f, 0.66f, 0.0f}, Vision::Normal));
}

class TeamColourTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        game::GameModel::LocationInfo.reset();
        game::GameModel::CurrentLocationIndex = 1;   // no tutorial
        game::Manager::gameOver = game::Manager::victory = false;
        engine::Resources::Clear();
        game::RegisterGameScene();
        engine::SceneManager::Register("Map", [](engine::Scene&) {});
        ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
        StepSeconds(0.5f);
    }
};

TEST_F(TeamColourTest, TheSidesStayApartInEveryScenerysLightAndFogAndForColourBlindViewers) {
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 forward = glm::normalize(camera->transform().forward());
    // How far the camera looks to the lane (figures stand about a metre up), but no farther
    // than the battle view is made for: a 1.8-unit soldier 64 px tall on a 720 px screen.
    // Farther than that no side can be read anyway; the figures at the back of the lane are
    // checked too (1.6 times as far).
    const float soldierView = 1.8f * 720.0f / 64.0f /
                              (2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
    const float toLane =
        std::min(forward.y < -1e-3f ? (1.0f - eye.y) / forward.y : soldierView, soldierView);
    ASSERT_GT(toLane, 0.0f);
    // Flags and banners hang flat across the lane, facing the camera; the roofs and the
    // units' turned parts face up, away, and to either side.
    const float towardsCamera = forward.z > 0.0f ? -1.0f : 1.0f;
    const glm::vec3 normals[] = {{0, 0, towardsCamera},
                                 glm::normalize(glm::vec3(0, 1, towardsCamera)),
                                 glm::normalize(glm::vec3(1, 0, towardsCamera)),
                                 glm::normalize(glm::vec3(-1, 0, towardsCamera))};
    const engine::Color p = game::content::kPlayerTeamColor, o = game::content::kOpponentTeamColor;
    const glm::vec3 player{p.r, p.g, p.b}, opponent{o.r, o.g, o.b};

    struct Worst { double distance = 1e9; std::string where; };
    Worst worst[3];
    for (int index = 0; index < game::kBackgroundTemplateCount; ++index) {
        engine::GameObject& scenery = engine::Instantiate(
            engine::Resources::Load(game::kBackgroundPathPrefix + std::to_string(index)));
        Step();   // its light settings apply when it starts
        const SurfaceLighting light = SceneSurfaceLighting();
        for (const glm::vec3& normal : normals) {
            for (const float depth : {toLane, toLane * 1.6f}) {
                const glm::vec3 ray = glm::normalize(forward);
                const glm::vec3 toEye = -ray;
                const glm::vec3 a = ShadeSurface(light, player, normal, toEye, depth);
                const glm::vec3 b = ShadeSurface(light, opponent, normal, toEye, depth);
                for (const Vision vision : {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia}) {
                    const double d = Distance(a, b, vision);
                    Worst& w = worst[static_cast<int>(vision)];
                    if (d < w.distance) {
                        std::ostringstream where;
                        where << "background " << index << ", normal (" << normal.x << ", " << normal.y << ", "
                              << normal.z << "), depth " << depth;
                        w = {d, where.str()};
                    }
                }
            }
        }
        engine::Destroy(scenery);
        Step();
    }
    RecordProperty("worstNormal", std::to_string(worst[0].distance));
    RecordProperty("worstDeuteranopia", std::to_string(worst[1].distance));
    RecordProperty("worstProtanopia", std::to_string(worst[2].distance));
    EXPECT_GE(worst[0].distance, 30.0) << worst[0].where;
    EXPECT_GE(worst[1].distance, 20.0) << worst[1].where;
    EXPECT_GE(worst[2].distance, 20.0) << worst[2].where;
    std::printf("smallest CIEDE2000: %.1f (%s); deuteranopia %.1f (%s); protanopia %.1f (%s)\n",
                worst[0].distance, worst[0].where.c_str(), worst[1].distance, worst[1].where.c_str(),
                worst[2].distance, worst[2].where.c_str());
}

}  // namespace
}  // namespace app::window
