// The simulator's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace battlesim {

struct SimOptions {
    std::vector<std::string> locations;  // --location, repeatable; "Z_L" or "endless"
    bool all = false;                    // every campaign location and the endless record
    int runs = 20;
    std::string policy = "balanced";
    std::uint64_t seed = 1;
    int jobs = 1;
    double dt = 1.0 / 30.0;
    double limitSeconds = 900.0;
    int width = 1280, height = 720;   // the screen of the runs (and of a recorded replay)
    std::string csvPath, jsonPath, reportPath, recordPath;
    std::string contentDir;   // empty: the tables compiled in (or STONEFRONT_CONTENT_DIR)
    bool quiet = false;
    bool verbose = false;
    bool help = false;
};

struct ParsedSimOptions {
    SimOptions options;
    std::string error;   // one line; empty when good
};

inline constexpr int kMaxRuns = 1000000;
inline constexpr int kMaxJobs = 256;

ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args);
std::string SimUsage();

}  // namespace battlesim
