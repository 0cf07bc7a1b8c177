/*
 * Builds clips from a length alone, from ready samples or from a function that makes the samples
 * later. Bad rates and lengths are logged and replaced rather than refused. For clips with samples
 * the count is fixed at creation and gives the length, and samples() later fits deferred data to
 * that count.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kDefaultSampleRate = 44100;  // Hz

int SafeRate(const std::string& name, int sampleRate) {
    if (sampleRate > 0) return sampleRate;
    Log("AudioClip sample rate is not positive; using 44100 for " + name);
    return kDefaultSampleRate;
}

float LengthOf(std::size_t sampleCount, int sampleRate) {
    // Divides in double so that large counts keep their precision: 66150 samples at 44100 give 1.5
    // seconds.
    return static_cast<float>(static_cast<double>(sampleCount) / sampleRate);
}

float SafeLength(const std::string& name, float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log("AudioClip length is not a positive number; using 0 for " + name);
    return 0.0f;
}
}  // namespace

// _name is declared before _lengthSeconds and so is initialised first; SafeLength reads the member
// because the parameter has been moved from.
AudioClip::AudioClip(std::string name, float lengthSeconds)
    : _name(std::move(name)), _lengthSeconds(SafeLength(_name, lengthSeconds)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->_sampleRate = SafeRate(clip->_name, sampleRate);
    clip->_sampleCount = samples.size();
    clip->_lengthSeconds = LengthOf(clip->_sampleCount, clip->_sampleRate);
    clip->_samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, std::size_t sampleCount,
                                                     int sampleRate,
                                                     std::function<std::vector<float>()> synthesize) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->_sampleRate = SafeRate(clip->_name, sampleRate);
    // Without a function no samples can come, so the count, and with it the length, becomes 0.
    clip->_sampleCount = synthesize ? sampleCount : 0;
    clip->_lengthSeconds = LengthOf(clip->_sampleCount, clip->_sampleRate);
    clip->_synthesize = std::move(synthesize);
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    // Concurrent first callers wait here until one has finished, so none sees half-made samples.
    // If the function throws, the next call tries again.
    std::call_once(_synthesized, [this] {
        if (!_synthesize) return;
        _samples = _synthesize();
        _synthesize = nullptr;
        if (_samples.size() != _sampleCount) {
            Log("AudioClip " + _name + " was made with " + std::to_string(_samples.size()) +
                " samples instead of " + std::to_string(_sampleCount) + "; fitted to its length");
            _samples.resize(_sampleCount, 0.0f);
        }
    });
    return _samples;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

}  // namespace engine
