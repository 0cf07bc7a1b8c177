/*
 * Reads the "moreApps" section into a settings value that starts out as the built-in defaults, and
 * keeps one shared copy of the result. Shared() fills that copy from the content table when it is
 * empty, LoadText() replaces it from a given text, and UseContentTable() empties it again. Both
 * sources go through FromText and Read, which overwrite a default only once its replacement has
 * passed the checks. Bad input therefore ends in a log line and a default, not in an error the
 * caller has to handle.
 */
#include "game/services/more_apps_settings.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/content_tables.h"
#include "game/services/service_settings.h"

namespace game {
namespace {

using nlohmann::json;

// An empty optional means "not loaded yet", which is what Shared() tests. As a local static it is
// created on the first call, so static initialisation elsewhere cannot reach it too early.
std::optional<MoreAppsSettings>& SharedSettings() {
    static std::optional<MoreAppsSettings> settings;
    return settings;
}

bool HasPrefix(const std::string& text, const char* prefix) {
    std::string lower = text.substr(0, std::char_traits<char>::length(prefix));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == prefix;
}

bool IsPlain(const std::string& text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative; without the cast
        // they would count as <= 0x20 and the text would be refused.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
}

MoreAppsSettings FromText(const std::string& jsonText, const std::string& source) {
    // With exceptions off, malformed JSON gives a discarded value instead of a throw, hence the
    // first test below.
    const json root = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log("MoreAppsSettings: " + source + " is not a JSON object, built-in defaults used");
        return MoreAppsSettings{};
    }
    return MoreAppsSettings::Read(root, source);
}

std::optional<engine::Color> ReadColor(const json& entry, const char* field) {
    const auto value = entry.find(field);
    if (value == entry.end() || !value->is_string()) return std::nullopt;
    return engine::Color::FromHex(value->get<std::string>());
}

// A bad name or store link drops the whole entry, while a bad colour or emblem costs only that
// detail. `label` starts the log lines, so it has to identify the entry.
std::optional<MoreAppsBuiltInApp> ReadApp(const json& entry, const std::string& label) {
    if (!entry.is_object()) {
        engine::Log(label + " is not an object, skipped");
        return std::nullopt;
    }
    MoreAppsBuiltInApp app;
    const auto name = entry.find("name");
    const auto link = entry.find("storeLink");
    const auto emblem = entry.find("emblem");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        engine::Log(label + " name is not a non-empty text, skipped");
        return std::nullopt;
    }
    app.name = name->get<std::string>();
    if (link == entry.end() || !link->is_string() || !MoreAppsSettings::IsStoreLink(link->get<std::string>())) {
        engine::Log(label + " storeLink is not an http, https or market address, skipped");
        return std::nullopt;
    }
    app.storeLink = link->get<std::string>();
    // Pairs each JSON field with the member it fills, so the three colours share one check. A
    // skipped field keeps the value its member was initialised with.
    const std::pair<const char*, engine::Color*> colors[] = {
        {"top", &app.top}, {"bottom", &app.bottom}, {"emblemColor", &app.emblemColor}};
    for (const auto& [field, target] : colors) {
        const auto color = ReadColor(entry, field);
        if (!color) {
            engine::Log(label + " " + field + " is not a #RRGGBB colour, built-in default used");
            continue;
        }
        *target = *color;
    }
    // The match is exact, so "Tower" is not recognised. A missing or non-text emblem ends in the
    // last branch, which needs to do no more than log because app.emblem starts as Tower.
    const std::string emblemName = emblem != entry.end() && emblem->is_string() ? emblem->get<std::string>() : "";
    if (emblemName == "tower") app.emblem = MoreAppsBuiltInApp::Emblem::Tower;
    else if (emblemName == "shield") app.emblem = MoreAppsBuiltInApp::Emblem::Shield;
    else if (emblemName == "crown") app.emblem = MoreAppsBuiltInApp::Emblem::Crown;
    else engine::Log(label + " emblem is not tower, shield or crown, tower used");
    return app;
}

}  // namespace

// Initialises `apps` in a new MoreAppsSettings. It must return at least one entry, because Read
// relies on it when no listed app is usable.
std::vector<MoreAppsBuiltInApp> MoreAppsSettings::DefaultApps() {
    return {MoreAppsBuiltInApp{"Stonefront", "https://play.google.com/store/apps/details?id=com.stonefront.game",
                               {0.85f, 0.6f, 0.2f, 1.0f}, {0.35f, 0.18f, 0.05f, 1.0f}, engine::Color::white,
                               MoreAppsBuiltInApp::Emblem::Tower}};
}

bool MoreAppsSettings::IsStoreLink(const std::string& text) {
    return IsPlain(text) && (HasPrefix(text, "http://") || HasPrefix(text, "https://") || HasPrefix(text, "market://"));
}

bool MoreAppsSettings::IsWebAddress(const std::string& text) {
    return IsPlain(text) && (HasPrefix(text, "http://") || HasPrefix(text, "https://"));
}

MoreAppsSettings MoreAppsSettings::Read(const json& root, const std::string& source) {
    // Holds the defaults already, so the early returns below give usable settings. The address and
    // the list are judged separately: a bad xmlUrl does not stop the apps from being read.
    MoreAppsSettings settings;
    const std::string label = "MoreAppsSettings: " + source + " moreApps";
    const auto section = root.find("moreApps");
    if (section == root.end() || !section->is_object()) {
        engine::Log(label + " is not an object, built-in defaults used");
        return settings;
    }
    const auto xmlUrl = section->find("xmlUrl");
    if (xmlUrl == section->end() || !xmlUrl->is_string() || !IsWebAddress(xmlUrl->get<std::string>())) {
        engine::Log(label + " xmlUrl is not an http or https address, built-in default used");
    } else {
        settings.xmlUrl = xmlUrl->get<std::string>();
    }
    const auto apps = section->find("apps");
    if (apps == section->end() || !apps->is_array()) {
        engine::Log(label + " apps is not a list, built-in defaults used");
        return settings;
    }
    // Collected apart, so the default list survives until at least one entry has been read; it is
    // then replaced, not extended.
    std::vector<MoreAppsBuiltInApp> read;
    for (std::size_t i = 0; i < apps->size(); ++i) {
        // Labels count from 1. Of three entries whose second has no name, the log names "app 2"
        // and the other two are kept if they read.
        if (auto app = ReadApp((*apps)[i], label + " app " + std::to_string(i + 1))) read.push_back(std::move(*app));
    }
    if (read.empty()) {
        engine::Log(label + " apps has no usable app, built-in defaults used");
        return settings;
    }
    settings.apps = std::move(read);
    return settings;
}

const MoreAppsSettings& MoreAppsSettings::Shared() {
    // The caller gets a reference into the shared optional. UseContentTable() destroys that object
    // and LoadText() overwrites it, so the reference must not be held across either call.
    auto& settings = SharedSettings();
    if (!settings) {
        const kit::TableText table = kit::ContentTables::Get(ServiceSettings::kFile);
        settings = FromText(table.text, table.source);
    }
    return *settings;
}

void MoreAppsSettings::UseContentTable() { SharedSettings().reset(); }

void MoreAppsSettings::LoadText(const std::string& jsonText, const std::string& source) {
    // Even unreadable text leaves a value here, the defaults, so Shared() does not turn to the
    // content table until UseContentTable() is called.
    SharedSettings() = FromText(jsonText, source);
}

}  // namespace game
