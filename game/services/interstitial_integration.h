// Full-screen advertisements on the map after every second return from a battle. Its object
// sits inactive in the map scene until the player has agreed to the privacy policy; all its
// state is static, so it lives for the whole run of the app and survives scene changes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace game {

class InterstitialIntegration final : public engine::Component {
public:
    // Above it account 1 is used, at or below it account 2 (about 30 % of runs).
    static constexpr float kSecondAccountDrawAtMost = 0.3f;
    static constexpr int kReturnsPerAttempt = 2;

    // Set by the battle manager on every return to "Map" after a victory or a defeat;
    // consumed by the map's advertising when it starts.
    static inline bool ReturnedFromGame = false;

    // The account chosen for this run (empty until the networks are initialised). Only NAME
    // is ever logged; the credentials are not.
    static inline std::string NAME;
    static inline std::string NETWORK_A_SDK_KEY;
    static inline std::string NETWORK_B_APP_ID;
    static inline std::string NETWORK_B_APP_SIGNATURE;

    static bool inited() { return _inited; }
    static std::int32_t adCounter() { return _adCounter; }

    // Pacing: every second call attempts an advertisement, network A's when it has one ready,
    // else network B's; the other calls only log.
    void ShowInterstial();
    // Asks network B to prepare an interstitial for its default placement.
    void CacheInterstitialNetworkB();
    // Shows network B's interstitial of the default placement (nothing inside the editor).
    void ShowInterstitialNetworkB1();

    // Back to the state at app start (tests).
    static void ResetForTests();

protected:
    // Runs on each map load on which the consent has activated the object: initialises the
    // networks once per run, asks both for an advertisement and, after a battle, paces one.
    void Start() override;

private:
    void InitializeNetworks();
    void ShowInterstitialNetworkA();

    static inline bool _inited = false;
    static inline std::int32_t _adCounter = 0;
};

}  // namespace game
