/*
 * Keeps a unit's visible state in step with its Character: hit flash, health bar, side banner,
 * bucket fill and the body left behind at death. UnitLook gathers the figure's renderers in Start;
 * LateUpdate then compares lives with the last value seen to drive HitFlash and the bar. When the
 * unit is about to be destroyed, its visible parts are copied to a separate object, whose
 * FallingStandIn tips over, fades and destroys itself. Flashing swaps the parts' materials, so a
 * running flash has to end before they are copied.
 */
#include "game/content/art/unit_look.h"

#include <algorithm>
#include <map>

#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/material_cache.h"
#include "game/content/team_colors.h"
#include "game/units/character.h"
#include "game/units/resource_bucket_visuals.h"

namespace game::art {

namespace {

// Warm white: reads as a hit on every body colour and in every zone's light.
std::shared_ptr<engine::Material> FlashMaterial() {
    static const auto flash = SharedMaterial("Hit flash", {1.0f, 0.93f, 0.88f, 1.0f}, "Unlit");
    return flash;
}

}  // namespace

void HitFlash::Hit() {
    // A hit inside the gap is dropped, not queued, and does not restart the clock.
    if (_sinceStart < kHitFlashGapSeconds) return;
    _sinceStart = 0.0f;
    // A hit during a flash only restarts the clock: reading the materials again would store the
    // flash as the worn one, and the unit would never get its colours back.
    if (_flashing) return;
    _flashing = true;
    _worn.clear();
    const auto flash = FlashMaterial();
    for (const engine::Ref<engine::Renderer>& part : _parts) {
        engine::Renderer* renderer = part.get();
        // A part that is gone still stores a null, so _worn[i] keeps matching _parts[i].
        _worn.push_back(renderer ? renderer->sharedMaterial() : nullptr);
        if (renderer) renderer->SetSharedMaterial(flash);
    }
}

void HitFlash::Advance(float dt) {
    // The clock runs on after the flash ends, because Hit measures its gap by it.
    _sinceStart += dt;
    if (!_flashing || _sinceStart < kHitFlashSeconds) return;
    _flashing = false;
    for (std::size_t i = 0; i < _parts.size() && i < _worn.size(); ++i)
        if (engine::Renderer* renderer = _parts[i].get()) renderer->SetSharedMaterial(_worn[i]);
    _worn.clear();
}

// Walks the children depth first. A node listed in notFigure is left out with its whole subtree,
// as the recursion comes after the check.
void UnitLook::CollectFigure(engine::Transform& node) {
    for (engine::Transform* child : node.children()) {
        engine::GameObject& object = child->gameObject();
        const bool skipped = std::any_of(notFigure.begin(), notFigure.end(),
                                         [&](const engine::Ref<engine::GameObject>& other) {
                                             return other.get() == &object;
                                         });
        if (skipped) continue;
        if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
            _figure.emplace_back(renderer);
            _flash.Add(*renderer);
        }
        CollectFigure(*child);
    }
}

void UnitLook::Start() {
    CollectFigure(transform());   // the weapon has been handed out by now
    // A figure missing a piece plays on plain: one line says what it goes without.
    if (!health || !healthFill) engine::Log("UnitLook: no health bar on " + gameObject().name());
    if (!playerFlag || !opponentFlag) engine::Log("UnitLook: no side banner on " + gameObject().name());
    Character* character = unit.get();
    // Without a Character the unit is dressed as the player's.
    const bool enemy = character && character->IsEnemy();
    if (playerFlag) playerFlag->SetActive(!enemy);
    if (opponentFlag) opponentFlag->SetActive(enemy);
    if (healthFillRenderer)
        healthFillRenderer->SetSharedMaterial(
            SharedMaterial(enemy ? "Health opponent" : "Health player", content::TeamColor(enemy)));
    _lastLives = character ? character->lives : 0.0f;
    // A maxLives set beforehand is kept; otherwise the starting lives count as a full bar.
    if (maxLives <= 0.0f) maxLives = _lastLives;
}

void UnitLook::LateUpdate() {
    if (!engine::Renderer::framesDrawn()) return;
    Character* character = _heldUnit.Get(unit);
    if (!character) return;   // its behaviour removed itself at the end of a won round
    // Runs before the hit check, so a flash starting this frame is not shortened by this frame's
    // time.
    _flash.Advance(engine::Time::deltaTime);
    const float lives = character->lives;
    if (lives < _lastLives) _flash.Hit();
    _lastLives = lives;
    ShowHealth(lives);
    if (ResourceBucketVisuals* load = bucket.get()) load->SetFillPercent(character->collectedGold());
    // The unit dies this frame: its object goes at the frame's end, its stand-in stays.
    if (!_leftStandIn && lives < 1.0f && gameObject().IsDestroyPending()) LeaveFallingStandIn();
}

void UnitLook::ShowHealth(float lives) {
    engine::GameObject* bar = _heldHealth.Get(health);
    if (!bar || maxLives <= 0.0f) return;
    // Hidden at full health and below one life: with maxLives 10, the bar shows from 1 up to just
    // under 10.
    const bool hurt = lives < maxLives && lives >= 1.0f;
    if (hurt != _hurtShown) {
        bar->SetActive(hurt);
        _hurtShown = hurt;
    }
    if (!hurt) return;
    if (engine::Transform* fill = healthFill.get()) {
        const float share = std::clamp(lives / maxLives, 0.0f, 1.0f);
        fill->localScale.x = share;
        // Scaling works about the centre, so the fill moves left by half of what it lost. With 3
        // of 12 lives the share is 0.25 and x is -0.375: a centred mesh one unit wide then spans
        // -0.5 to -0.25, its left end unmoved.
        fill->localPosition.x = -(1.0f - share) * 0.5f;   // it shrinks towards its left end
    }
}

void UnitLook::LeaveFallingStandIn() {
    _leftStandIn = true;
    // Adding the full flash length ends a running flash whatever its age.
    _flash.Advance(kHitFlashSeconds);   // the stand-in wears the unit's own colours
    engine::Scene& scene = gameObject().scene();
    const engine::Transform& self = transform();
    engine::GameObject& root = scene.CreateGameObject("Fallen " + gameObject().name());
    root.transform().SetPosition(self.position());
    root.transform().SetRotation(self.rotation());
    const glm::mat4 toRoot = glm::inverse(root.transform().localToWorldMatrix());
    auto& fall = root.AddComponent<FallingStandIn>();
    std::map<const engine::Material*, std::shared_ptr<engine::Material>> copies;
    for (const engine::Ref<engine::Renderer>& handle : _figure) {
        const auto* part = dynamic_cast<const engine::MeshRenderer*>(handle.get());
        // Leaves out hidden pieces, such as the other side's flag.
        if (!part || !part->gameObject().activeInHierarchy()) continue;
        glm::vec3 scale, position, skew;
        glm::quat rotation;
        glm::vec4 perspective;
        // Flattens the joints: each part's pose is taken relative to the new root. Skew is
        // dropped, and a matrix that cannot be split, as with a zero scale, skips the part.
        if (!glm::decompose(toRoot * part->transform().localToWorldMatrix(), scale, rotation, position,
                            skew, perspective))
            continue;
        engine::GameObject& copy = scene.CreateGameObject("Part", &root.transform());
        copy.transform().localPosition = position;
        copy.transform().localRotation = rotation;
        copy.transform().localScale = scale;
        const std::shared_ptr<engine::Material>& worn = part->sharedMaterial();
        // One copy per source material, shared by the parts that wore it. The fade changes shader
        // and alpha, which on the originals would show on other wearers too.
        std::shared_ptr<engine::Material>& own = copies[worn.get()];
        if (!own) {
            own = std::make_shared<engine::Material>(worn ? *worn : engine::Material("Part"));
            fall.materials.push_back(own);
        }
        copy.AddComponent<engine::MeshRenderer>(part->mesh, own);
    }
}

void FallingStandIn::Update() {
    const float before = _age;
    _age += engine::Time::deltaTime;
    engine::Transform& self = transform();
    // Tips over about its own x axis from the feet, slowly at first, as a body falls.
    const float fallBefore = std::min(before / kFallSeconds, 1.0f);
    const float fallNow = std::min(_age / kFallSeconds, 1.0f);
    // Turns by the difference of two squares, so the steps add up to 88 degrees at any frame rate:
    // 22 at half the fall time, 49.5 at three quarters. Afterwards both terms are 1 and the turn
    // is zero.
    const float degrees = 88.0f * (fallNow * fallNow - fallBefore * fallBefore);
    if (degrees != 0.0f)
        self.localRotation = self.localRotation *
                             glm::angleAxis(glm::radians(-degrees * fallDirection), glm::vec3(1, 0, 0));
    // Fading waits until the body is down.
    if (_age <= kFallSeconds) return;
    const float fade = std::clamp((_age - kFallSeconds) / kFadeSeconds, 0.0f, 1.0f);
    for (const std::shared_ptr<engine::Material>& material : materials) {
        material->shader = "Transparent";
        material->renderQueue = 3000;
        material->color.a = 1.0f - fade;
    }
    if (fade >= 1.0f) engine::Destroy(gameObject());
}

}  // namespace game::art
