#pragma once
#include <cstdint>
#include <vector>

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
    // Moves on by `frames` that nobody hears (no device voice); the state ends as Read leaves it.
    virtual void Skip(int frames) {
        std::vector<int16_t> discard(static_cast<size_t>(frames) * static_cast<size_t>(Channels()));
        Read(discard.data(), frames);
    }
};

}  // namespace engine
