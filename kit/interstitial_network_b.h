// Interstitial network B: full-screen advertisements of the second advertising network, cached
// per placement ("location"). The game talks to the static facade; the facade hands every call
// to the installed backend (our local stand-in unless another one is installed) and remembers
// the consent values and credentials it was given, so tests and the consent flow can read them.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {

enum class NetworkBPIDataUseConsent { Unset, NonBehavioral, Behavioral };
enum class NetworkBGDPRDataUseConsent { NonBehavioral, Behavioral };

// What the game last told network B (empty = never set), and how often it asked for what.
struct NetworkBRecord {
    std::optional<bool> restrictDataCollection;
    NetworkBPIDataUseConsent piDataUseConsent = NetworkBPIDataUseConsent::Unset;
    std::optional<NetworkBGDPRDataUseConsent> gdprDataUseConsent;
    std::string appId;
    std::string appSignature;
    int startCalls = 0;
    int cacheCalls = 0;
    int showCalls = 0;
    std::string lastShownLocation;
};

class InterstitialNetworkB {
public:
    InterstitialNetworkB() = delete;

    static constexpr const char* kDefaultLocation = "Default";

    // The network itself. Calls arrive on the main thread, in the game's order.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void SetRestrictDataCollection(bool restrict) = 0;
        virtual void SetPIDataUseConsent(NetworkBPIDataUseConsent consent) = 0;
        virtual void SetGDPRDataUseConsent(NetworkBGDPRDataUseConsent consent) = 0;
        virtual void StartWithAppId(const std::string& appId, const std::string& appSignature) = 0;
        virtual void CacheInterstitial(const std::string& location) = 0;
        virtual bool HasInterstitial(const std::string& location) = 0;
        virtual void ShowInterstitial(const std::string& location) = 0;
    };

    // Installs the backend for every later call; nullptr puts a fresh local stand-in back.
    static void SetBackend(std::unique_ptr<Backend> backend);

    static void SetRestrictDataCollection(bool restrict);
    static void SetPIDataUseConsent(NetworkBPIDataUseConsent consent);
    static void SetGDPRDataUseConsent(NetworkBGDPRDataUseConsent consent);
    // Creates the SDK with the account's credentials (never logged). Initialize is the same call.
    static void StartWithAppId(const std::string& appId, const std::string& appSignature);
    static void Initialize(const std::string& appId, const std::string& appSignature) {
        StartWithAppId(appId, appSignature);
    }
    static void CacheInterstitial(const std::string& location);
    static bool HasInterstitial(const std::string& location);
    static void ShowInterstitial(const std::string& location);

    static const NetworkBRecord& Recorded();
    // The next facade call (any of the network calls above) throws std::runtime_error
    // before doing anything, as a failing SDK would.
    static void FailNextCallForTests();
    // Forgets what was recorded and puts a fresh local stand-in back (tests).
    static void ResetForTests();
};

}  // namespace kit
