/*
 * Loads the services' settings on demand and keeps the validated result in one process-wide state.
 * Shared() parses only when that state holds no result; switching the source empties it, while
 * LoadText fills it directly. Parsing starts from an object full of defaults, and each section
 * reader overwrites just the values that pass their check, so one bad section leaves the others
 * intact.
 */
#include "game/services/service_settings.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/content_tables.h"

namespace game {

namespace {

using nlohmann::json;

constexpr std::size_t kNetworkBAppIdLength = 24;
constexpr std::size_t kNetworkBAppSignatureLength = 40;
constexpr std::size_t kNetworkASdkKeyLength = 86;

// An empty `settings` means the next Shared() has to load; `file` only decides where from.
struct State {
    std::optional<std::string> file;   // none: the content's table
    std::optional<ServiceSettings> settings;
};

// The function-local static is built on first call, so the state is ready even for callers that
// run during static initialisation.
State& Shared() {
    static State state;
    return state;
}

// The length is compared first, and capitals are refused: "3f" passes for length 2, "3F" does not.
bool IsLowerHex(const std::string& text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool IsStoreLink(const std::string& text) {
    // rfind with start position 0 can match only at the very beginning, so a scheme further inside
    // the text does not count.
    const bool knownScheme = text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0 ||
                             text.rfind("market://", 0) == 0;
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes above 0x7f would be negative where char is signed and would be
        // taken for control characters.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
    return knownScheme && plain;
}

// Log lines count accounts from 1, so index 0 is reported as "account 1".
std::string AccountLabel(const std::string& source, std::size_t index) {
    return "ServiceSettings: " + source + " account " + std::to_string(index + 1);
}

}  // namespace

// Built in are only the accounts' labels: the credentials come from the settings file alone.
std::array<AdAccount, 2> ServiceSettings::DefaultAccounts() {
    // An empty credential fails each of the form checks below, so an empty field reliably marks
    // one that was never validly supplied.
    return {AdAccount{"Kestrow GooglePlay", "", "", ""}, AdAccount{"Pellandor GooglePlay", "", "", ""}};
}

bool ServiceSettings::IsNetworkBAppId(const std::string& text) { return IsLowerHex(text, kNetworkBAppIdLength); }

bool ServiceSettings::IsNetworkBAppSignature(const std::string& text) {
    return IsLowerHex(text, kNetworkBAppSignatureLength);
}

bool ServiceSettings::IsNetworkASdkKey(const std::string& text) {
    return text.size() == kNetworkASdkKeyLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
           });
}

const ServiceSettings& ServiceSettings::Shared() {
    // Qualified because the plain name would find this member function instead of the state
    // accessor. The returned reference points into that state: do not keep it across UseFile or
    // UseContentTable, which destroy the object it refers to.
    State& s = game::Shared();
    if (!s.settings) {
        if (!s.file) {
            const kit::TableText table = kit::ContentTables::Get(kFile);
            s.settings = FromText(table.text, table.source);
        } else if (const auto text = kit::ContentTables::ReadFile(*s.file)) {
            s.settings = FromText(*text, *s.file);
        } else {
            // The defaults are cached like a normal result, so the failure is logged once and the
            // file is not tried again until the source is set anew.
            engine::Log("ServiceSettings: cannot read " + *s.file + ", built-in defaults used");
            s.settings = ServiceSettings{};
        }
    }
    return *s.settings;
}

// Nothing is opened here; an unreadable path shows up only at the next Shared().
void ServiceSettings::UseFile(const std::string& path) {
    State& s = game::Shared();
    s.file = path;
    s.settings.reset();
}

void ServiceSettings::UseContentTable() {
    State& s = game::Shared();
    s.file.reset();
    s.settings.reset();
}

// Leaves the chosen source alone, so this text stays in force until UseFile or UseContentTable
// drops it.
void ServiceSettings::LoadText(const std::string& jsonText, const std::string& source) {
    game::Shared().settings = FromText(jsonText, source);
}

ServiceSettings ServiceSettings::FromText(const std::string& jsonText, const std::string& source) {
    ServiceSettings settings;
    json root;
    // parse_error derives from json::exception, so its handler has to come first for the byte
    // position to be reported.
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        // Only the position: the parser's message quotes the text, which may hold credentials.
        engine::Log("ServiceSettings: " + source + " is not valid JSON near byte " + std::to_string(e.byte) +
                    ", built-in defaults used");
        return settings;
    } catch (const json::exception&) {
        // A number too large for a double (1e999) is reported this way, with the text quoted.
        engine::Log("ServiceSettings: " + source + " holds a number out of range, built-in defaults used");
        return settings;
    }
    // Texts such as [] or 5 are valid JSON but have no named sections; stopping here gives one log
    // line instead of one per section.
    if (!root.is_object()) {
        engine::Log("ServiceSettings: " + source + " is not a JSON object, built-in defaults used");
        return settings;
    }
    settings.ReadAccounts(root, source);
    settings.ReadReviewStoreLink(root, source);
    settings.ReadPrivacyHosts(root, source);
    return settings;
}

void ServiceSettings::ReadAccounts(const json& root, const std::string& source) {
    const auto entry = root.find("accounts");
    // The type test is needed besides the size, since an object with two keys also has size 2. A
    // list of one or three is refused whole, and both accounts keep their defaults.
    if (entry == root.end() || !entry->is_array() || entry->size() != accounts.size()) {
        engine::Log("ServiceSettings: " + source + " accounts is not a list of two accounts, built-in defaults used");
        return;
    }
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const json& given = (*entry)[i];
        if (!given.is_object()) {
            engine::Log(AccountLabel(source, i) + " is not an object, built-in default used");
            // The other account is still read.
            continue;
        }
        AdAccount& account = accounts[i];
        // Reads one field; a bad value is reported by field name only, never by its text.
        const auto read = [&](const char* field, std::string& target, bool (*valid)(const std::string&),
                              const char* form) {
            const auto value = given.find(field);
            // The order matters: get<std::string>() throws on a value of another type, so the
            // string test must precede it.
            if (value == given.end() || !value->is_string() || !valid(value->get<std::string>())) {
                engine::Log(AccountLabel(source, i) + " " + field + " is not " + form + ", built-in default used");
                return;
            }
            target = value->get<std::string>();
        };
        read("NAME", account.NAME, [](const std::string& text) { return !text.empty(); }, "a non-empty text");
        // Fields are judged separately: a 23-character id is logged and stays empty, while the
        // remaining fields are still taken.
        read("networkBAppId", account.networkBAppId, IsNetworkBAppId, "24 lowercase hexadecimal characters");
        read("networkBAppSignature", account.networkBAppSignature, IsNetworkBAppSignature,
             "40 lowercase hexadecimal characters");
        read("networkASdkKey", account.networkASdkKey, IsNetworkASdkKey, "86 letters, digits or hyphens");
    }
}

void ServiceSettings::ReadReviewStoreLink(const json& root, const std::string& source) {
    const auto entry = root.find("reviewStoreLink");
    if (entry == root.end() || !entry->is_string() || !IsStoreLink(entry->get<std::string>())) {
        engine::Log("ServiceSettings: " + source +
                    " reviewStoreLink is not an http, https or market address, built-in default used");
        return;
    }
    reviewStoreLink = entry->get<std::string>();
}

bool ServiceSettings::IsPrivacyHost(const std::string& text) {
    std::string rest;
    if (text.rfind("https://", 0) == 0) rest = text.substr(8);
    else if (text.rfind("http://", 0) == 0) rest = text.substr(7);
    else return false;
    // Letters, digits, dots, hyphens and a port: anything else (a path, a query, a user part)
    // would change where the appended page path leads.
    return !rest.empty() && rest.front() != '.' && rest.front() != '-' &&
           std::all_of(rest.begin(), rest.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                      c == '-' || c == ':';
           });
}

void ServiceSettings::ReadPrivacyHosts(const json& root, const std::string& source) {
    const auto entry = root.find("privacyHosts");
    if (entry == root.end() || !entry->is_object()) {
        engine::Log("ServiceSettings: " + source + " privacyHosts is not an object, built-in defaults used");
        return;
    }
    // Each row ties a JSON key to the member it fills, so one loop serves them all; a new host
    // needs a row here or its entry is ignored.
    const std::pair<const char*, std::string*> fields[] = {
        {"publisher", &privacyHosts.publisher}, {"google", &privacyHosts.google},
        {"networkB", &privacyHosts.networkB},   {"vungle", &privacyHosts.vungle},
        {"networkA", &privacyHosts.networkA},   {"flurry", &privacyHosts.flurry},
        {"engineAds", &privacyHosts.engineAds}};
    for (const auto& [field, target] : fields) {
        const auto value = entry->find(field);
        if (value == entry->end() || !value->is_string() || !IsPrivacyHost(value->get<std::string>())) {
            engine::Log("ServiceSettings: " + source + " privacyHosts " + field +
                        " is not an http or https host address, built-in default used");
            continue;
        }
        *target = value->get<std::string>();
    }
}

}  // namespace game
