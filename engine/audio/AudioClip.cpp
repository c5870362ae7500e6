/*
 * Decodes WAV data into interleaved 16-bit samples and caches clips by content address. Load
 * resolves the address, reads the whole file and hands the bytes to FromWav, which walks the
 * chunks, checks the format, converts the samples and finishes through Create. Failures come back
 * as null with a reason, which Load logs. The cache is a plain map without a lock, so calls to
 * Load and ClearCache must not overlap across threads.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// 64 MiB; Load checks the length against it before allocating the buffer.
constexpr size_t kMaxFileBytes = 64u << 20;

// Little-endian. The top byte is made unsigned before the shift, since a value of 128 or more
// would not fit a signed int.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Clamps before scaling so the result fits 16 bits: 0.5 gives 16384, and -3 gives -32767.
int16_t FromFloat(double v) {
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(v * 32767.0));
}

// Allocated once and never destroyed, so it stays usable while other statics are torn down at
// exit.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<AudioClip>>();
    return *cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> interleaved) {
    // The channel test comes first, so the remainder is never taken by zero.
    if (channels < 1 || channels > 2 || frequency < 1 || frequency > 384000 || interleaved.size() % channels)
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->data_ = std::move(interleaved);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::vector<uint8_t>& bytes,
                                              std::string& error) {
    const uint8_t* p = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    bool haveFmt = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* id = p + at;
        const size_t declared = U32(p + at + 4);
        // Cut to the bytes present, so a data chunk that declares more than the file holds still
        // yields its samples.
        const size_t body = std::min(declared, size - at - 8);
        const uint8_t* b = p + at + 8;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (body < 16) {
                error = "short fmt chunk";
                return nullptr;
            }
            format = U16(b);
            channels = U16(b + 2);
            rate = U32(b + 4);
            blockAlign = U16(b + 12);
            bits = U16(b + 14);
            if (format == 0xFFFE && body >= 26) format = U16(b + 24);  // extensible: the sub-format
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            data = b;
            dataSize = body;
        }
        // A size larger than the whole file ends the walk; adding it could wrap the offset where
        // size_t has 32 bits.
        if (declared > size) break;
        // Chunks are padded to an even length: a body of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + declared + (declared & 1);
    }
    if (!haveFmt || !data) {
        error = haveFmt ? "no data chunk" : "no fmt chunk";
        return nullptr;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && (bits == 32 || bits == 64);
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bits";
        return nullptr;
    }
    if (channels < 1 || channels > 2) {
        error = "unsupported channel count " + std::to_string(channels);
        return nullptr;
    }
    if (rate < 1 || rate > 384000) {
        error = "bad sample rate " + std::to_string(rate);
        return nullptr;
    }
    const int bytesPer = bits / 8;
    // The match also proves blockAlign is not zero, which the division below needs.
    if (blockAlign != bytesPer * channels) {
        error = "block align does not match the format";
        return nullptr;
    }
    // Drops a trailing partial frame: 10 bytes of 16-bit stereo make 2 frames, so 4 samples.
    const size_t count = dataSize / blockAlign * channels;
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPer;
        if (flt) {
            if (bits == 32) {
                float f;
                std::memcpy(&f, s, 4);
                out[i] = FromFloat(f);
            } else {
                double d;
                std::memcpy(&d, s, 8);
                out[i] = FromFloat(d);
            }
        } else if (bits == 8) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            out[i] = static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8);
        } else if (bits == 16) {
            out[i] = static_cast<int16_t>(U16(s));
        } else if (bits == 24) {
            // Takes the upper two of three little-endian bytes; the lowest is dropped without
            // rounding, as are the lower two at 32 bits.
            out[i] = static_cast<int16_t>(U16(s + 1));
        } else {
            out[i] = static_cast<int16_t>(U16(s + 2));
        }
    }
    return Create(std::move(name), channels, static_cast<int>(rate), std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& address) {
    auto& cache = Cache();
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    std::string error;
    std::filesystem::path path;
    if (ContentDatabase::Get().Resolve(address, path, error)) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot open the file";
        } else {
            std::vector<uint8_t> bytes;
            in.seekg(0, std::ios::end);
            // tellg gives -1 on failure; taken as length 0, it ends in the RIFF error.
            const auto len = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
            in.seekg(0);
            if (len > kMaxFileBytes) {
                error = "file too large";
            } else {
                bytes.resize(len);
                in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(len));
                std::string name = std::filesystem::path(address).stem().string();
                clip = FromWav(std::move(name), bytes, error);
                if (clip) clip->address_ = address;
            }
        }
    }
    if (!clip) GT_LOG_ERROR("audio clip " << address << ": " << error << "; playing silence");
    // Null is stored too, so a failed address is not read or logged again until ClearCache.
    cache[address] = clip;
    return clip;
}

// Clips still held elsewhere live on; the next Load of their address decodes a separate copy.
void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
