// A fresh headless engine for one test: an empty active scene, fixed dt, seeded draws,
// in-memory preferences, no input held, and every log line captured.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"

namespace engine::testing {

class SceneTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Time::Reset();
        Random::InitState(1);
        Random::ClearQueues();
        Input::Reset();
        PlayerPrefs::UseMemory();
        // Tests stay off the network unless they serve their own answers on loopback.
        Application::internetReachability = NetworkReachability::NotReachable;
        _scene = std::make_unique<Scene>("Test");
        Scene::SetActive(_scene.get());
    }

    void TearDown() override {
        if (Scene::Active() == _scene.get()) Scene::SetActive(nullptr);
        _scene.reset();
        SceneManager::UnloadActive();
        SceneManager::ClearRegistry();
        Resources::Clear();
    }

    // The scene a test builds in: the one made in SetUp, or the one SceneManager loaded since.
    Scene& scene() { return Scene::Active() ? *Scene::Active() : *_scene; }

    void Step(float dt = kDt) { Engine::Step(dt); }
    void StepFrames(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) Engine::Step(dt);
    }
    void StepSeconds(float seconds, float dt = kDt) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt) Engine::Step(dt);
    }

    LogCapture log;

private:
    std::unique_ptr<Scene> _scene;
};

}  // namespace engine::testing
