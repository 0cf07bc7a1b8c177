// The legacy clip player: named clips of a given length, one playing at a time. A clip plays
// for its length in game time (looping clips until stopped or replaced), advanced in Update.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Animation final : public Component {
public:
    std::string clip;               // the default clip
    bool playAutomatically = true;  // plays `clip` when the component starts

    // A length of 0 or less is refused with a log line and taken as one frame (1/60 s);
    // adding a name again replaces that clip's settings.
    void AddClip(std::string name, float lengthSeconds, bool loop = false);
    bool HasClip(std::string_view name) const;

    // Plays the clip from its start, stopping any other; a clip already playing goes on
    // where it is. An unknown clip is one log line (per name) and returns false.
    bool Play(std::string_view name);
    bool Play();                    // the default clip
    bool CrossFade(std::string_view name) { return Play(name); }   // no blending here
    void Stop();
    void Stop(std::string_view name);   // only when that clip is the one playing

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return _playing >= 0; }
    const std::string& playingClip() const;   // empty when none
    float time() const { return _timeSeconds; }   // seconds into the playing clip

protected:
    void Start() override;
    void Update() override;

private:
    struct Clip {
        std::string name;
        float length = 1.0f;
        bool loop = false;
    };
    int Find(std::string_view name) const;

    std::vector<Clip> _clips;
    int _playing = -1;
    float _timeSeconds = 0.0f;
    std::set<std::string> _reported;
};

}  // namespace engine
