#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
    Color ToColor() const;
};

// PNG codecs over stb. Pixel rows run bottom to top, as textures store them; PNG files run top
// to bottom, so both directions flip.
// channels 3 drops alpha (an RGB file); 4 keeps it.
bool EncodePng(int width, int height, const std::vector<Color32>& pixels, std::vector<uint8_t>& out,
               int channels = 4);
// Reads the size and channel count from a PNG's header without decoding it, so a reader can
// refuse a huge or broken file before allocating. False when the bytes do not start a PNG.
bool ProbePng(const uint8_t* data, size_t size, int& width, int& height, int& channels);
bool DecodePng(const uint8_t* data, size_t size, int& width, int& height, std::vector<Color32>& pixels);
bool WritePngFile(const std::string& path, int width, int height, const std::vector<Color32>& pixels);
bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<Color32>& pixels);

}  // namespace engine
