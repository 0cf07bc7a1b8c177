// A one-line progress bar on standard error for long simulations: runs done, rate and the
// time left. Silent when asked or when standard error is not a terminal.
#pragma once

#include <chrono>
#include <string>

namespace battlesim {

class ProgressBar {
public:
    ProgressBar(int total, bool enabled);
    void Advance();   // one run done; redraws at most a few times a second
    void Finish();    // clears the line

    // The bar's text for `done` of `total` after `elapsedSeconds` (pure: tests).
    static std::string Line(int done, int total, double elapsedSeconds);

private:
    int _total;
    int _done = 0;
    bool _enabled;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _lastDraw;
};

}  // namespace battlesim
