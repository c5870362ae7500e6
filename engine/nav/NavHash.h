#pragma once
#include <cstdint>
#include <cstring>

namespace engine {

// FNV-1a over the bytes of plain values: stable across runs and machines of one byte order.
struct NavHash {
    uint64_t value;
    explicit NavHash(uint64_t seed = 1469598103934665603ull) : value(seed) {}

    NavHash& Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
        return *this;
    }
    template <class T>
    NavHash& Add(T v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        return Bytes(b, sizeof(T));
    }
};

}  // namespace engine
