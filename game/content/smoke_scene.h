// A small scene that exercises the loop, the interface and automation until the battle exists:
// a button that counts taps into a label.
#pragma once

namespace game {

void RegisterSmokeScene();

}  // namespace game
