#include "engine/core/scene_manager.h"

#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {

struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::string pending;
    bool loadPending = false;
    int loadCount = 0;
};

State& state() {
    static State instance;
    return instance;
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder build) { state().builders[name] = std::move(build); }

bool SceneManager::Has(const std::string& name) { return state().builders.count(name) > 0; }

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> out;
    for (auto& [name, build] : state().builders) out.push_back(name);
    return out;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log("SceneManager.LoadScene: no scene named '" + name + "'");
        return;
    }
    state().pending = name;
    state().loadPending = true;
}

void SceneManager::ReloadScene() {
    const std::string name = ActiveSceneName();
    if (name.empty()) return;
    LoadScene(name);
}

bool SceneManager::LoadPending() { return state().loadPending; }

void SceneManager::UnloadActive() {
    auto& st = state();
    if (!st.active) return;
    // The old scene stays active while it is torn down, so its OnDestroy callbacks can still
    // look objects up; nothing runs on it afterwards.
    Scene::SetActive(st.active.get());
    st.active.reset();
    Scene::SetActive(nullptr);
}

bool SceneManager::LoadNow(const std::string& name) {
    auto& st = state();
    auto it = st.builders.find(name);
    if (it == st.builders.end()) {
        Log("SceneManager.LoadScene: no scene named '" + name + "'");
        return false;
    }
    st.loadPending = false;
    UnloadActive();
    // Every scene starts from the default light, fog and sky: one that sets none of its own
    // must not show the last battle's fog.
    RenderSettings::Reset();
    st.active = std::make_unique<Scene>(name);
    Scene::SetActive(st.active.get());
    ++st.loadCount;
    Scene::BuildScope scope(*st.active);
    it->second(*st.active);
    return true;
}

void SceneManager::ApplyPendingLoad() {
    auto& st = state();
    if (!st.loadPending) return;
    st.loadPending = false;
    LoadNow(st.pending);
}

Scene* SceneManager::GetActiveScene() { return Scene::Active(); }

std::string SceneManager::ActiveSceneName() {
    Scene* scene = Scene::Active();
    return scene ? scene->name() : std::string();
}

int SceneManager::LoadCount() { return state().loadCount; }

void SceneManager::ClearRegistry() {
    auto& st = state();
    st.builders.clear();
    st.pending.clear();
    st.loadPending = false;
}

}  // namespace engine
