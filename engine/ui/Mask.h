#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips the graphics below it (and their pointer hits) to this object's rect, on screen as an
// axis-aligned box. With a Graphic on the same object, showMaskGraphic draws it too.
// With useStencil the clip is the shape of that graphic instead (its sprite's visible texels),
// drawn through the stencil buffer: the graphics below pass where the shape is, or, when their
// material sets "_StencilComp" (ImageMask: 6, not equal), where that compare passes. Pointer
// hits are then not clipped. Stencil masks nest: inside another, the clip is both shapes.
class Mask : public UIBehaviour {
    GT_TYPE(Mask, UIBehaviour)
public:
    bool showMaskGraphic = true;
    bool useStencil = false;
};

// The same clip, without a graphic.
class RectMask2D : public UIBehaviour {
    GT_TYPE(RectMask2D, UIBehaviour)
};

}  // namespace engine
