// The scene "Map", hub of the app: the map screen's controller, camera, interface (zone title,
// star counter, zone arrows, lock panel, both objectives panels, notification window, lower
// information bar, fade), sounds and selection marker. Registering it also registers the
// five zone layouts and "FullScreenObjectiveUI".
#pragma once

namespace game {

void RegisterMapScene();

}  // namespace game
