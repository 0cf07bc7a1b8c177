// Opens one screen headless: fresh preferences in memory, the language, the scene, the input
// script and the closing call, at the given screen size and density. The interface then stands
// as the player would see it, ready for a snapshot.
#pragma once

#include <string>

#include "tools/uiaudit/audit_types.h"
#include "tools/uiaudit/screens.h"

namespace uiaudit {

// Applies a profile's size, density and safe area to the engine's screen.
void ApplyProfile(const Profile& profile);

// False (with the reason) when the scene is unknown, a script step fails or a step names an
// object the scene lacks.
bool OpenScreen(const ScreenSetup& screen, const std::string& language, std::string& error);

// One frame, so that layouts that follow the screen (the safe area) catch up.
void SettleFrame();

}  // namespace uiaudit
