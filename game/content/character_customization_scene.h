// The "CharacterCustomization" scene: a gallery of the player's army, one figure of each unit
// kind of the roster side by side ("PlayerUnits/" + kind, as the battle builds them, without
// their behaviour), a name under each, and a "Back button" to the map.
#pragma once

namespace game {

inline constexpr const char* kCharacterCustomizationSceneName = "CharacterCustomization";

// The unit templates are looked up when the scene is built, so the battle's templates may be
// registered before or after this. A kind without a template is one log line and a gap.
void RegisterCharacterCustomizationScene();

}  // namespace game
