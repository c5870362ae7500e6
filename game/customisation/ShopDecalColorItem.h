#pragma once
#include "engine/ui/Image.h"
#include "game/customisation/ItemUIElement.h"

// One colour variant of a decal: its two icons tinted with the variant's two colours.
class ShopDecalColorItem : public ItemUIElement {
    GT_TYPE(ShopDecalColorItem, ItemUIElement)
public:
    engine::Ref<engine::Image> noItemImage;
    engine::Ref<engine::Image> selectImage;
    engine::Ref<engine::Image> firstImage;
    engine::Ref<engine::Image> secondImage;
    engine::Ref<engine::Image> boughtImage;

    void SetIsSelected(bool selected) override;
    void SetIsBought(bool bought) override;
    void Initialized(std::shared_ptr<ItemUIElementData> data) override;
    using ItemUIElement::Initialized;
};
