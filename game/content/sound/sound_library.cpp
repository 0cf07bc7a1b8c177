/*
 * Fills one list of clips in the constructor and afterwards only searches it. With an audible
 * backend the recipes run at once; with a silent one they run under MeasureOnly, and each result
 * is replaced by a deferred clip that has the measured length. Clip, Variants and Bed all look
 * names up in that same list, and a miss is logged and comes back as null or an empty vector.
 */
#include "game/content/sound/sound_library.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "game/content/sound/synth.h"
#include "game/content/sound/sound_recipes.h"

namespace game::sound {

const char* BedName(Ambience ambience) {
    switch (ambience) {
        case Ambience::Meadow: return "Bed meadow";
        case Ambience::Hills: return "Bed hills";
        case Ambience::Snow: return "Bed snow";
        case Ambience::Wastes: return "Bed wastes";
        case Ambience::Fire: return "Bed fire";
        case Ambience::Machines: return "Bed machines";
    }
    return "Bed meadow";
}

// The first call builds the library and pays for the synthesis; the language makes that
// initialisation happen once even when threads race for it.
const SoundLibrary& SoundLibrary::Shared() {
    static const SoundLibrary library;
    return library;
}

namespace {

// The whole library's sound, made at once the first time any deferred clip is heard.
struct Synthesised {
    std::once_flag once;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
};

}  // namespace

SoundLibrary::SoundLibrary() {
    if (!engine::AudioBackend::Silent()) {
        for (auto& clip : MakeAllClips()) Add(std::move(clip));
        return;
    }
    // Nobody hears a headless run: the recipes only measure each clip (a battle needs their
    // lengths, which decide how long a sound counts as playing), and the sound itself is made
    // only if something reads a clip's samples.
    std::vector<std::shared_ptr<engine::AudioClip>> measured;
    {
        // The inner braces end measuring before any later code on this thread can ask for real
        // samples.
        MeasureOnly measuring;
        measured = MakeAllClips();
    }
    auto made = std::make_shared<Synthesised>();
    // Slot i must mean the same clip in both runs of MakeAllClips, so a null entry is skipped
    // without shifting the index.
    for (std::size_t i = 0; i < measured.size(); ++i) {
        if (!measured[i]) continue;
        Add(engine::AudioClip::CreateDeferred(
            measured[i]->name(), measured[i]->samples().size(), measured[i]->sampleRate(), [made, i] {
                // Reading one clip makes the whole batch. Readers arriving meanwhile wait here,
                // and the shared pointer keeps the batch alive after the constructor returns.
                std::call_once(made->once, [&made] { made->clips = MakeAllClips(); });
                return made->clips[i] ? made->clips[i]->samples() : std::vector<float>{};
            }));
    }
}

void SoundLibrary::Add(std::shared_ptr<engine::AudioClip> clip) {
    if (clip) _clips.push_back(std::move(clip));
}

namespace {

void LogMissingOnce(const std::string& line) {
    static std::mutex guard;
    static std::set<std::string> logged;
    std::lock_guard lock(guard);
    if (logged.insert(line).second) engine::Log(line);
}

}  // namespace

std::shared_ptr<engine::AudioClip> SoundLibrary::Clip(const std::string& name) const {
    for (const auto& clip : _clips)
        if (clip->name() == name) return clip;
    LogMissingOnce("Sound library has no clip: " + name);
    return nullptr;
}

std::vector<std::shared_ptr<engine::AudioClip>> SoundLibrary::Variants(const std::string& stem) const {
    std::vector<std::shared_ptr<engine::AudioClip>> found;
    // Counts up from 0 and stops at the first gap: with "Sword 0" to "Sword 2" present, i = 3 ends
    // the search, and a "Sword 4" would not be found.
    for (int i = 0;; ++i) {
        const std::string name = stem + " " + std::to_string(i);
        auto it = std::find_if(_clips.begin(), _clips.end(),
                               [&](const auto& clip) { return clip->name() == name; });
        if (it == _clips.end()) break;
        found.push_back(*it);
    }
    if (found.empty()) LogMissingOnce("Sound library has no variants of: " + stem);
    return found;
}

std::shared_ptr<engine::AudioClip> SoundLibrary::Bed(Ambience ambience) const {
    return Clip(BedName(ambience));
}

}  // namespace game::sound
