// One simulated battle in this process: starts the location as the map does, lets a policy
// play it through pointer gestures on the battle's controls, and measures the result. Every
// gesture is kept so that the run can be saved as a replay.
#pragma once

#include <cstdint>
#include <string>

#include "app/replay.h"
#include "tools/battlesim/policy.h"
#include "tools/battlesim/statistics.h"

namespace engine {
class Scene;
}

namespace battlesim {

struct RunConfig {
    app::LocationName location;
    int run = 0;
    std::uint64_t seed = 0;
    std::string policy = "balanced";
    double dt = 1.0 / 30.0;
    int width = 1280;
    int height = 720;
    double limitSeconds = 900.0;
};

// A policy decides at most this often (seconds of battle), and only while no gesture runs.
inline constexpr double kDecisionSeconds = 0.5;

struct RunOutput {
    RunResult result;
    app::Replay replay;   // the run's gestures and end, ready to save
};

// The run's seed: a mix of the simulator's seed and the run's index, nothing else, so that
// a run gives the same battle whichever worker plays it.
std::uint64_t RunSeed(std::uint64_t seed, int run);

// Plays one battle. The content must be registered and the process must not have played a
// battle before (the game keeps static state between scenes); BakeAhead's single frames are
// the exception, checked by the simulator's digests staying the same with and without them.
// Unknown policy or location: an Error result and one log line.
RunOutput PlayBattle(const RunConfig& config);

// What the player sees on the battle's screen right now.
PlayerView ReadPlayerView(double seconds);

// The pointer gestures that carry out an action on this screen (none when the control it
// needs is not shown); frames are filled in when each gesture begins.
std::vector<app::ReplayGesture> GesturesFor(const PolicyAction& action, int width, int height);

}  // namespace battlesim
