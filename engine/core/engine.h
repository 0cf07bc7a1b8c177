// The frame loop. One call of Step runs one frame of the active scene, always in this order:
//  1. Time: deltaTime = min(realDt, 0.333) * timeScale; unscaled time kept too.
//  2. Input: the front end or a script has written this frame's state before Step.
//  3. Fixed steps: physics at 50 Hz of game time, then trigger-enter callbacks.
//  4. Start for every component created since the last frame.
//  5. Update of every enabled component on an active object, in creation order.
//  6. Due delayed calls and routines, in due order.
//  7. Navigation: the crowd moves agents by deltaTime; transforms follow.
//  8. LateUpdate.
//  9. End of frame: pending destroys, then a pending scene load; this frame's input edges
//     (presses, releases, deltas) are cleared.
// Drawing is the front end's, after Step.
#pragma once

namespace engine {

class Engine {
public:
    static void Step(float realDeltaTime);
    // Ends the active scene and clears engine state that must not outlive the app's run.
    static void Shutdown();
};

}  // namespace engine
