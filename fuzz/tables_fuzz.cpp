// Feeds the same arbitrary bytes to every content-table reader: units, castles, opponents,
// localization and the services' settings (advertising accounts, links, the cross-promotion
// section). Each must never crash or hang, and each must hand back what it promises whatever
// the text: every unit kind has an entry, every castle index a layout with pieces, every
// opponent a kind to build, the button an app to show, and no number that is not finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/log.h"
#include "game/battle/battle_types.h"
#include "game/content/castle_table.h"
#include "game/content/opponent_table.h"
#include "game/content/unit_catalogue_data.h"
#include "game/services/more_apps_settings.h"
#include "game/services/service_settings.h"
#include "kit/localization.h"

namespace {

// An abort ends the process, so the fuzzer keeps the input that broke the promise. Unlike assert,
// the check also stays in builds that define NDEBUG.
void Require(bool promise) {
    if (!promise) std::abort();
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Asks for every kind by its number, from 0 to kUnitTypesCount - 1, and compares entry.type with
// the kind asked for, so an entry handed back for the wrong kind fails too.
void CheckUnits(std::string_view text) {
    const game::UnitCatalogue units = game::UnitCatalogue::Parse(text, "units.json");
    for (int value = 0; value < game::kUnitTypesCount; ++value) {
        const auto type = static_cast<game::UnitTypes>(value);
        const game::UnitCatalogueEntry& entry = units.Entry(type);
        Require(entry.type == type && entry.troopCosts >= 0 && entry.buildTime >= 0);
        const game::UnitStats& s = entry.stats;
        // Both tests are needed: infinity is greater than zero and only isfinite stops it, while 0
        // and -1 are finite and only the comparison stops them.
        Require(std::isfinite(s.lives) && s.lives > 0.0f && std::isfinite(s.speed) && s.speed > 0.0f);
        Require(std::isfinite(s.damage) && std::isfinite(s.stoppingDistance) &&
                std::isfinite(s.minAttackDistance) && std::isfinite(s.height) && Finite(s.color));
    }
}

void CheckCastles(std::string_view text) {
    const game::CastleTable castles = game::CastleTable::Parse(text, "castles.json");
    Require(std::isfinite(castles.playerX) && std::isfinite(castles.enemyX));
    for (const game::CastleSide* side : {&castles.player, &castles.enemy}) {
        Require(side->count >= 1);
        // Tries the first layout, the last and one index past the end. With a count of 3 that is
        // 0, 2 and 3; with a count of 1 it is 0, 0 and 1. The count check above keeps the middle
        // index from being negative.
        for (int index : {0, side->count - 1, side->count}) {
            const game::CastleLayout& layout = castles.LayoutFor(*side, index);
            Require(!layout.pieces.empty());
            Require(std::isfinite(layout.defense) && std::isfinite(layout.gate) &&
                    std::isfinite(layout.camera));
            for (const game::CastlePieceSpec& piece : layout.pieces)
                Require(Finite(piece.position) && Finite(piece.scale) && std::isfinite(piece.lives) &&
                        std::isfinite(piece.size));
            Require(Finite(castles.ColorFor(*side, index)));
        }
    }
}

void CheckOpponents(std::string_view text) {
    const game::OpponentTable opponents = game::OpponentTable::Parse(text, "opponents.json");
    // The list mixes small indices, the largest one the table names and a negative one; each must
    // still give an opponent with something to build.
    for (int index : {0, 1, 7, game::OpponentTable::kMaxCastleIndex, -1}) {
        const game::OpponentSpec& spec = opponents.For(index);
        Require(!spec.unitTypes.empty());
        for (game::UnitTypes type : spec.unitTypes) Require(game::IsValidUnitType(type));
        // Equal bounds pass, so a fixed delay such as 2 to 2 is accepted, but 3 to 2 is not.
        Require(std::isfinite(spec.timerBuildAddMin) && std::isfinite(spec.timerBuildAddMax) &&
                spec.timerBuildAddMin <= spec.timerBuildAddMax);
    }
}

// Nothing is compared here: a lookup may return whatever it likes, and only a crash or a hang
// counts as a failure.
void CheckLocalization(const std::string& text) {
    kit::Localization::LoadTables(text, "localization.json");
    kit::Localization::SetLanguage("EN");
    (void)kit::Localization::Get("UNLOCKED_A");
    kit::Localization::SetLanguage("ZH");
    (void)kit::Localization::Get("REVIEW_TEXT_GOOGLE");
    (void)kit::Localization::CurrentLanguageCode();
}

// Results are read back through Shared(), so each LoadText must run before the checks on its
// settings.
void CheckServices(const std::string& text) {
    game::ServiceSettings::LoadText(text, "services.json");
    const game::ServiceSettings& settings = game::ServiceSettings::Shared();
    for (const game::AdAccount& account : settings.accounts) {
        // An account field may be left empty, but one that is filled in must pass its format
        // check.
        Require(account.networkBAppId.empty() || game::ServiceSettings::IsNetworkBAppId(account.networkBAppId));
        Require(account.networkBAppSignature.empty() ||
                game::ServiceSettings::IsNetworkBAppSignature(account.networkBAppSignature));
        Require(account.networkASdkKey.empty() || game::ServiceSettings::IsNetworkASdkKey(account.networkASdkKey));
    }
    const game::PrivacyHosts& hosts = settings.privacyHosts;
    // Hosts get no such exception for empty text: each one goes straight to IsPrivacyHost. The
    // list holds pointers so that no string is copied.
    for (const std::string* host : {&hosts.publisher, &hosts.google, &hosts.networkB, &hosts.vungle,
                                    &hosts.networkA, &hosts.flurry, &hosts.engineAds})
        Require(game::ServiceSettings::IsPrivacyHost(*host));

    game::MoreAppsSettings::LoadText(text, "services.json");
    const game::MoreAppsSettings& moreApps = game::MoreAppsSettings::Shared();
    Require(game::MoreAppsSettings::IsWebAddress(moreApps.xmlUrl));
    Require(!moreApps.apps.empty());
    for (const game::MoreAppsBuiltInApp& app : moreApps.apps)
        Require(game::MoreAppsSettings::IsStoreLink(app.storeLink));
}

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Bad tables log a line per field; the lines are not what is under test here.
    engine::SetLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input has no terminating zero, so it is copied by length; zero bytes inside it are kept.
    // The one copy serves both the string_view and the string parameters below.
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckUnits(text);
    CheckCastles(text);
    CheckOpponents(text);
    CheckLocalization(text);
    CheckServices(text);
    return 0;
}
