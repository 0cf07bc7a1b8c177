// The game's one synthesiser: every sound it plays is made here in code at start-up, from a
// few building blocks (tones that glide, filtered noise, envelopes), so the game ships no
// sound files and a clip sounds the same on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game::sound {

inline constexpr int kSampleRate = 22050;
// Every one-shot is levelled so its loudest sample sits here (-6 dBFS): the headroom that lets
// several sounds meet before the master limiter has work to do.
inline constexpr float kOneShotPeak = 0.5f;

// Mono samples at kSampleRate.
using Samples = std::vector<float>;

// A small deterministic noise source: clips are the same every run and nothing here draws
// from the game's random generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1u) {}
    float Next();  // -1 .. 1

private:
    std::uint32_t _state;
};

enum class Wave { Sine, Triangle, Square, Saw };

struct Voice {
    float startHz = 440.0f;
    float endHz = 440.0f;   // the pitch glides exponentially from start to end
    Wave wave = Wave::Sine;
    float attack = 0.005f;  // seconds to full level
    float decay = 6.0f;     // exponential fall per second after the attack
    float level = 1.0f;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // share of the frequency
};

struct NoiseBurst {
    float lowHz = 200.0f;   // band of the noise (a one-pole high-pass then low-pass)
    float highHz = 4000.0f;
    float attack = 0.002f;
    float decay = 20.0f;
    float level = 1.0f;
    std::uint32_t seed = 1;
};

// While one of these lives, the building blocks on this thread only size their buffers and
// make no sound: the recipes then run in a moment and still tell each clip's exact length.
class MeasureOnly {
public:
    MeasureOnly();
    ~MeasureOnly();
    MeasureOnly(const MeasureOnly&) = delete;
    MeasureOnly& operator=(const MeasureOnly&) = delete;

private:
    bool _wasMeasuring;
};
bool MeasuringOnly();

// Grows `out` with silence to at least `length` samples.
void EnsureLength(Samples& out, std::size_t length);

Samples Silence(float seconds);
// Adds a tone (or a noise burst) starting `at` seconds into `out`, growing `out` as needed.
void AddTone(Samples& out, const Voice& voice, float seconds, float at = 0.0f);
void AddNoise(Samples& out, const NoiseBurst& burst, float seconds, float at = 0.0f);
// A bright metallic ring: a few inharmonic partials of `baseHz`.
void AddRing(Samples& out, float baseHz, float seconds, float decay, float level, float at = 0.0f);

// A one-pole low-pass over the whole buffer (softens, darkens).
void LowPass(Samples& samples, float cutoffHz);
// Scales so the loudest sample is `peak`; silence stays silence.
void Normalize(Samples& samples, float peak = kOneShotPeak);
// Short fades at both ends so a clip never starts or stops with a click.
void FadeEnds(Samples& samples, float seconds = 0.004f);
// Blends the tail into the head so the clip loops without a seam (the result is shorter by
// `crossfadeSeconds`).
void MakeLoop(Samples& samples, float crossfadeSeconds);

std::shared_ptr<engine::AudioClip> ToClip(const std::string& name, Samples samples);

}  // namespace game::sound
