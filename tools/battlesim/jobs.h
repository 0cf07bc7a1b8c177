// Runs many simulated battles in parallel processes. The game keeps static state for the
// whole process, so every run gets a process of its own, forked from a parent that has
// loaded the content but never played: each run starts from the same state whichever slot
// plays it, and results do not depend on the number of jobs. At most `jobs` run at once.
#pragma once

#include <functional>
#include <vector>

#include "tools/battlesim/statistics.h"

namespace battlesim {

struct JobSpec {
    // Plays run `index` in the forked child and returns its result. It may print nothing
    // to standard output: the child's only channel back is its pipe.
    std::function<RunResult(int index)> play;
    // What a run that died (crash, no result) reports; filled in with outcome Error.
    std::function<RunResult(int index)> failed;
    // Called in the parent as each run finishes (any order), e.g. for the progress bar.
    std::function<void(const RunResult&)> finished;
};

// Plays runs 0 .. count-1 with at most `jobs` processes at once; results in index order.
// jobs < 2 still forks (one process at a time), so a crashing run never takes the
// simulator down with it.
std::vector<RunResult> RunJobs(int count, int jobs, const JobSpec& spec);

}  // namespace battlesim
