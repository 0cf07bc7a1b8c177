// What one simulated battle produced, and the summary of many runs of one location.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace battlesim {

enum class Outcome { Victory, Defeat, Timeout, Error };
const char* OutcomeName(Outcome outcome);   // "victory", "defeat", "timeout", "error"
bool ParseOutcome(const std::string& text, Outcome& outcome);

struct RunResult {
    std::string location;      // "2_3" or "endless"
    int run = 0;               // index within the location
    std::uint64_t seed = 0;
    Outcome outcome = Outcome::Error;
    double battleSeconds = 0.0;
    int playerTrained = 0;
    int playerLost = 0;
    int enemyTrained = 0;
    int enemyLost = 0;
    int goldEarned = 0;
    int enemiesKilled = 0;
    std::int64_t frames = 0;
    std::uint64_t digest = 0;
};

// One line of space-separated fields, and back (the workers' pipe format).
std::string SerializeResult(const RunResult& result);
bool DeserializeResult(const std::string& line, RunResult& result);

struct Interval {
    double low = 0.0;
    double high = 0.0;
};

// The Wilson score interval of `wins` out of `runs` at the normal quantile z (1.96: 95 %).
// No runs: the whole range 0..1.
Interval WilsonInterval(int wins, int runs, double z = 1.96);

// Quantile by linear interpolation between order statistics (q in 0..1); 0 for no values.
double Quantile(std::vector<double> values, double q);

struct LocationSummary {
    std::string location;
    int runs = 0;
    int wins = 0;
    int defeats = 0;
    int timeouts = 0;
    int errors = 0;
    double winRate = 0.0;
    Interval winInterval;
    double medianSeconds = 0.0;
    double iqrSeconds = 0.0;     // third quartile minus first
    double q1Seconds = 0.0;
    double q3Seconds = 0.0;
};

// Summaries in the order the locations first appear in `results`.
std::vector<LocationSummary> Summarise(const std::vector<RunResult>& results);

}  // namespace battlesim
