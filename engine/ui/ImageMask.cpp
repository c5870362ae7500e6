/*
 * Renders with a clone of the image's material whose stencil comparison is changed; an
 * overrideMatt that is already set is returned untouched.
 */
#include "engine/ui/ImageMask.h"

#include "engine/render/Material.h"

namespace engine {

GT_DEFINE_TYPE(ImageMask, "ImageMask") {
    t.Field("overrideMatt", &ImageMask::overrideMatt);
}

std::shared_ptr<Material> ImageMask::MaterialForRendering() {
    if (overrideMatt) return overrideMatt;
    overrideMatt = Material::Clone(*Image::MaterialForRendering());
    overrideMatt->SetInt("_StencilComp", 6);  // not equal: outside the mask's shape
    return overrideMatt;
}

}  // namespace engine
