// The map scene's privacy objects: the privacy screen (main text page, partner-links page
// with its seven link buttons, tracking opt-out toggle, opener of the opt-out dialog), the
// privacy banner, the first-start consent dialog, the opt-out dialog, its fade overlay and
// goodbye text, all wired to one PrivacyPolicy.
#pragma once

namespace engine {
class Scene;
}

namespace game {

class PrivacyPolicy;

// Object names of the content contract (scripts and tests reach the objects by them).
inline constexpr const char* kPrivacyBannerName = "Privacy banner";
inline constexpr const char* kStartPolicyName = "Start policy";
inline constexpr const char* kStartPolicyToggleName = "Start policy toggle";
inline constexpr const char* kAcceptPolicyButtonName = "Accept policy button";
inline constexpr const char* kOptOutToggleName = "Opt-out toggle";
// The advertising objects this consent switches on; built inactive by the advertising content.
inline constexpr const char* kInterstitialIntegrationObjectName = "Interstitial integration";
inline constexpr const char* kNetworkBObjectName = "Network B";

// Builds the privacy objects into `scene` and returns their PrivacyPolicy. The advertising
// objects are looked up by name among the scene's objects, active or not, so they must have
// been built before this runs; a missing one is one log line and consent leaves it alone.
PrivacyPolicy& BuildPrivacyObjects(engine::Scene& scene);

}  // namespace game
