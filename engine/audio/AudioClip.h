#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved 16-bit frames, mono or stereo. Shared; immutable once made.
class AudioClip {
public:
    // A WAV under content/ by address ("audio/click.wav"), decoded once and cached. A missing or
    // malformed file logs one line (once) and gives null: sources with no clip play silence.
    static std::shared_ptr<AudioClip> Load(const std::string& address);
    // PCM 8/16/24/32-bit or float 32/64-bit, mono or stereo. Null with the reason on failure.
    static std::shared_ptr<AudioClip> FromWav(std::string name, const std::vector<uint8_t>& bytes,
                                              std::string& error);
    // Null when the shape is wrong (channels 1..2, frequency 1..384000, whole frames).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> interleaved);
    static void ClearCache();

    const std::string& GetName() const { return name_; }
    // The content address it was loaded from; empty for clips made in code.
    const std::string& Address() const { return address_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Length in sample frames.
    int Samples() const { return channels_ ? static_cast<int>(data_.size() / channels_) : 0; }
    float Length() const { return frequency_ ? static_cast<float>(Samples()) / frequency_ : 0; }
    const std::vector<int16_t>& Data() const { return data_; }

private:
    std::string name_;
    std::string address_;
    int channels_ = 1;
    int frequency_ = 22050;
    std::vector<int16_t> data_;
};

}  // namespace engine
