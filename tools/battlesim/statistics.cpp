/*
 * Converts battle results to and from a line of text and condenses many of them into one summary
 * per location. Summarise groups the runs, counts their outcomes and hands the counts to
 * WilsonInterval and the battle times to Quantile. The outcome words come from OutcomeName for
 * both writing and reading, so changing one changes the line format.
 */
#include "tools/battlesim/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace battlesim {

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Victory: return "victory";
        case Outcome::Defeat: return "defeat";
        case Outcome::Timeout: return "timeout";
        case Outcome::Error: return "error";
    }
    // Reached by a value outside the enum, such as one cast from an integer.
    return "error";
}

// On an unknown word `outcome` is left untouched, so the caller's earlier value stands.
bool ParseOutcome(const std::string& text, Outcome& outcome) {
    for (Outcome o : {Outcome::Victory, Outcome::Defeat, Outcome::Timeout, Outcome::Error})
        if (text == OutcomeName(o)) {
            outcome = o;
            return true;
        }
    return false;
}

// The field order must match DeserializeResult, and the location must be one word without spaces.
// Seventeen significant digits bring a double back exactly. The numbers and the outcome take fewer
// than 200 characters of the buffer, which leaves the rest to the location.
std::string SerializeResult(const RunResult& r) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s %d %llu %s %.17g %d %d %d %d %d %d %lld %llu",
                  r.location.c_str(), r.run, static_cast<unsigned long long>(r.seed),
                  OutcomeName(r.outcome), r.battleSeconds, r.playerTrained, r.playerLost,
                  r.enemyTrained, r.enemyLost, r.goldEarned, r.enemiesKilled,
                  static_cast<long long>(r.frames), static_cast<unsigned long long>(r.digest));
    return buffer;
}

bool DeserializeResult(const std::string& line, RunResult& r) {
    std::istringstream in(line);
    std::string outcome;
    unsigned long long seed = 0, digest = 0;
    long long frames = 0;
    // Reads straight into `r`, so after a false return it may be partly filled and shouldn't be
    // used.
    if (!(in >> r.location >> r.run >> seed >> outcome >> r.battleSeconds >> r.playerTrained >>
          r.playerLost >> r.enemyTrained >> r.enemyLost >> r.goldEarned >> r.enemiesKilled >>
          frames >> digest))
        return false;
    std::string extra;
    // A further word means the line isn't a single result, for example two lines run together.
    if (in >> extra) return false;
    r.seed = seed;
    r.digest = digest;
    r.frames = frames;
    // A NaN time would break the ordering that the sort in Quantile depends on.
    return ParseOutcome(outcome, r.outcome) && std::isfinite(r.battleSeconds);
}

// Stays useful at the extremes: 0 wins in 10 runs gives about 0 to 0.28, where a plain error
// estimate would have no width.
Interval WilsonInterval(int wins, int runs, double z) {
    if (runs <= 0) return {0.0, 1.0};
    const double n = runs;
    // The clamp keeps p * (1 - p) from going negative under the square root.
    const double p = std::clamp(static_cast<double>(wins) / n, 0.0, 1.0);
    const double z2 = z * z;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Takes a copy, so sorting leaves the caller's order alone.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and q 0.25 the position is 0.75, which lies three quarters of the way
    // from 10 to 20: 17.5.
    const double position = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // At q 1 `below` is already the last value, and the cap avoids reading past it.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double share = position - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * share;
}

std::vector<LocationSummary> Summarise(const std::vector<RunResult>& results) {
    std::vector<LocationSummary> summaries;
    std::map<std::string, std::size_t> index;
    std::vector<std::vector<double>> times;
    for (const RunResult& r : results) {
        // `summaries` and `times` grow together, so one index serves both.
        auto [it, added] = index.emplace(r.location, summaries.size());
        if (added) {
            summaries.push_back({});
            summaries.back().location = r.location;
            times.emplace_back();
        }
        LocationSummary& s = summaries[it->second];
        ++s.runs;
        switch (r.outcome) {
            case Outcome::Victory: ++s.wins; break;
            case Outcome::Defeat: ++s.defeats; break;
            case Outcome::Timeout: ++s.timeouts; break;
            case Outcome::Error: ++s.errors; break;
        }
        // Failed runs still count in `runs` and so lower the win rate: 6 wins, 3 defeats and 1
        // error give 0.6. They add no time, and a location with nothing but errors gets quartiles
        // of 0.
        if (r.outcome != Outcome::Error) times[it->second].push_back(r.battleSeconds);
    }
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        LocationSummary& s = summaries[i];
        s.winRate = s.runs > 0 ? static_cast<double>(s.wins) / s.runs : 0.0;
        s.winInterval = WilsonInterval(s.wins, s.runs);
        s.q1Seconds = Quantile(times[i], 0.25);
        s.medianSeconds = Quantile(times[i], 0.5);
        s.q3Seconds = Quantile(times[i], 0.75);
        s.iqrSeconds = s.q3Seconds - s.q1Seconds;
    }
    return summaries;
}

}  // namespace battlesim
