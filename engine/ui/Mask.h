#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips the graphics below it (and their pointer hits) to this object's rect, on screen as an
// axis-aligned box. With a Graphic on the same object, showMaskGraphic draws it too.
class Mask : public UIBehaviour {
    GT_TYPE(Mask, UIBehaviour)
public:
    bool showMaskGraphic = true;
};

// The same clip, without a graphic.
class RectMask2D : public UIBehaviour {
    GT_TYPE(RectMask2D, UIBehaviour)
};

}  // namespace engine
