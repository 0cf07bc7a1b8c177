// The cross-promotion button's settings: the catalogue's address and the built-in apps (a
// picture description and a store link each), read from the "moreApps" section of the
// services' settings file. A missing or bad entry is one log line and keeps the built-in
// default, so the button always has at least one app to show.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/color.h"

namespace game {

// A built-in app: its generated picture (a two-colour badge with an emblem) and store link.
struct MoreAppsBuiltInApp {
    enum class Emblem { Tower, Shield, Crown };

    std::string name;
    std::string storeLink;   // http, https or market address
    engine::Color top{0.2f, 0.4f, 0.8f, 1.0f};
    engine::Color bottom{0.05f, 0.1f, 0.3f, 1.0f};
    engine::Color emblemColor = engine::Color::white;
    Emblem emblem = Emblem::Tower;
};

struct MoreAppsSettings {
    static constexpr const char* kDefaultXmlUrl = "https://moreapps.kestrow.example/MoreAppsIcons/MoreApps001.txt";

    // "xmlUrl": an http or https address (https by default).
    std::string xmlUrl = kDefaultXmlUrl;
    // "apps": [{"name", "storeLink", "top", "bottom", "emblemColor" ("#RRGGBB"), "emblem"
    // ("tower", "shield" or "crown")}, ...]; entries that don't read are skipped.
    std::vector<MoreAppsBuiltInApp> apps = DefaultApps();

    static std::vector<MoreAppsBuiltInApp> DefaultApps();

    // The "moreApps" section of the services' settings file, read on first use.
    static const MoreAppsSettings& Shared();
    // Replaces the shared settings with those of a whole settings text (tests, tools).
    static void LoadText(const std::string& jsonText, const std::string& source);
    // Back to the content's table (the next Shared() reads it).
    static void UseContentTable();
    // Reads the "moreApps" section of a parsed settings file; `source` names it in log lines.
    static MoreAppsSettings Read(const nlohmann::json& root, const std::string& source);

    // What the button may open: an http, https or market address without blanks or control
    // characters.
    static bool IsStoreLink(const std::string& text);
    // What the catalogue may be fetched from: an http or https address without blanks or
    // control characters.
    static bool IsWebAddress(const std::string& text);
};

}  // namespace game
