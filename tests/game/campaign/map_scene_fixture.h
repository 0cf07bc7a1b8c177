// The real "Map" scene in the headless engine: a stand-in "Game" scene to load into, helpers
// to earn stars and to press the scene's buttons by name.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"
#include "game/battle/game_model.h"
#include "game/campaign/map_screen_controller.h"
#include "game/content/map_scene.h"
#include "game/services/analytics_integration.h"
#include "kit/localization.h"
#include "support/scene_test.h"

namespace game::testing {

class MapSceneTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameModel::LocationInfo.reset();
        GameModel::EnemyHouseSprite.reset();
        AnalyticsIntegration::ResetForTests();
        kit::Localization::SetSystemLanguageForTests("EN");
        RegisterMapScene();
        engine::SceneManager::Register("Game", [](engine::Scene&) {});
    }

    // Loads "Map" and runs the frames in which its controller and buttons start.
    MapScreenController& OpenMap() {
        engine::SceneManager::LoadNow("Map");
        StepFrames(3);
        auto* controller = MapScreenController::Instance.get();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }

    // Completes locations 0 .. count-1 of a zone.
    static void Complete(int zone, int count) {
        for (int i = 0; i < count; ++i)
            engine::PlayerPrefs::SetInt(std::to_string(zone) + "_" + std::to_string(i) + "COMPLETE", 1);
    }

    static engine::GameObject* Object(const std::string& name) { return engine::GameObject::Find(name); }
    static bool Shown(const std::string& name) {
        auto* object = Object(name);
        return object && object->activeInHierarchy();
    }
    // Clicks an active button; fails the test when there is none.
    static void Press(const std::string& name) {
        auto* object = Object(name);
        ASSERT_NE(object, nullptr) << name;
        auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->Click()) << name;
    }
    static std::string Text(const std::string& name) {
        auto* object = Object(name);
        if (!object) return "<missing " + name + ">";
        auto text = engine::TextOf(*object);
        return text ? *text : "<no text>";
    }
};

}  // namespace game::testing
