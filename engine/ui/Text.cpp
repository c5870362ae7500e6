/*
 * Breaks a UTF-8 string into lines and emits one textured quad for each visible glyph. The string
 * is decoded to code points, wrapped, encoded again as lines, and decoded once more when the mesh
 * is built. Glyph and font metrics come in baked pixels and are divided by Scale() to get local
 * units, so measuring and drawing must share the same PixelSize and Scale.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

GT_DEFINE_TYPE(Text, "Text") {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("alignment", &Text::alignment);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("verticalOverflow", &Text::verticalOverflow);
    t.Field("supportRichText", &Text::supportRichText);
}

namespace {
std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces, -1 when it cannot start a
        // character. Bad or cut-off sequences become '?' and advance one byte, so decoding picks
        // up again at the next valid lead byte.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9, n is 1, the lead gives 3,
        // and (3 << 6) | 0x29 makes 0xE9.
        uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        i += ok ? n + 1 : 1;
    }
    return out;
}

std::string Encode(const std::vector<uint32_t>& cps) {
    std::string s;
    for (uint32_t cp : cps) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return s;
}
}  // namespace

// The font field is public and can change without a setter, so the cached font is checked against
// the name it was loaded for on each call.
std::shared_ptr<Font> Text::GetFont() const {
    if (!font_ || fontName_ != font) {
        font_ = Font::Load(font);
        fontName_ = font;
    }
    return font_;
}

// A mirrored object still gets a positive scale, and a nearly collapsed one counts as 1 because
// callers divide by the result.
float Text::Scale() const {
    const float s = std::fabs(GetTransform().GetLossyScale().x);
    return s > 0.01f ? s : 1.0f;
}

// Size 14 at scale 1.5 bakes at 21 pixels; both the font size and the result are held to at least
// 1.
int Text::PixelSize() const {
    return std::max(1, static_cast<int>(std::lround(std::max(fontSize, 1) * Scale())));
}

std::shared_ptr<Texture> Text::MainTexture() const {
    auto a = GetFont()->Atlas(PixelSize());
    if (a) return a;
    return Texture2D::White();
}

// Subtracting descent expects it to be negative, below the baseline: ascent 12, descent -3 and gap
// 1 make 16 pixels, or 8 local units at scale 2 and line spacing 1.
float Text::LineHeight() const {
    const Font::Metrics m = GetFont()->GetMetrics(PixelSize());
    return (m.ascent - m.descent + m.lineGap) * lineSpacing / Scale();
}

std::vector<std::string> Text::WrapLines(float width) const {
    auto f = GetFont();
    const int px = PixelSize();
    const float scale = Scale();
    auto advance = [&](uint32_t cp) {
        Font::Glyph g;
        f->GetGlyph(px, cp, g);
        return g.advance / scale;
    };
    std::vector<std::string> lines;
    const std::vector<uint32_t> all = Decode(text);
    std::vector<uint32_t> para;
    auto width_of = [&](const std::vector<uint32_t>& v, size_t from, size_t to) {
        float w = 0;
        for (size_t q = from; q < to; ++q) w += advance(v[q]);
        return w;
    };
    // The small slack absorbs rounding, so a line measured exactly as wide as the box still fits.
    const float limit = width + 0.01f;
    // Lays out one paragraph and adds at least one line even when it is empty, which is how blank
    // lines keep their height.
    auto flush = [&](const std::vector<uint32_t>& p) {
        if (width <= 0) {
            lines.push_back(Encode(p));
            return;
        }
        std::vector<uint32_t> line;
        float lineW = 0;
        size_t i = 0;
        while (i < p.size()) {
            size_t j = i;  // the word after the spaces [i, j)
            while (j < p.size() && p[j] == ' ') ++j;
            size_t k = j;
            while (k < p.size() && p[k] != ' ') ++k;
            const float spaceW = width_of(p, i, j), wordW = width_of(p, j, k);
            // Leading spaces of a paragraph are kept, while the spaces at a wrap point are dropped
            // with the break.
            if (i == 0) {
                line.assign(p.begin() + static_cast<long>(i), p.begin() + static_cast<long>(k));
                lineW = spaceW + wordW;
            } else if (line.empty()) {
                line.assign(p.begin() + static_cast<long>(j), p.begin() + static_cast<long>(k));
                lineW = wordW;
            } else if (lineW + spaceW + wordW <= limit) {
                line.insert(line.end(), p.begin() + static_cast<long>(i), p.begin() + static_cast<long>(k));
                lineW += spaceW + wordW;
            } else {
                // With words 30 wide, spaces 5 and a box of 70, two words take 65; a third would
                // need 100, so it starts the next line.
                lines.push_back(Encode(line));
                line.assign(p.begin() + static_cast<long>(j), p.begin() + static_cast<long>(k));
                lineW = wordW;
            }
            // A word wider than the box breaks between characters.
            while (lineW > limit && line.size() > 1) {
                // Taking at least one character per pass ends the loop even when the box is
                // narrower than a glyph. Five characters of width 10 in a box of 25 split into 2,
                // 2 and 1, and the next word may follow that tail.
                size_t n = 1;
                float w = advance(line[0]);
                while (n < line.size() && w + advance(line[n]) <= limit) w += advance(line[n++]);
                lines.push_back(Encode({line.begin(), line.begin() + static_cast<long>(n)}));
                line.erase(line.begin(), line.begin() + static_cast<long>(n));
                lineW = width_of(line, 0, line.size());
            }
            i = k;
        }
        lines.push_back(Encode(line));
    };
    for (uint32_t cp : all) {
        if (cp == '\n') {
            flush(para);
            para.clear();
        } else if (cp != '\r') {
            para.push_back(cp == '\t' ? ' ' : cp);
        }
    }
    // The last paragraph has no newline to trigger it, so it is flushed here.
    flush(para);
    return lines;
}

// Adds up advances in pixels and converts once at the end; a newline closes the running width and
// the widest one wins.
float Text::PreferredWidth() const {
    auto f = GetFont();
    const int px = PixelSize();
    float best = 0, w = 0;
    for (uint32_t cp : Decode(text)) {
        if (cp == '\n') {
            best = std::max(best, w);
            w = 0;
            continue;
        }
        Font::Glyph g;
        f->GetGlyph(px, cp, g);
        w += g.advance;
    }
    return std::max(best, w) / Scale();
}

float Text::PreferredHeight() const {
    // WrapLines returns one line even for an empty string, so without this check an empty label
    // would claim a line of height.
    if (text.empty()) return 0;
    const float width =
        horizontalOverflow == HorizontalWrapMode::Wrap ? GetRectTransform().GetRect().width : 0;
    return static_cast<float>(WrapLines(width).size()) * LineHeight();
}

void Text::PopulateMesh(VertexHelper& vh) {
    if (text.empty()) return;
    const Rect r = GetRectTransform().GetRect();
    auto f = GetFont();
    const int px = PixelSize();
    const float scale = Scale();
    const Font::Metrics m = f->GetMetrics(px);
    const float lineH = LineHeight();
    const auto lines = WrapLines(horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0);
    const float total = lineH * static_cast<float>(lines.size());
    // The anchor value counts across, then down: 5 gives column 2 and row 1, right-aligned in the
    // middle.
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + total * 0.5f : r.y + total;
    const glm::vec4 c = DrawColor();
    for (size_t li = 0; li < lines.size(); ++li) {
        const float lineTop = top - lineH * static_cast<float>(li);
        // Whole lines are dropped, not clipped, with half a unit of tolerance. In a box 40 high
        // with lines of 16 from the top, the third would end at -8 and is skipped.
        if (verticalOverflow == VerticalWrapMode::Truncate &&
            (lineTop - lineH < r.y - 0.5f || lineTop > r.YMax() + 0.5f))
            continue;
        const std::vector<uint32_t> cps = Decode(lines[li]);
        float w = 0;
        // Glyphs are collected first because centre and right alignment need the full line width
        // before the first x is known.
        std::vector<Font::Glyph> glyphs(cps.size());
        for (size_t i = 0; i < cps.size(); ++i) {
            f->GetGlyph(px, cps[i], glyphs[i]);
            w += glyphs[i].advance / scale;
        }
        float x = col == 0 ? r.x : col == 1 ? r.Center().x - w * 0.5f : r.XMax() - w;
        const float baseline = lineTop - m.ascent / scale;
        for (const Font::Glyph& g : glyphs) {
            // Glyphs with no area, such as a space, add no quad but still move the pen.
            if (g.max.x > g.min.x && g.max.y > g.min.y) {
                const glm::vec2 lo(x + g.min.x / scale, baseline + g.min.y / scale);
                const glm::vec2 hi(x + g.max.x / scale, baseline + g.max.y / scale);
                vh.AddQuad(lo, hi, g.uvMin, g.uvMax, c);
            }
            x += g.advance / scale;
        }
    }
}

}  // namespace engine
