/*
 * Mixes tones and filtered noise into a float buffer, shapes the buffer as a whole and wraps it in
 * a clip. The Add functions sum into what is already there, so layers can overlap; levelling comes
 * after them, once the final peak is known. A per-thread measuring flag skips the sample work but
 * keeps every change of length, so a measured clip is as long as a real one.
 */
#include "game/content/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::sound {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Rounds down, so 0.05 s gives 1102 samples; zero or negative time gives none.
std::size_t SampleCount(float seconds) {
    return seconds > 0.0f ? static_cast<std::size_t>(seconds * static_cast<float>(kSampleRate)) : 0;
}

// Kept per thread so that measuring on one thread cannot mute synthesis on another.
thread_local bool measuring = false;

float Shape(Wave wave, double phase) {
    // The fraction of the current cycle, from 0 up to 1. The triangle starts at its peak: 1 at
    // cycle 0, -1 at 0.5.
    const double cycle = phase / kTwoPi - std::floor(phase / kTwoPi);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(phase));
        case Wave::Triangle: return static_cast<float>(4.0 * std::abs(cycle - 0.5) - 1.0);
        // Softened edges: a pure square buzzes harshly on a phone speaker.
        case Wave::Square: return static_cast<float>(std::tanh(4.0 * std::sin(phase)) * 0.8);
        case Wave::Saw: return static_cast<float>(2.0 * cycle - 1.0) * 0.7f;
    }
    return 0.0f;
}

float Envelope(float t, float attack, float decay) {
    const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp(-decay * std::max(0.0f, t - attack));
}

}  // namespace

// Restoring the earlier value lets these nest: when an inner one ends, the outer one is still
// measuring.
MeasureOnly::MeasureOnly() : _wasMeasuring(measuring) { measuring = true; }
MeasureOnly::~MeasureOnly() { measuring = _wasMeasuring; }
bool MeasuringOnly() { return measuring; }

void EnsureLength(Samples& out, std::size_t length) {
    if (out.size() < length) out.resize(length, 0.0f);
}

// A xorshift step. The state must not be zero, or it would stay zero for good; the constructor
// turns seed 0 into 1.
float Noise::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

Samples Silence(float seconds) { return Samples(SampleCount(seconds), 0.0f); }

void AddTone(Samples& out, const Voice& voice, float seconds, float at) {
    const std::size_t first = SampleCount(at);
    const std::size_t count = SampleCount(seconds);
    EnsureLength(out, first + count);
    if (measuring) return;
    // The glide is even in pitch: from 440 to 880 Hz the midpoint is about 622 Hz. If either end
    // is not positive, the ratio is 0 and the pitch stays at startHz.
    const double ratio = voice.startHz > 0.0f && voice.endHz > 0.0f
                             ? std::log(static_cast<double>(voice.endHz) / voice.startHz)
                             : 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        double hz = voice.startHz * std::exp(ratio * t / std::max(seconds, 1e-6f));
        if (voice.vibratoDepth > 0.0f)
            hz *= 1.0 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoHz * t);
        // Phase is accumulated step by step, so a changing pitch bends the wave without a jump.
        phase += kTwoPi * hz / kSampleRate;
        out[first + i] += voice.level * Envelope(t, voice.attack, voice.decay) * Shape(voice.wave, phase);
    }
}

void AddNoise(Samples& out, const NoiseBurst& burst, float seconds, float at) {
    const std::size_t first = SampleCount(at);
    const std::size_t count = SampleCount(seconds);
    EnsureLength(out, first + count);
    if (measuring) return;
    Noise noise(burst.seed);
    // One-pole filters: the high-pass removes what lies below the band, the low-pass above.
    const float highPass = std::exp(-static_cast<float>(kTwoPi) * burst.lowHz / kSampleRate);
    // A higher cutoff gives a smaller coefficient and so less smoothing: 4000 Hz gives about 0.32,
    // 200 Hz about 0.94.
    const float lowPass = std::exp(-static_cast<float>(kTwoPi) * burst.highHz / kSampleRate);
    float below = 0.0f, smooth = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float white = noise.Next();
        below = highPass * below + (1.0f - highPass) * white;
        smooth = lowPass * smooth + (1.0f - lowPass) * (white - below);
        out[first + i] += burst.level * Envelope(t, burst.attack, burst.decay) * smooth * 2.0f;
    }
}

void AddRing(Samples& out, float baseHz, float seconds, float decay, float level, float at) {
    // Partials of a struck bar, each dying a little faster than the one below it.
    constexpr float kPartials[] = {1.0f, 2.76f, 5.40f, 8.93f};
    constexpr float kLevels[] = {1.0f, 0.6f, 0.35f, 0.2f};
    for (int i = 0; i < 4; ++i) {
        Voice partial;
        partial.startHz = partial.endHz = baseHz * kPartials[i];
        partial.attack = 0.001f;
        // Higher partials fade sooner: a decay of 18 becomes 18, 27, 36 and 45.
        partial.decay = decay * (1.0f + 0.5f * static_cast<float>(i));
        partial.level = level * kLevels[i];
        AddTone(out, partial, seconds, at);
    }
}

void LowPass(Samples& samples, float cutoffHz) {
    if (measuring) return;
    const float a = std::exp(-static_cast<float>(kTwoPi) * cutoffHz / kSampleRate);
    float state = 0.0f;
    for (float& s : samples) {
        state = a * state + (1.0f - a) * s;
        s = state;
    }
}

void Normalize(Samples& samples, float peak) {
    if (measuring) return;
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // Leaves near-silence alone, which also avoids dividing by zero.
    if (loudest <= 1e-9f) return;
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

void FadeEnds(Samples& samples, float seconds) {
    if (measuring) return;
    // Capped at half the buffer so the two fades cannot overlap in a very short clip; 0.004 s is
    // 88 samples.
    const std::size_t fade = std::min(SampleCount(seconds), samples.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

void MakeLoop(Samples& samples, float crossfadeSeconds) {
    // A 9 s buffer with a 1 s crossfade keeps 8 s.
    const std::size_t fade = std::min(SampleCount(crossfadeSeconds), samples.size() / 2);
    if (fade == 0) return;
    const std::size_t keep = samples.size() - fade;
    // The cut must happen here too, or the measured length would include the tail.
    if (measuring) {
        samples.resize(keep);
        return;
    }
    // The head fades in while the tail (which followed the loop's end) fades out over it.
    for (std::size_t i = 0; i < fade; ++i) {
        // At i = 0 the head is wholly the tail's first sample, the one that followed samples[keep
        // - 1], so the wrap from end to start runs on unbroken.
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] = samples[i] * g + samples[keep + i] * (1.0f - g);
    }
    samples.resize(keep);
}

std::shared_ptr<engine::AudioClip> ToClip(const std::string& name, Samples samples) {
    return engine::AudioClip::Create(name, std::move(samples), kSampleRate);
}

}  // namespace game::sound
