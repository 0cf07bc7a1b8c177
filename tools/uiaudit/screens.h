// Every screen of the game the audit opens: a scene, the saved game it starts from, an input
// script that brings the screen up the way a player would, and where no tap reaches it
// (a battle won, an advertisement, the review dialog) one call that does.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace uiaudit {

struct ScreenSetup {
    std::string name;
    std::string scene;
    std::vector<std::pair<std::string, int>> prefs;  // PlayerPrefs::SetInt before the scene
    std::string script;                              // the input script's steps
    std::function<void()> then;                      // after the script, before the audit
};

const std::vector<ScreenSetup>& GameScreens();

}  // namespace uiaudit
