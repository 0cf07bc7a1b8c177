#include "game/units/gold_resource.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/battle/game_model.h"

namespace game {

namespace {

constexpr float kMinimumHolding = 0.3f;   // of a nugget: added to the draw from [0, 1]
constexpr float kSharePerSecond = 0.01f;  // of a nugget, per second of mining

}  // namespace

void GoldResource::Start() {
    GameModel::GoldResources.emplace_back(this);
    _resourceRemaining = engine::Random::value() + kMinimumHolding;
    UpdateScale();
}

void GoldResource::OnDestroy() {
    Unlist();
}

void GoldResource::CollectResource() {
    if (gameObject().IsDestroyPending()) return;  // used up earlier this frame
    _resourceRemaining -= kSharePerSecond * engine::Time::deltaTime;
    UpdateScale();
    if (_resourceRemaining < 0.0f) DestroyGold();
}

void GoldResource::DestroyGold() {
    Unlist();
    if (!gameObject().IsDestroyPending()) engine::Destroy(gameObject());
}

void GoldResource::Unlist() {
    auto& list = GameModel::GoldResources;
    const engine::Ref<GoldResource> self(this);  // compares by identity, also while dying
    auto it = std::find(list.begin(), list.end(), self);
    if (it != list.end()) list.erase(it);
}

// A nugget holding 1 or more shows at full size.
void GoldResource::UpdateScale() {
    if (!_container) return;
    const float t = std::clamp(_resourceRemaining, 0.0f, 1.0f);
    const float s = _minScale + (_maxScale - _minScale) * t;
    _container->localScale = glm::vec3(s);
}

}  // namespace game
