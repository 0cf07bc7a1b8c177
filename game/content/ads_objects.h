// The advertising and review objects of the map scene. The consent flow activates the two
// advertising objects once the player has agreed (and detaches "Network B" from its parent).
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

struct AdsObjects {
    engine::GameObject& interstitialIntegration;   // "Interstitial integration", inactive
    engine::GameObject& networkB;                  // "Network B", inactive, under "Advertising"
    engine::GameObject& review;                    // "Review", active
};

// Builds, under a root "Advertising": "Interstitial integration" (with InterstitialIntegration)
// and "Network B" (interstitial network B's own object), both inactive; and the root object
// "Review" (with Review), which asks for a store review shortly after the scene starts.
AdsObjects BuildAdsObjects(engine::Scene& scene);

}  // namespace game
