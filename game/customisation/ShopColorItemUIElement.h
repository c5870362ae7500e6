#pragma once
#include "engine/ui/Text.h"
#include "game/customisation/ShopItemUIElement.h"

// A decal family's cell on the car-part screen: the shop cell plus how many of its colours the
// player's car owns.
class ShopColorItemUIElement : public ShopItemUIElement {
    GT_TYPE(ShopColorItemUIElement, ShopItemUIElement)
public:
    engine::Ref<engine::Text> txtOnwed;

    void Initialized(std::shared_ptr<ItemUIElementData> data) override;
    using ShopItemUIElement::Initialized;
};
