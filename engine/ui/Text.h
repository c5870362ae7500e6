#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;

// A label in a TrueType font (DejaVu Sans by default), UTF-8, '\n' for line breaks. Glyphs are
// baked at the size they show on screen (the canvas scale included), so text stays sharp.
class Text : public Graphic, public ILayoutElement {
    GT_TYPE(Text, Graphic)
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    std::string text;
    std::string font;  // see Font::Load
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool supportRichText = false;

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }

    std::shared_ptr<Texture> MainTexture() const override;
    void PopulateMesh(VertexHelper& vh) override;

    // Unwrapped width of the longest line / height of the lines wrapped at the current width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // The lines as laid out in a box this wide (local units; <= 0: no wrapping).
    std::vector<std::string> WrapLines(float width) const;
    float LineHeight() const;

private:
    std::shared_ptr<Font> GetFont() const;
    float Scale() const;
    int PixelSize() const;
    mutable std::shared_ptr<Font> font_;
    mutable std::string fontName_;
};

}  // namespace engine
