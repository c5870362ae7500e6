/*
 * Converts colours to bytes and moves images between bottom-up pixel rows and top-down PNG data
 * through stb. The file functions wrap the in-memory ones: WritePngFile encodes fully before it
 * touches the path, and ReadPngFile loads all the bytes and hands them to DecodePng. Failures come
 * back as false.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {
// Clamping first makes out-of-range values saturate instead of wrapping, and rounding picks the
// nearest step: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Write callback for stb, with the output vector as context. It appends, so EncodePng has to clear
// the vector first.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Color32 Color32::From(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool EncodePng(int width, int height, const std::vector<Color32>& pixels, std::vector<uint8_t>& out,
               int channels) {
    out.clear();
    // The count must match exactly because stb reads the raw buffer with no bounds of its own.
    // Widening to size_t keeps the product from overflowing int.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return false;
    if (channels == 3) {
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Flips the rows: with height 3, output row 0 reads source row 2.
                const Color32& c = pixels[static_cast<size_t>(height - 1 - y) * width + x];
                uint8_t* d = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                d[0] = c.r;
                d[1] = c.g;
                d[2] = c.b;
            }
        return stbi_write_png_to_func(AppendBytes, &out, width, height, 3, rgb.data(), width * 3) != 0;
    }
    // Bottom-up rows: start at the last row and walk back with a negative stride.
    const auto* last =
        reinterpret_cast<const uint8_t*>(pixels.data() + static_cast<size_t>(height - 1) * width);
    return stbi_write_png_to_func(AppendBytes, &out, width, height, 4, last, -width * 4) != 0;
}

bool ProbePng(const uint8_t* data, size_t size, int& width, int& height, int& channels) {
    // 33 bytes hold the 8-byte signature plus the whole IHDR chunk (length 4, type 4, data 13,
    // checksum 4), so reading the type at offset 12 stays in bounds. The upper limit is there
    // because stb takes the length as an int.
    if (!data || size < 33 || size > 0x7fffffff) return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature, kSignature + 8, data)) return false;
    // The first chunk must be IHDR (13 bytes); stb reads the same fields.
    if (std::string_view(reinterpret_cast<const char*>(data + 12), 4) != "IHDR") return false;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n)) return false;
    width = w;
    height = h;
    channels = n;
    return w > 0 && h > 0;
}

bool DecodePng(const uint8_t* data, size_t size, int& width, int& height, std::vector<Color32>& pixels) {
    if (!data || size == 0 || size > 0x7fffffff) return false;
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand any file to RGBA, which lets the buffer be read as Color32; n
    // still receives the file's own channel count.
    stbi_uc* img = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!img) return false;
    pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const Color32*>(img) + static_cast<size_t>(h - 1 - y) * w, w,
                    pixels.data() + static_cast<size_t>(y) * w);
    stbi_image_free(img);
    width = w;
    height = h;
    return true;
}

bool WritePngFile(const std::string& path, int width, int height, const std::vector<Color32>& pixels) {
    std::vector<uint8_t> png;
    // Encoding comes before opening, since trunc would empty an existing file even when the encode
    // then failed.
    if (!EncodePng(width, height, pixels, png)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<Color32>& pixels) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    // An empty file yields size 0, which DecodePng refuses.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return DecodePng(bytes.data(), bytes.size(), width, height, pixels);
}

}  // namespace engine
