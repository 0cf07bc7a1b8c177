/*
 * Keeps a list of named clips and a clock for the one that is playing; no pose is computed here.
 * The playing clip is held as an index into the list, with -1 for none, and clips are never
 * removed here, so the index stays valid.
 */
#include "engine/anim/animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
constexpr float kShortestClipSeconds = 1.0f / 60.0f;
}

void Animation::AddClip(std::string name, float lengthSeconds, bool loop) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(lengthSeconds > 0.0f) || !std::isfinite(lengthSeconds)) {
        Log("Animation.AddClip: length must be above 0 for clip " + name);
        lengthSeconds = kShortestClipSeconds;
    }
    // Replacing in place keeps the index, so a clip that is playing carries on from its current
    // time.
    if (const int index = Find(name); index >= 0) {
        _clips[index].length = lengthSeconds;
        _clips[index].loop = loop;
        return;
    }
    _clips.push_back(Clip{std::move(name), lengthSeconds, loop});
}

int Animation::Find(std::string_view name) const {
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animation::HasClip(std::string_view name) const { return Find(name) >= 0; }

bool Animation::Play(std::string_view name) {
    const int index = Find(name);
    if (index < 0) {
        // The insert succeeds only the first time, so a missing name asked for every frame is
        // logged once.
        if (_reported.insert(std::string(name)).second)
            Log("Animation.Play: no clip " + std::string(name) + " on " + gameObject().name());
        return false;
    }
    // Playing the current clip again does not rewind it; call Stop first to restart.
    if (_playing != index) {
        _playing = index;
        _timeSeconds = 0.0f;
    }
    return true;
}

bool Animation::Play() {
    if (clip.empty()) return false;
    return Play(clip);
}

void Animation::Stop() {
    _playing = -1;
    _timeSeconds = 0.0f;
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const { return _playing >= 0 && _clips[_playing].name == name; }

const std::string& Animation::playingClip() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return _playing >= 0 ? _clips[_playing].name : kNone;
}

void Animation::Start() {
    if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::Update() {
    if (_playing < 0) return;
    _timeSeconds += Time::deltaTime;
    const Clip& current = _clips[_playing];
    // With steps of 0.02 s, a 0.05 s clip stops on the third update, at 0.06. A looping clip's
    // time is not wrapped and keeps growing.
    if (!current.loop && _timeSeconds >= current.length) Stop();
}

}  // namespace engine
