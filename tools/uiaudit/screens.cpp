/*
 * Holds the table of screens the audit walks through: a scene, the saved game written before it
 * loads, the script played in it and, for some, a closing call. The helpers build the saved games
 * from completion keys and the consent key. The table is built on the first GameScreens call and
 * then shared, while its scripts and closing calls run later, from OpenScreen.
 */
#include "tools/uiaudit/screens.h"

#include "engine/core/game_object.h"
#include "game/battle/manager.h"
#include "game/campaign/location_objectives_ui_on_map.h"
#include "kit/interstitial_network_a.h"
#include "kit/localization.h"
#include "kit/review_prompt.h"

namespace uiaudit {

namespace {

using Prefs = std::vector<std::pair<std::string, int>>;

// Puts the consent key in front of a saved game. The two consent dialog entries pass an empty list
// instead, as the dialog is for a player who has not agreed yet.
Prefs Agreed(Prefs more = {}) {
    more.insert(more.begin(), {"AGREED_START_POLICY", 1});
    return more;
}

// Every location of the zones before `zone` won, and `won` of that zone's own; the map opens
// on `zone` unless it is the one just opened (the map then tells of it first).
Prefs Progress(int zone, int won, bool justOpened = false, int perZone = 6) {
    // Zones and locations count from 0, so Progress(2, 1) serves "map zone 3": twelve keys from
    // 0_0COMPLETE to 1_5COMPLETE, then 2_0COMPLETE, with the consent key before them and
    // LAST_PLAYED_ZONE = 2 after, fifteen entries in all.
    Prefs prefs = Agreed();
    for (int z = 0; z < zone; ++z)
        for (int l = 0; l < perZone; ++l) prefs.emplace_back(std::to_string(z) + "_" + std::to_string(l) + "COMPLETE", 1);
    for (int l = 0; l < won; ++l) prefs.emplace_back(std::to_string(zone) + "_" + std::to_string(l) + "COMPLETE", 1);
    // Leaving this key out is what marks a zone as just opened: Progress(1, 0, true) holds only
    // the consent key and the six wins of zone 0, and its script expects the notification window.
    if (!justOpened) prefs.emplace_back("LAST_PLAYED_ZONE", zone);
    return prefs;
}

// A battle past its start panel, with the tutorial of the first mission out of the way.
constexpr const char* kBattleStarted = "wait 2.5\n";
// LAST_PLAYED_ZONE is what sets these battles apart from the "tutorial" entry, which plays the
// same scene and script without it. The table copies this list on the first GameScreens call, so
// that call must not come from another file's static initializer, which may run before this list
// is built.
const Prefs kBattlePrefs{{"AGREED_START_POLICY", 1}, {"LAST_PLAYED_ZONE", 1}};

}  // namespace

// The names head the findings, and --screen picks by a part of them, case included: "battle" opens
// six screens, and "map" also catches "battle minimap".
const std::vector<ScreenSetup>& GameScreens() {
    static const std::vector<ScreenSetup> screens{
        {"map zone 1", "Map", Agreed(), "wait 0.5\n", {}},
        {"map mission panel", "Map", Agreed(), "wait 0.5\ntap \"Location 0_0\"\nwait 0.6\nexpect-active \"Mission page\"\n", {}},
        // A locked location's button is hidden, so its page is opened the way a press on it would.
        {"map need more stars", "Map", Agreed(), "wait 0.5\n",
         [] {
             // The name has to match the scene's object: when either lookup finds nothing, the
             // call does nothing and the plain map is audited.
             if (engine::GameObject* panel = engine::GameObject::Find("Objectives panel"))
                 if (auto* page = panel->GetComponent<game::LocationObjectivesUIOnMap>()) page->SetNeedMoreStars(nullptr, 0);
         }},
        {"map zone unlocked notice", "Map", Progress(1, 0, true), "wait 0.5\nexpect-active \"Notification window\"\n", {}},
        {"map zone 2", "Map", Progress(1, 1), "wait 0.5\n", {}},
        {"map zone 3", "Map", Progress(2, 1), "wait 0.5\n", {}},
        {"map zone 4", "Map", Progress(3, 1), "wait 0.5\n", {}},
        {"map endless", "Map", Progress(4, 0), "wait 0.5\n", {}},
        {"map zone locked", "Map", Agreed(), "wait 0.5\ntap \"Previous zone button\"\nwait 0.6\nexpect-active \"Zone locked panel\"\n", {}},
        {"consent dialog", "Map", {}, "wait 0.6\nexpect-active \"Start policy\"\n", {}},
        {"consent dialog ticked", "Map", {}, "wait 0.6\ntap \"Start policy toggle\"\nwait 0.2\n", {}},
        {"privacy screen", "Map", Agreed(), "wait 0.5\ntap \"Privacy banner\"\nwait 0.3\nexpect-active \"Privacy screen\"\n", {}},
        {"privacy partners", "Map", Agreed(),
         "wait 0.5\ntap \"Privacy banner\"\nwait 0.3\ntap \"Partner links button\"\nwait 0.3\nexpect-active \"Privacy links page\"\n", {}},
        {"privacy withdraw dialog", "Map", Agreed(),
         "wait 0.5\ntap \"Privacy banner\"\nwait 0.3\ntap \"Open opt-out dialog button\"\nwait 0.3\nexpect-active \"Opt-out dialog\"\n", {}},
        {"advertisement", "Map", Agreed(), "wait 0.5\n", [] { kit::ShowLocalAdvertisementPanel("Network A"); }},
        {"review dialog", "Map", Agreed(), "wait 0.5\n",
         [] {
             // The game's own texts, in the language of the run.
             kit::ReviewPrompt::AskForReview(0, 0.0f, 0.0f, kit::Localization::Get("REVIEW_HELLO"),
                                             kit::Localization::Get("REVIEW_TEXT_GOOGLE"), false);
         }},
        {"battle", "Game", kBattlePrefs, kBattleStarted, {}},
        {"battle pause menu", "Game", kBattlePrefs, std::string(kBattleStarted) + "key escape\nwait 0.2\nexpect-active \"Pause panel\"\n", {}},
        {"battle mission panel", "Game", kBattlePrefs, std::string(kBattleStarted) + "tap \"Mission button\"\nwait 0.2\nexpect-active \"Mission card\"\n", {}},
        {"battle minimap", "Game", kBattlePrefs, std::string(kBattleStarted) + "tap \"Show\\/hide minimap\"\nwait 0.2\nexpect-active \"Minimap\"\n", {}},
        {"battle defeat", "Game", kBattlePrefs, std::string(kBattleStarted) + "tap \"Surrender button\"\nwait 0.5\nexpect-active \"Game over panel\"\n", {}},
        {"battle victory", "Game", kBattlePrefs, kBattleStarted,
         [] {
             // Instance is read when the call runs, with the battle loaded, not when the table is
             // built.
             if (game::Manager::Instance) game::Manager::Instance->ShowVictory();
         }},
        {"tutorial", "Game", Agreed(), kBattleStarted, {}},
        {"outro first", "Outro0", Agreed(), "wait 1.5\n", {}},
        {"outro second", "Outro1", Agreed(), "wait 1.5\n", {}},
        {"unit gallery", "CharacterCustomization", Agreed(), "wait 0.5\n", {}},
    };
    return screens;
}

}  // namespace uiaudit
