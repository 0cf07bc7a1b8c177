// A sound: a name, a length and, for the sounds the game synthesises at start-up, its mono
// samples. Shared between sources through shared_ptr.
#pragma once

#include <memory>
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

    const std::string& name() const { return _name; }
    float length() const { return _lengthSeconds; }  // seconds
    int sampleRate() const { return _sampleRate; }   // 0 when there are no samples
    int channels() const { return 1; }
    const std::vector<float>& samples() const { return _samples; }
    bool hasSamples() const { return !_samples.empty(); }

private:
    std::string _name;
    float _lengthSeconds = 0.0f;
    int _sampleRate = 0;
    std::vector<float> _samples;
};

}  // namespace engine
