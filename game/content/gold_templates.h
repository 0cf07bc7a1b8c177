// The gold templates: the nugget "Game/Gold/Gold0" (a gold rock whose body shrinks as it is
// mined) and the gold field "Game/Gold/GoldField" that scatters eight of them. Scenery places
// gold fields; castles and props carry RemoveCloseGold to keep their ground clear.
#pragma once

namespace game {

inline constexpr const char* kGoldNuggetPath = "Game/Gold/Gold0";
inline constexpr const char* kGoldFieldPath = "Game/Gold/GoldField";
inline constexpr const char* kGoldNuggetBodyName = "Body";

// Registers the gold templates. Called once at start-up from the content registration.
void RegisterGoldTemplates();

}  // namespace game
