// The services' settings (advertising accounts, store links, ...), read once from the content
// table services.json (compiled in from game/content/data/, see kit/content_tables.h) and
// validated there. Each section is read by its own
// function; a missing or bad entry is one log line and keeps its built-in default, so the
// services always have usable values. Credentials are never written to the log.
#pragma once

#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

// One publisher account of the two advertising networks.
struct AdAccount {
    std::string NAME;                   // label used in log lines; not a secret
    std::string networkBAppId;          // 24 lowercase hexadecimal characters
    std::string networkBAppSignature;   // 40 lowercase hexadecimal characters
    std::string networkASdkKey;         // 86 letters, digits and hyphens
};

// The hosts (scheme and host, no path) of the partner privacy pages the privacy screen opens;
// each link button appends its page's fixed path.
struct PrivacyHosts {
    std::string publisher = "https://www.kestrow.example";
    std::string google = "https://www.google.com";
    std::string networkB = "https://help.network-b.example";
    std::string vungle = "https://vungle.com";
    std::string networkA = "https://www.network-a.example";
    std::string flurry = "https://developer.yahoo.com";
    std::string engineAds = "https://ads.engine-maker.example";
};

class ServiceSettings {
public:
    // Loaded from the settings file on first use.
    static const ServiceSettings& Shared();
    // Reads another file from now on (the next Shared() loads it).
    static void UseFile(const std::string& path);
    // Back to the content's table (the next Shared() loads it).
    static void UseContentTable();
    // Replaces the shared settings with a parsed and validated JSON text; `source` names it in
    // log lines (tests, tools).
    static void LoadText(const std::string& jsonText, const std::string& source);
    static constexpr const char* kFile = "services.json";

    // "accounts": [account 1, account 2], each {"NAME", "networkBAppId",
    // "networkBAppSignature", "networkASdkKey"}. Account 1 is "Kestrow GooglePlay", account 2
    // "Pellandor GooglePlay"; a bad credential is left empty.
    std::array<AdAccount, 2> accounts = DefaultAccounts();
    // "reviewStoreLink": the store page the review prompt's "Rate" opens (http, https or market).
    std::string reviewStoreLink = kDefaultReviewStoreLink;

    // "privacyHosts": {"publisher", "google", "networkB", "vungle", "networkA", "flurry",
    // "engineAds"}, each an http or https address of a host alone.
    PrivacyHosts privacyHosts;

    static constexpr const char* kDefaultReviewStoreLink =
        "https://play.google.com/store/apps/details?id=com.stonefront.game";
    static std::array<AdAccount, 2> DefaultAccounts();

    // An http or https address of a host alone: no path, query, user part, blanks or control
    // characters (what a privacy link's fixed path can be appended to).
    static bool IsPrivacyHost(const std::string& text);

    // The forms the advertising networks accept (exposed for content checks).
    static bool IsNetworkBAppId(const std::string& text);
    static bool IsNetworkBAppSignature(const std::string& text);
    static bool IsNetworkASdkKey(const std::string& text);

private:
    static ServiceSettings FromText(const std::string& jsonText, const std::string& source);
    void ReadAccounts(const nlohmann::json& root, const std::string& source);
    void ReadReviewStoreLink(const nlohmann::json& root, const std::string& source);
    void ReadPrivacyHosts(const nlohmann::json& root, const std::string& source);
};

}  // namespace game
