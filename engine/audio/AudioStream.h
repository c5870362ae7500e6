#pragma once
#include <cstdint>

namespace engine {

// Sound made while it plays (a synthesiser). The audio system pulls frames on the main thread:
// as many as the device wants queued, or, on the null output, as many as the clock advanced.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual int Channels() const { return 1; }
    virtual int Frequency() const = 0;
    // Fills exactly `frames` interleaved frames.
    virtual void Read(int16_t* out, int frames) = 0;
};

}  // namespace engine
