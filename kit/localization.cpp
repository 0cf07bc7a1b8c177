/*
 * Looks up texts by key in tables that are parsed on first use and kept in one shared state. A
 * lookup makes sure the tables are loaded, settles the current language if none is chosen yet,
 * then tries that language, English and finally the key itself. Switching the table source only
 * marks the state as not loaded and forgets the language, so the next lookup does the work.
 * Loading a JSON text directly also counts as loaded, which keeps the lazy load from replacing it.
 */
#include "kit/localization.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/content_tables.h"

namespace kit {

namespace {

using nlohmann::json;
using Table = std::map<std::string, std::string>;

constexpr const char* kEnglish = "EN";

constexpr const char* kTableName = "localization.json";

struct State {
    std::optional<std::string> tableFile;            // none: the content's table

    bool loaded = false;
    std::map<std::string, Table> tables;             // language code -> key -> text
    std::optional<std::string> current;              // chosen by SetLanguage or from the system
    std::optional<std::string> systemOverride;       // set by tests
    std::set<std::string> loggedMissingKeys;         // one line per unknown key, not per frame
};

State& S() {
    static State state;
    return state;
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Accepts "EN" or "FIL" but not "en" or "zh-CN". Lookups use upper-case codes, so a table under a
// lower-case code could not be found.
bool IsLanguageCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 3) return false;
    for (char c : code)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

void EnsureLoaded() {
    State& s = S();
    if (s.loaded) return;
    s.loaded = true;   // a broken file is reported once, not on every lookup
    if (!s.tableFile) {
        const TableText table = ContentTables::Get(kTableName);
        Localization::LoadTables(table.text, table.source);
        return;
    }
    const auto text = ContentTables::ReadFile(*s.tableFile);
    if (!text) {
        engine::Log("Localization table unreadable, texts show their keys: " + *s.tableFile);
        return;
    }
    Localization::LoadTables(*text, kTableName);
}

// The language part of a locale name: "zh_CN.UTF-8" -> "ZH", "C" and "POSIX" -> none.
std::string LanguageOfLocale(const std::string& locale) {
    // Without a separator find_first_of gives npos and substr keeps the whole name. "C.UTF-8" is
    // cut to "C" first and so also counts as no language.
    const std::string language = Upper(locale.substr(0, locale.find_first_of("_.@")));
    if (language == "C" || language == "POSIX") return "";
    return language;
}

std::string SystemLanguage() {
    State& s = S();
    // An override of "" still counts as set: it yields no language and the environment is not
    // consulted.
    if (s.systemOverride) return LanguageOfLocale(*s.systemOverride);
    // The usual precedence of the C library: the first of these that is set and not empty.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even if it names no language: LC_ALL=C with
        // LANG=zh_CN.UTF-8 gives none, and so English.
        if (value && *value) return LanguageOfLocale(value);
    }
    return "";
}

const std::string& Current() {
    State& s = S();
    // Loading has to come first, because the system language is taken only if a table for it
    // exists. With "FR" from the system and only EN and ZH loaded, the choice is EN.
    EnsureLoaded();
    if (!s.current) {
        const std::string system = SystemLanguage();
        s.current = s.tables.count(system) ? system : std::string(kEnglish);
    }
    return *s.current;
}

// The pointer leads into the shared tables and is good only until they are cleared or replaced.
// Null means that either the language or the key is absent.
const std::string* Find(const std::string& language, const std::string& key) {
    const auto table = S().tables.find(language);
    if (table == S().tables.end()) return nullptr;
    const auto text = table->second.find(key);
    return text == table->second.end() ? nullptr : &text->second;
}

}  // namespace

bool Localization::LoadTables(const std::string& jsonText, const std::string& source) {
    State& s = S();
    s.loaded = true;
    // Cleared before parsing, so a text that fails leaves no tables rather than the previous ones.
    s.tables.clear();
    s.loggedMissingKeys.clear();

    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::exception& error) {
        engine::Log(source + ": not valid JSON, texts show their keys: " + error.what());
        return false;
    }
    if (!root.is_object()) {
        engine::Log(source + ": needs an object of languages, texts show their keys");
        return false;
    }

    for (const auto& [code, entries] : root.items()) {
        if (!IsLanguageCode(code)) {
            engine::Log(source + ": a language code needs 2 or 3 capital letters, skipped = " + code);
            continue;
        }
        if (!entries.is_object()) {
            engine::Log(source + ": language needs an object of texts, skipped = " + code);
            continue;
        }
        // Creates the table even if no entry follows, so a language with an empty object can be
        // selected and shows English throughout.
        Table& table = s.tables[code];
        for (const auto& [key, text] : entries.items()) {
            if (key.empty() || !text.is_string()) {
                engine::Log(source + ": " + code + " needs a text for each key, skipped = \"" + key + "\"");
                continue;
            }
            table[key] = text.get<std::string>();
        }
    }

    // The check runs from the English keys outwards; a key that only another language has is not
    // reported.
    const auto english = s.tables.find(kEnglish);
    if (english == s.tables.end()) {
        engine::Log(source + ": no English table, missing texts show their keys");
    } else {
        // A language without a key shows the English text instead; say so once at load.
        for (const auto& [code, table] : s.tables)
            for (const auto& [key, text] : english->second)
                if (!table.count(key)) engine::Log(source + ": " + code + " has no text, shows English, for key = " + key);
    }
    // A language chosen before that no longer exists falls back to English.
    if (s.current && !s.tables.count(*s.current) && *s.current != kEnglish) s.current = kEnglish;
    // True says that the text was an object of languages, even if entries were skipped or English
    // is missing.
    return true;
}

std::string Localization::Get(const std::string& key) {
    const std::string& language = Current();
    if (const std::string* text = Find(language, key)) return *text;
    if (const std::string* text = Find(kEnglish, key)) return *text;
    // insert reports true only for a key not yet in the set, which limits the log to one line per
    // key until the tables change.
    if (S().loggedMissingKeys.insert(key).second) engine::Log("Localization has no text for key = " + key);
    return key;
}

void Localization::SetLanguage(const std::string& code) {
    EnsureLoaded();
    // Only the case is adjusted: "zh" selects ZH, but a locale name such as "zh_CN" is not
    // shortened and is refused.
    const std::string wanted = Upper(code);
    // English is always selectable: it is the fallback even with no table loaded.
    if (wanted != kEnglish && !S().tables.count(wanted)) {
        engine::Log("Localization has no language, keeps " + Current() + ", code = " + code);
        return;
    }
    S().current = wanted;
}

std::string Localization::CurrentLanguageCode() { return Current(); }

void Localization::SetSystemLanguageForTests(const std::string& code) {
    S().systemOverride = code;
    // The loaded tables stay; only the language is worked out again on the next lookup.
    S().current.reset();
}

void Localization::ClearSystemLanguageForTests() {
    S().systemOverride.reset();
    S().current.reset();
}

void Localization::UseTableFile(const std::string& path) { UseTable(path); }

void Localization::UseContentTable() { UseTable(std::nullopt); }

// Nothing is read here, so a bad path shows up in the log at the next lookup, not at this call.
void Localization::UseTable(std::optional<std::string> path) {
    State& s = S();
    s.tableFile = std::move(path);
    s.loaded = false;
    s.tables.clear();
    s.loggedMissingKeys.clear();
    s.current.reset();
}

}  // namespace kit
