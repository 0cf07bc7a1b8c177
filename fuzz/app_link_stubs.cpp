// Link-time stand-ins for what the script and replay readers' source files also reach but a
// parse never calls: finding objects in a scene, writing input, starting a battle. The fuzz
// targets link the readers without the engine and the game, so these resolve the references;
// reaching one means a reader started doing more than reading, and the run stops loudly.
// A changed declaration in one of the headers below fails this file's build: update it here.
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_bounds.h"
#include "engine/ui/ui_query.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_mission_registry.h"

namespace {

[[noreturn]] void Unreached(const char* what) {
    std::fprintf(stderr, "fuzz: a reader called %s, which the fuzz build leaves out\n", what);
    std::abort();
}

}  // namespace

namespace engine {

void GameObject::RefreshActiveInHierarchy() const { Unreached("GameObject::RefreshActiveInHierarchy"); }
std::vector<GameObject*> Scene::Objects() const { Unreached("Scene::Objects"); }
Scene* Scene::Active() { Unreached("Scene::Active"); }
bool SceneManager::LoadNow(const std::string&) { Unreached("SceneManager::LoadNow"); }
void Random::InitState(std::uint64_t) { Unreached("Random::InitState"); }
void Input::SetMousePosition(glm::vec2) { Unreached("Input::SetMousePosition"); }
void Input::SetMouseButton(int, bool) { Unreached("Input::SetMouseButton"); }
void Input::SetKey(std::string_view, bool) { Unreached("Input::SetKey"); }
void Input::SetTouches(std::vector<Touch>) { Unreached("Input::SetTouches"); }
void Application::SetFocus(bool) { Unreached("Application::SetFocus"); }
std::optional<ScreenRect> ScreenRectOf(const GameObject&) { Unreached("ScreenRectOf"); }
std::optional<std::string> TextOf(const GameObject&) { Unreached("TextOf"); }
glm::vec3 Transform::position() const { Unreached("Transform::position"); }
Camera* Camera::main() { Unreached("Camera::main"); }
std::optional<ScreenRect> DrawnScreenRectOf(const GameObject&, const Camera&) { Unreached("DrawnScreenRectOf"); }

}  // namespace engine

namespace game {

void GameModel::SetLastPlayedZone(std::int32_t) { Unreached("GameModel::SetLastPlayedZone"); }
void LocationMissionRegistry::Init() { Unreached("LocationMissionRegistry::Init"); }
std::int32_t LocationMissionRegistry::ZonesCount() { Unreached("LocationMissionRegistry::ZonesCount"); }
std::int32_t LocationMissionRegistry::GetStarsMax(std::int32_t) {
    Unreached("LocationMissionRegistry::GetStarsMax");
}
std::shared_ptr<LocationInfo> LocationMissionRegistry::GetLocationInfo(std::int32_t, std::int32_t) {
    Unreached("LocationMissionRegistry::GetLocationInfo");
}

}  // namespace game
