// Interstitial network A: full-screen advertisements of the first advertising network. The
// game talks to the static facade; the facade hands every call to the installed backend (our
// local stand-in unless another one is installed) and remembers the consent values and key it
// was given, so tests and the consent flow can read them back.
#pragma once

#include <memory>
#include <string>

namespace kit {

// What the game last told network A ("" = never set), and how often it asked for what.
struct InterstitialNetworkARecord {
    std::string hasUserConsent;        // "true" / "false" as given
    std::string isAgeRestrictedUser;   // "true" / "false" as given
    std::string sdkKey;
    int initializeCalls = 0;
    int preloadCalls = 0;
    int showCalls = 0;
};

class InterstitialNetworkA {
public:
    InterstitialNetworkA() = delete;

    // The network itself. Calls arrive on the main thread, in the game's order.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void InitializeSdk() = 0;
        virtual void SetSdkKey(const std::string& sdkKey) = 0;
        virtual void SetHasUserConsent(const std::string& trueOrFalse) = 0;
        virtual void SetIsAgeRestrictedUser(const std::string& trueOrFalse) = 0;
        virtual void PreloadInterstitial() = 0;
        virtual bool IsInterstitialReady() = 0;
        virtual void ShowInterstitial() = 0;
    };

    // Installs the backend for every later call; nullptr puts a fresh local stand-in back.
    static void SetBackend(std::unique_ptr<Backend> backend);

    static void InitializeSdk();
    static void SetSdkKey(const std::string& sdkKey);
    // Texts "true" or "false". Anything else is one log line and is passed on as the safe
    // reading: no consent ("false"), age-restricted ("true").
    static void SetHasUserConsent(const std::string& trueOrFalse);
    static void SetIsAgeRestrictedUser(const std::string& trueOrFalse);
    static void PreloadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();

    static const InterstitialNetworkARecord& Recorded();
    // The next facade call (any of the network calls above) throws std::runtime_error
    // before doing anything, as a failing SDK would.
    static void FailNextCallForTests();
    // Forgets what was recorded and puts a fresh local stand-in back (tests).
    static void ResetForTests();
};

// The full-screen panel the local stand-ins show in the active scene: an interface canvas
// "Advertisement panel" on top of everything, naming `networkLabel`, with a "Close
// advertisement button" that destroys it. Returns false (one log line) when no scene is active.
bool ShowLocalAdvertisementPanel(const std::string& networkLabel);

}  // namespace kit
