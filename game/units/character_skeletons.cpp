// A wizard's routine: every so often, while it is not striking and no enemy is close, it stops,
// raises a handful of skeletons around itself and walks on. Also the move of a selected unit to
// a pointed spot.
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "game/battle/game_model.h"
#include "game/units/character.h"

namespace game {

namespace {

constexpr float kSpawnWindUpSeconds = 0.5f;  // before the effect, and after the last skeleton
constexpr float kSpawnSpreadSeconds = 4.0f;  // the skeletons of one raising come over this time
constexpr float kSkeletonScale = 1.7f;
constexpr const char* kSpawningParameter = "Spawning";

}  // namespace

engine::Routine Character::spawnSkeletons() {
    if (spawnEffect) spawnEffect->Stop();
    if (!skeleton) {
        engine::Log("Character.skeleton is missing on wizard " + gameObject().name());
        co_return;
    }
    const float waitBetween = newSkeletonsWaitTime > 0.0f ? newSkeletonsWaitTime : 0.0f;
    while (true) {
        engine::Animator* animator = animators.empty() ? nullptr : animators[0].get();
        const bool striking = animator && animator->GetBool(ATTACKING);
        const bool enemyClose =
            currentTarget &&
            glm::distance(transform().position(), currentTarget->position()) < minAttackDistance;
        if (!striking && !enemyClose && skeletonAmount > 0) {
            wizardSpawns = true;
            if (agent) agent->Stop();
            if (animator) animator->SetBool(kSpawningParameter, true);
            co_await engine::WaitForSeconds{kSpawnWindUpSeconds};
            if (spawnEffect) spawnEffect->Play();
            for (int i = 0; i < skeletonAmount; ++i) {
                spawnSkeleton();
                co_await engine::WaitForSeconds{kSpawnSpreadSeconds /
                                                static_cast<float>(skeletonAmount)};
            }
            if (spawnEffect) spawnEffect->Stop();
            co_await engine::WaitForSeconds{kSpawnWindUpSeconds};
            wizardSpawns = false;
            animator = animators.empty() ? nullptr : animators[0].get();
            if (animator) animator->SetBool(kSpawningParameter, false);
        }
        co_await engine::WaitForSeconds{waitBetween};
    }
}

// One skeleton beside the wizard, on the wizard's side; the skeleton is not told its side.
void Character::spawnSkeleton() {
    if (!skeleton) return;
    const float dx = engine::Random::Range(1.0f, 2.0f);
    const float dz = engine::Random::Range(-0.5f, 0.5f);
    engine::GameObject& raised =
        engine::Instantiate(skeleton, transform().position() + glm::vec3(dx, 0.0f, dz),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    raised.transform().localScale = glm::vec3(kSkeletonScale);
    if (_isEnemy) {
        GameModel::AddEnemyTroop(raised.transform(), false);
    } else {
        GameModel::AddPlayerTroop(raised.transform(), false);
    }
}

void Character::checkForClickedPosition(const glm::vec3& groundPoint) {
    if (!selected || !agent) return;
    agent->Resume();
    agent->SetDestination(groundPoint);
    for (const engine::Ref<engine::Animator>& animator : animators)
        if (animator) animator->SetBool(ATTACKING, false);
}

}  // namespace game
