/*
 * Hands each content table to the reader filed under its name and gathers what that reader logs as
 * the list of problems. The values parsed by the catalogue, castle, opponent and location readers
 * are dropped, since only their log lines matter here. The localization and settings readers
 * change shared state, so their entries restore it before returning.
 */
#include "game/content/content_check.h"

#include <functional>
#include <map>

#include "engine/core/log.h"
#include "game/campaign/location_records.h"
#include "game/content/castle_table.h"
#include "game/content/opponent_table.h"
#include "game/content/unit_catalogue_data.h"
#include "game/services/more_apps_settings.h"
#include "game/services/service_settings.h"
#include "kit/content_tables.h"
#include "kit/localization.h"

namespace game {

namespace {

using Reader = std::function<void(const kit::TableText&)>;

// The reader of each table the game carries. The shared settings readers keep what they read,
// so they are pointed back at the content's tables afterwards, to be read again on first use.
const std::map<std::string, Reader>& Readers() {
    static const std::map<std::string, Reader> readers = {
        {UnitCatalogue::kFile, [](const kit::TableText& t) { UnitCatalogue::Parse(t.text, t.source); }},
        {CastleTable::kFile, [](const kit::TableText& t) { CastleTable::Parse(t.text, t.source); }},
        {OpponentTable::kFile, [](const kit::TableText& t) { OpponentTable::Parse(t.text, t.source); }},
        {LocationRecords::kFile, [](const kit::TableText& t) { LocationRecords::Parse(t.text, t.source); }},
        {"localization.json",
         [](const kit::TableText& t) {
             kit::Localization::LoadTables(t.text, t.source);
             kit::Localization::UseContentTable();
         }},
        {ServiceSettings::kFile,
         [](const kit::TableText& t) {
             // Two readers share this one file, so its problems can come from either. Both load
             // before both are pointed back.
             ServiceSettings::LoadText(t.text, t.source);
             MoreAppsSettings::LoadText(t.text, t.source);
             ServiceSettings::UseContentTable();
             MoreAppsSettings::UseContentTable();
         }},
    };
    return readers;
}

}  // namespace

std::vector<std::string> ContentTableProblems() {
    std::vector<std::string> problems;
    for (const std::string& name : kit::ContentTables::Names()) {
        const auto reader = Readers().find(name);
        // A table without a reader counts as a problem itself, so a new table needs an entry in
        // Readers() to pass.
        if (reader == Readers().end()) {
            problems.push_back(name + ": the game has no reader for this table");
            continue;
        }
        // A fresh capture for each table keeps one table's lines from being counted again for the
        // next. Every captured line counts, whatever its wording: two lines from one table and one
        // table without a reader make three problems.
        engine::LogCapture log;
        reader->second(kit::ContentTables::Get(name));
        problems.insert(problems.end(), log.Lines().begin(), log.Lines().end());
    }
    return problems;
}

}  // namespace game
