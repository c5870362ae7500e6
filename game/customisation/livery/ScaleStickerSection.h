/*
 * Holds references to the two scale buttons, whose hold events carry no amount, so a listener
 * chooses it.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/customisation/livery/HoldButton.h"

// The sticker screen's scale panel.
class ScaleStickerSection : public engine::Component {
    GT_TYPE(ScaleStickerSection, engine::Component)
public:
    engine::Ref<HoldButton> AddScaleBtn, MinusScaleBtn;
};
