/*
 * Loads TrueType data by name and turns it, one pixel size at a time, into a texture atlas plus
 * glyph placement data. Load keeps its results in a process-wide cache, so asking for a name again
 * returns the same object. Metrics, atlas and glyph queries all go through Bake, which does the
 * packing on the first request for a size and hands back the stored result afterwards. A font
 * without data still answers these queries, with estimated metrics, a null atlas and box glyphs.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Packed glyphs are indexed by code point minus kFirst, so 'A' (65) sits at index 33.
constexpr int kFirst = 32, kCount = 224;
const char* kSystemDir = "/usr/share/fonts/truetype/dejavu/";

// An empty file counts as a failure, because Font takes empty data to mean an invalid font.
bool ReadFile(const std::filesystem::path& p, std::vector<uint8_t>& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !out.empty();
}

// Keyed by the name as requested, not by the resolved path. The shared pointers keep each loaded
// font alive until the program ends.
std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> c;
    return c;
}
}  // namespace

// The result for one pixel size. The atlas stays null when the font is invalid or its glyphs fit
// no atlas, and GetGlyph tests for that; width and height are the atlas's size in texels, needed
// to compute uvs.
struct Font::Baked {
    int pixelSize = 0;
    Metrics metrics;
    std::shared_ptr<Texture2D> atlas;
    std::vector<stbtt_packedchar> chars;
    int width = 0, height = 0;
};

// Data that stb_truetype rejects is dropped, which lets Valid() be a plain test for emptiness.
Font::Font(std::string name, std::vector<uint8_t> data) : name_(std::move(name)), data_(std::move(data)) {
    stbtt_fontinfo info;
    if (!data_.empty() &&
        !stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        GT_LOG_ERROR("font " << name_ << ": not a TrueType font");
        data_.clear();
    }
}
Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    return Load("");
}

// Failures are cached too: a name that cannot be loaded is stored pointing at the default font, so
// its error is logged once and the file is not tried again.
std::shared_ptr<Font> Font::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::vector<uint8_t> data;
    bool ok = false;
    if (name.empty()) {
        ok = ReadFile(std::string(kSystemDir) + "DejaVuSans.ttf", data);
        if (!ok)
            GT_LOG_ERROR("font: the default font " << kSystemDir
                                                   << "DejaVuSans.ttf is missing; text draws as boxes");
    } else if (name.find('/') == std::string::npos && name.find('.') == std::string::npos) {
        ok = ReadFile(std::string(kSystemDir) + name + ".ttf", data);
    } else {
        std::filesystem::path p;
        std::string error;
        ok = ContentDatabase::Get().Resolve(name, p, error) && ReadFile(p, data);
    }
    std::shared_ptr<Font> font;
    if (ok) {
        font = std::make_shared<Font>(name.empty() ? "DejaVuSans" : name, std::move(data));
        // An invalid font is kept for the empty name only. Other names fall back to Load(""),
        // which must not fall back in turn or the recursion would not end.
        if (!font->Valid() && !name.empty()) font = nullptr;
    }
    if (!font && !name.empty()) {
        GT_LOG_ERROR("font " << name << ": not found; using the default font");
        font = Default();
    }
    // Still null only when the default file could not be read; a font with no data then stands in,
    // so Load never returns null.
    if (!font) font = std::make_shared<Font>("missing", std::vector<uint8_t>{});
    cache[name] = font;
    return font;
}

Font::Baked* Font::Bake(int pixelSize) {
    // Clamped before the lookup, so sizes 0 and 1 share one entry and 600 gets the glyphs of 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto& slot = sizes_[pixelSize];
    if (slot) return slot.get();
    auto b = std::make_unique<Baked>();
    b->pixelSize = pixelSize;
    if (Valid()) {
        stbtt_fontinfo info;
        stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
        // Em-based scale, matching STBTT_POINT_SIZE in the packing call below; with a different
        // mapping the line metrics would not agree with the glyph sizes.
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
        int asc, desc, gap;
        stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
        b->metrics = {asc * scale, desc * scale, gap * scale};
        b->chars.resize(kCount);
        // Tries square atlases of 128, 256 and so on up to 4096 until all glyphs fit. Each try
        // rewrites chars, so the last one's positions are those that count.
        for (int side = 128; side <= 4096; side *= 2) {
            std::vector<uint8_t> bitmap(static_cast<size_t>(side) * side);
            stbtt_pack_context pc;
            if (!stbtt_PackBegin(&pc, bitmap.data(), side, side, 0, 1, nullptr)) break;
            const int packed =
                stbtt_PackFontRange(&pc, data_.data(), 0, STBTT_POINT_SIZE(static_cast<float>(pixelSize)),
                                    kFirst, kCount, b->chars.data());
            stbtt_PackEnd(&pc);
            if (!packed) continue;
            b->width = b->height = side;
            // White texels with the coverage in alpha, so the vertex colour alone decides the text
            // colour.
            std::vector<Color32> px(bitmap.size());
            // Atlas rows run top down; textures bottom up.
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    px[static_cast<size_t>(side - 1 - y) * side + x] = {
                        255, 255, 255, bitmap[static_cast<size_t>(y) * side + x]};
            b->atlas = std::make_shared<Texture2D>(side, side);
            b->atlas->name = "font " + name_ + " " + std::to_string(pixelSize);
            b->atlas->SetPixels32(px);
            b->atlas->Apply();
            break;
        }
        // The entry is stored even without an atlas, so this is logged once per size and later
        // calls get box glyphs.
        if (!b->atlas) GT_LOG_ERROR("font " << name_ << ": size " << pixelSize << " does not fit an atlas");
    } else {
        // Estimated line metrics: size 20 gives an ascent of 16 and a descent of -4.
        b->metrics = {pixelSize * 0.8f, -pixelSize * 0.2f, 0};
    }
    slot = std::move(b);
    return slot.get();
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    return Bake(pixelSize)->metrics;
}

std::shared_ptr<Texture2D> Font::Atlas(int pixelSize) {
    return Bake(pixelSize)->atlas;
}

bool Font::GetGlyph(int pixelSize, uint32_t codepoint, Glyph& out) {
    Baked* b = Bake(pixelSize);
    if (!b->atlas) {
        // Box glyph in proportion to the clamped size. At size 20 the box spans x 1 to 11 and y 0
        // to 14 with an advance of 12; a space has no box and advances 6.
        const float s = static_cast<float>(b->pixelSize);
        out = {};
        out.advance = codepoint == ' ' ? s * 0.3f : s * 0.6f;
        if (codepoint != ' ') {
            out.min = {s * 0.05f, 0};
            out.max = {s * 0.55f, s * 0.7f};
        }
        return false;
    }
    if (codepoint < kFirst || codepoint >= static_cast<uint32_t>(kFirst + kCount)) codepoint = '?';
    // The pen starts at the origin, so after the call x holds the glyph's advance.
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(b->chars.data(), b->width, b->height, static_cast<int>(codepoint) - kFirst, &x, &y,
                        &q, 0);
    // stb's y runs down, so y is negated and the quad's lower edge y1 becomes the minimum. The v
    // coordinates flip as well because Bake stored the rows bottom up: t from 0.25 to 0.5 becomes
    // v from 0.5 to 0.75.
    out.min = {q.x0, -q.y1};
    out.max = {q.x1, -q.y0};
    out.uvMin = {q.s0, 1 - q.t1};
    out.uvMax = {q.s1, 1 - q.t0};
    out.advance = x;
    return true;
}

}  // namespace engine
