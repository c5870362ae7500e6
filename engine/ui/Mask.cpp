/*
 * Registers the two mask types by name, along with Mask's two flags.
 */
#include "engine/ui/Mask.h"

namespace engine {

GT_DEFINE_TYPE(Mask, "Mask") {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
    t.Field("useStencil", &Mask::useStencil);
}
GT_DEFINE_TYPE(RectMask2D, "RectMask2D") {}

}  // namespace engine
