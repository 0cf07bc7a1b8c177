#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kDefaultSampleRate = 44100;  // Hz

float SafeLength(const std::string& name, float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log("AudioClip length is not a positive number; using 0 for " + name);
    return 0.0f;
}
}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : _name(std::move(name)), _lengthSeconds(SafeLength(_name, lengthSeconds)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    if (sampleRate <= 0) {
        Log("AudioClip sample rate is not positive; using 44100 for " + clip->_name);
        sampleRate = kDefaultSampleRate;
    }
    clip->_sampleRate = sampleRate;
    clip->_lengthSeconds = static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
    clip->_samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

}  // namespace engine
