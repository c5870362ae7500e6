/*
 * Registers the two scale buttons as named fields and adds no other behaviour.
 */
#include "game/customisation/livery/ScaleStickerSection.h"

GT_DEFINE_TYPE(ScaleStickerSection, "ScaleStickerSection") {
    t.Field("AddScaleBtn", &ScaleStickerSection::AddScaleBtn).Field("MinusScaleBtn", &ScaleStickerSection::MinusScaleBtn);
}
