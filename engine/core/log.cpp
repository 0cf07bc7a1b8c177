/*
 * Sends log lines to one process-wide sink, or to standard output when that sink is empty. Log and
 * SetLogSink share the sink under one mutex, and LogCapture swaps in a sink of its own and puts
 * the previous one back when it dies.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void Log(std::string_view line) {
    // The sink is copied under the lock but called outside it, so a sink that itself calls Log
    // does not deadlock on the mutex.
    LogSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    // One write per line so lines from the game stay whole when stdout is a pipe.
    std::string out(line);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    _previous = SetLogSink([this](std::string_view line) { _lines.emplace_back(line); });
}

LogCapture::~LogCapture() { SetLogSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
    int count = 0;
    for (const auto& line : _lines)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace engine
