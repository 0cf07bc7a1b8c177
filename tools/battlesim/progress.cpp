/*
 * Draws a one-line progress bar on standard error. Each Advance counts one finished run and
 * redraws the line in place, at most every 0.2 s, and Finish erases it. When the bar is disabled,
 * runs are counted but nothing is printed.
 */
#include "tools/battlesim/progress.h"

#include <cstdio>

#include <unistd.h>

namespace battlesim {
namespace {

constexpr int kBarWidth = 30;
constexpr double kRedrawSeconds = 0.2;

// Rounds to the nearest second, then drops seconds from an hour up: 59.6 gives 1m00s, 3700 gives
// 1h01m.
std::string Duration(double seconds) {
    if (seconds < 0.0) seconds = 0.0;
    const long total = static_cast<long>(seconds + 0.5);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ldh%02ldm", total / 3600, (total / 60) % 60);
    else
        std::snprintf(text, sizeof text, "%ldm%02lds", total / 60, total % 60);
    return text;
}

}  // namespace

// Stays off when standard error is not a terminal, which keeps control codes out of log files.
ProgressBar::ProgressBar(int total, bool enabled)
    : _total(total), _enabled(enabled && ::isatty(STDERR_FILENO) == 1),
      _start(std::chrono::steady_clock::now()), _lastDraw(_start) {}

std::string ProgressBar::Line(int done, int total, double elapsedSeconds) {
    const double share = total > 0 ? static_cast<double>(done) / total : 1.0;
    // Rounds down, so the bar is full only when all runs are done. Needs done <= total, or the
    // count of dots would go negative.
    const int filled = static_cast<int>(share * kBarWidth);
    std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                      std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "]";
    const double rate = elapsedSeconds > 0.0 ? done / elapsedSeconds : 0.0;
    char text[160];
    std::snprintf(text, sizeof text, "%s %d/%d runs  %.2f runs/s  %s left", bar.c_str(), done,
                  total, rate,
                  rate > 0.0 ? Duration((total - done) / rate).c_str() : "--");
    return text;
}

void ProgressBar::Advance() {
    ++_done;
    if (!_enabled) return;
    const auto now = std::chrono::steady_clock::now();
    // The last run is drawn regardless of the interval.
    if (_done < _total && std::chrono::duration<double>(now - _lastDraw).count() < kRedrawSeconds)
        return;
    _lastDraw = now;
    const double elapsed = std::chrono::duration<double>(now - _start).count();
    std::fprintf(stderr, "\r%s\033[K", Line(_done, _total, elapsed).c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish() {
    if (!_enabled) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
}

}  // namespace battlesim
