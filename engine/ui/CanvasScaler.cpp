/*
 * Turns a screen size into one scale factor by the chosen mode, and falls back to 1 whenever the
 * result could not serve as a scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

namespace engine {

GT_DEFINE_TYPE(CanvasScaler, "CanvasScaler") {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
    float s = 1;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            s = scaleFactor;
            break;
        case ScaleMode::ConstantPhysicalSize: {
            const float dpi = Screen::Dpi();
            // A dpi of 0 or less gives 1; 192 dpi against the default 96 gives 2.
            s = dpi > 0 ? dpi / physicalDpi : 1;
            break;
        }
        case ScaleMode::ScaleWithScreenSize: {
            const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1));
            const float w = screen.x / ref.x, h = screen.y / ref.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blending in log space keeps doubling and halving symmetric.
                    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                    // A 1600x600 screen against 800x600 has w 2 and h 1, so m 0.5 gives 2^0.5,
                    // about 1.41.
                    s = std::pow(2.0f, std::log2(w) * (1 - m) + std::log2(h) * m);
                    break;
                }
                case ScreenMatchMode::Expand:
                    // The smaller ratio keeps the whole reference area on screen.
                    s = std::min(w, h);
                    break;
                case ScreenMatchMode::Shrink:
                    s = std::max(w, h);
                    break;
            }
            break;
        }
    }
    // A screen of size 0 makes the logarithms infinite or the ratio 0, and ends here as 1.
    return (std::isfinite(s) && s > 0) ? s : 1.0f;
}

}  // namespace engine
