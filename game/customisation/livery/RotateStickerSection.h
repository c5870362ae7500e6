/*
 * Holds references to the two rotate buttons, whose hold events carry no angle, so a listener
 * chooses the step.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/customisation/livery/HoldButton.h"

// The sticker screen's rotate panel.
class RotateStickerSection : public engine::Component {
    GT_TYPE(RotateStickerSection, engine::Component)
public:
    engine::Ref<HoldButton> RotateStickerRightBtn, RotateStickerLeftBtn;
};
