// The last stage of the game's sound before the device: the mix, which every channel enters
// with headroom so that many sounds together rarely reach full scale, is brought back up by
// the same amount and held under a ceiling just below full scale. The gain falls at once when
// a sample would pass the ceiling and recovers over a fraction of a second, so nothing clips
// and loud moments duck smoothly instead of distorting.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace app::window {

class MasterLimiter {
public:
    // Every channel's volume is scaled by this on the way into the mix (-6 dB) ...
    static constexpr float kChannelHeadroom = 0.5f;
    // ... and the mix is scaled back up by its inverse before the limiter.
    static constexpr float kMakeUp = 1.0f / kChannelHeadroom;
    static constexpr float kCeiling = 0.89f;        // -1 dBFS
    static constexpr float kReleaseSeconds = 0.25f;  // back to full gain after a peak

    MasterLimiter(int sampleRate, int channels);

    // Limits interleaved signed 16-bit frames in place.
    void Process(std::int16_t* samples, std::size_t sampleCount);

    float gain() const { return _gain; }
    // Samples that had already reached full scale in the mix, before this stage could help.
    std::uint64_t saturatedInput() const { return _saturatedInput.load(std::memory_order_relaxed); }

private:
    int _channels;
    float _gain = 1.0f;
    float _release;  // per frame: the share of the way back to full gain
    std::atomic<std::uint64_t> _saturatedInput{0};  // written by the audio thread
};

}  // namespace app::window
