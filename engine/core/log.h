// Diagnostics: single plain lines, no levels. The game writes to stdout; tests capture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line to the current sink (standard output unless a sink is installed).
void Log(std::string_view line);

// Replaces the sink; an empty function restores standard output. Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

// Collects every line written while it lives (tests); restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;   // any line holding the fragment
    int Count(std::string_view fragment) const;       // lines holding the fragment
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    LogSink _previous;
};

}  // namespace engine
