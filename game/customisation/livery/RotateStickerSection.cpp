/*
 * Registers the two rotate buttons as named fields; the panel has no behaviour of its own.
 */
#include "game/customisation/livery/RotateStickerSection.h"

GT_DEFINE_TYPE(RotateStickerSection, "RotateStickerSection") {
    t.Field("RotateStickerRightBtn", &RotateStickerSection::RotateStickerRightBtn)
        .Field("RotateStickerLeftBtn", &RotateStickerSection::RotateStickerLeftBtn);
}
