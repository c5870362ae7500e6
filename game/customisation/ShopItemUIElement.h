#pragma once
#include "engine/ui/Image.h"
#include "game/customisation/ItemUIElement.h"

// A shop cell: the item's icon, a selection frame and an owned badge.
class ShopItemUIElement : public ItemUIElement {
    GT_TYPE(ShopItemUIElement, ItemUIElement)
public:
    engine::Ref<engine::Image> noItemImage;
    engine::Ref<engine::Image> selectImage;
    engine::Ref<engine::Image> boughtImage;
    engine::Ref<engine::Image> itemImage;

    void SetIsSelected(bool selected) override;
    void SetIsBought(bool bought) override;
    // No data only shows the empty picture; an icon that does not load keeps the old picture.
    void Initialized(std::shared_ptr<ItemUIElementData> data) override;
    using ItemUIElement::Initialized;
    void SetImage(bool preserveAspect);
};
