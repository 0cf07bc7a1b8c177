// Localized texts by key, in the current language. The tables are a content table
// (game/content/data/localization.json: {"EN": {"KEY": "text", ...}, "ZH": {...}}, compiled
// in; see kit/content_tables.h), loaded
// and validated on first use; a bad entry is one log line and is skipped, and a missing or
// broken file leaves no texts (every lookup returns its key) with one log line. The current language starts from the system locale (LC_ALL, then LANG:
// "zh_CN.UTF-8" gives "ZH") when a table for it exists, English ("EN") otherwise.
#pragma once

#include <optional>
#include <string>

namespace kit {

class Localization {
public:
    Localization() = delete;

    // The text in the current language; falls back to English when the current language
    // lacks the key; an unknown key returns the key itself, with one log line.
    static std::string Get(const std::string& key);
    // "EN", "ZH", ... (case-insensitive); an unknown code logs one line and changes nothing.
    static void SetLanguage(const std::string& code);
    static std::string CurrentLanguageCode();

    // Stands in for the system locale (a code "ZH" or a locale name "zh_CN.UTF-8"; "" = none)
    // and forgets any language chosen so far, so the next call starts over from it.
    static void SetSystemLanguageForTests(const std::string& code);
    static void ClearSystemLanguageForTests();   // back to LC_ALL / LC_MESSAGES / LANG

    // Reads the tables from another file from now on (the next lookup loads it).
    static void UseTableFile(const std::string& path);
    // Back to the content's table (the next lookup loads it).
    static void UseContentTable();
    // Replaces the tables with a parsed and validated JSON text; `source` names it in log
    // lines. A text that is not a table object at all leaves no tables (false).
    static bool LoadTables(const std::string& jsonText, const std::string& source);

private:
    static void UseTable(std::optional<std::string> path);
};

}  // namespace kit
