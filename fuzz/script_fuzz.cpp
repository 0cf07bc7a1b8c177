// Feeds arbitrary bytes to the input-script reader as a whole script file: it must never
// crash, read outside the text or hang, and what it returns must keep its promises (a refusal
// names the file and one line and keeps no steps; accepted steps carry their own line and
// bounded durations; a checked pattern is compiled).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/script.h"

namespace {

constexpr std::string_view kSource = "fuzz.script";

bool TakesSeconds(app::StepKind kind) {
    using app::StepKind;
    return kind == StepKind::Wait || kind == StepKind::Drag || kind == StepKind::Hold ||
           kind == StepKind::WaitUntilActive;
}

bool TakesPath(app::StepKind kind) {
    using app::StepKind;
    return kind == StepKind::TapObject || kind == StepKind::Print || kind == StepKind::Expect ||
           kind == StepKind::ExpectActive || kind == StepKind::ExpectInactive ||
           kind == StepKind::WaitUntilActive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::ParsedScript parsed = app::ParseScript(text, kSource);

    if (!parsed.error.empty()) {
        if (!parsed.script.steps.empty()) std::abort();   // a refusal runs nothing
        if (parsed.error.rfind(std::string(kSource) + ":", 0) != 0) std::abort();
        return 0;
    }
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    int previousLine = 0;
    for (const app::ScriptStep& step : parsed.script.steps) {
        if (step.line <= previousLine || step.line > lines) std::abort();
        previousLine = step.line;
        if (TakesSeconds(step.kind) && !(step.seconds >= 0.0 && step.seconds <= app::kMaxRunSeconds))
            std::abort();
        if (TakesPath(step.kind) && step.path.names.empty()) std::abort();
        for (const std::string& name : step.path.names)
            if (name.empty()) std::abort();
        if (step.kind == app::StepKind::Expect && !step.regex) std::abort();
    }
    return 0;
}
