// Every clip the game plays, synthesised once per run on first use and shared by the scenes
// (the battle, the map and the rest). Where nothing can be heard (the silent audio backend of
// headless runs) the clips are only measured, and their samples made when first read. A clip
// is asked for by name; a name the library does not know is one log line and an absent clip,
// so that place stays silent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game::sound {

// The ambient beds, one per kind of scenery.
enum class Ambience { Meadow, Hills, Snow, Wastes, Fire, Machines };

class SoundLibrary {
public:
    static const SoundLibrary& Shared();

    // The clip of that name; nullptr (logged once per name) when there is none.
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name) const;
    // The variants "<stem> 0", "<stem> 1", ... that exist; empty (logged) when none does.
    std::vector<std::shared_ptr<engine::AudioClip>> Variants(const std::string& stem) const;
    // A seamless loop for the scenery's ambient bed.
    std::shared_ptr<engine::AudioClip> Bed(Ambience ambience) const;

    const std::vector<std::shared_ptr<engine::AudioClip>>& all() const { return _clips; }

private:
    SoundLibrary();
    void Add(std::shared_ptr<engine::AudioClip> clip);

    std::vector<std::shared_ptr<engine::AudioClip>> _clips;
};

const char* BedName(Ambience ambience);

}  // namespace game::sound
