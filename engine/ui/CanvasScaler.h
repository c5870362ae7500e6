#pragma once
#include <glm/vec2.hpp>

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sets the root canvas's scale factor from the screen size.
class CanvasScaler : public UIBehaviour {
    GT_TYPE(CanvasScaler, UIBehaviour)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    glm::vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float referencePixelsPerUnit = 100;
    float physicalDpi = 96;  // what ConstantPhysicalSize treats as one-to-one

    float ComputeScale(glm::vec2 screen) const;
};

}  // namespace engine
