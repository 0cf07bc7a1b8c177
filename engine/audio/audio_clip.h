// A sound: a name, a length and, for the sounds the game synthesises at start-up, its mono
// samples. Shared between sources through shared_ptr.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    // A clip known only by name and length (the front end may load its samples by name).
    AudioClip(std::string name, float lengthSeconds);

    // A clip from mono samples in -1 .. 1; its length follows from the sample count. A sample
    // rate of 0 or less is logged and becomes 44100.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int sampleRate);
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    // A clip of `sampleCount` samples whose samples are made by `synthesize` only when first
    // asked for (a headless run that hears nothing never pays for them). Its length is that of
    // the samples from the start; `synthesize` must return exactly `sampleCount` of them (a
    // different count is logged, and the samples are cut or padded with silence to fit).
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, std::size_t sampleCount,
                                                     int sampleRate,
                                                     std::function<std::vector<float>()> synthesize);

    const std::string& name() const { return _name; }
    float length() const { return _lengthSeconds; }  // seconds
    int sampleRate() const { return _sampleRate; }   // 0 when there are no samples
    int channels() const { return 1; }
    // Safe to call from any thread; a deferred clip makes its samples on the first call.
    const std::vector<float>& samples() const;
    bool hasSamples() const { return _sampleCount > 0; }

private:
    std::string _name;
    float _lengthSeconds = 0.0f;
    int _sampleRate = 0;
    std::size_t _sampleCount = 0;
    mutable std::vector<float> _samples;
    mutable std::function<std::vector<float>()> _synthesize;  // empty once the samples exist
    mutable std::once_flag _synthesized;
};

}  // namespace engine
