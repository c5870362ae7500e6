#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Texture2D;

// A TrueType font (stb_truetype), baked into an atlas per pixel size on first use. Covers
// code points 32..255; others draw as '?'.
class Font {
public:
    struct Glyph {
        glm::vec2 min{0}, max{0};  // pixels from the pen on the baseline, y up
        glm::vec2 uvMin{0}, uvMax{0};
        float advance = 0;
    };
    struct Metrics {
        float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
    };

    // "" is DejaVu Sans; a bare name ("DejaVuSans-Bold") is looked up among the system's DejaVu
    // fonts; anything else is a content address of a .ttf. A font that does not load logs one
    // line and falls back to the default; when even that is missing, glyphs draw as boxes.
    static std::shared_ptr<Font> Load(const std::string& name);
    static std::shared_ptr<Font> Default();

    bool Valid() const { return !data_.empty(); }
    const std::string& Name() const { return name_; }
    Metrics GetMetrics(int pixelSize);
    // False only for an invalid font (then out is a box glyph, drawn untextured).
    bool GetGlyph(int pixelSize, uint32_t codepoint, Glyph& out);
    std::shared_ptr<Texture2D> Atlas(int pixelSize);

    Font(std::string name, std::vector<uint8_t> data);
    ~Font();

private:
    struct Baked;
    Baked* Bake(int pixelSize);

    std::string name_;
    std::vector<uint8_t> data_;
    std::map<int, std::unique_ptr<Baked>> sizes_;
};

}  // namespace engine
