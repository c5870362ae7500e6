#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class Sprite;

// A sprite (white without one), tinted by the colour. Simple keeps the whole sprite in the rect
// (preserveAspect fits it without stretching); Sliced keeps the sprite's borders unscaled;
// Filled shows fillAmount of it, horizontally, vertically or as a radial wipe.
class Image : public Graphic, public ILayoutElement {
    GT_TYPE(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.

    std::shared_ptr<Sprite> sprite;
    // Shown instead of sprite while set (selectables' sprite swaps).
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;

    Sprite* ActiveSprite() const;
    std::shared_ptr<Texture> MainTexture() const override;
    void PopulateMesh(VertexHelper& vh) override;
    void SetNativeSize() override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
};

}  // namespace engine
