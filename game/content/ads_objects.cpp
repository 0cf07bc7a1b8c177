/*
 * Creates the map scene's advertising and review objects and hands them back, leaving the
 * advertising ones switched off.
 */
#include "game/content/ads_objects.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/services/interstitial_integration.h"
#include "game/services/review.h"

namespace game {

AdsObjects BuildAdsObjects(engine::Scene& scene) {
    engine::GameObject& group = scene.CreateGameObject("Advertising");

    engine::GameObject& integration = scene.CreateGameObject("Interstitial integration", &group.transform());
    // Inactive before the component is added, so nothing wakes until the consent allows it.
    integration.SetActive(false);
    integration.AddComponent<InterstitialIntegration>();

    engine::GameObject& networkB = scene.CreateGameObject("Network B", &group.transform());
    networkB.SetActive(false);

    engine::GameObject& review = scene.CreateGameObject("Review");
    review.AddComponent<Review>();

    // These are references to objects made in the scene, so the result must not be used after
    // those objects are gone.
    return {integration, networkB, review};
}

}  // namespace game
