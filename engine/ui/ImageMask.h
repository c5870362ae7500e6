#pragma once
#include <memory>

#include "engine/ui/Image.h"

namespace engine {

// An image drawn only outside the stencil mask it sits in (a ring around a round button).
class ImageMask : public Image {
    GT_TYPE(ImageMask, Image)
public:
    // Made once, on first use, from the image's usual material; later changes to that material
    // are not picked up.
    std::shared_ptr<Material> overrideMatt;

    std::shared_ptr<Material> MaterialForRendering() override;
};

}  // namespace engine
