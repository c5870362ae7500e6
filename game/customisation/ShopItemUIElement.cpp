/*
 * Draws a shop cell that can be refilled with one record after another, as ShopUIElement does when
 * its page changes. Initialized swaps the placeholder for the icon and then refreshes the owned
 * badge, while the selection frame changes through SetIsSelected.
 */
#include "game/customisation/ShopItemUIElement.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(ShopItemUIElement, "ShopItemUIElement") {
    t.Field("noItemImage", &ShopItemUIElement::noItemImage)
        .Field("selectImage", &ShopItemUIElement::selectImage)
        .Field("boughtImage", &ShopItemUIElement::boughtImage)
        .Field("itemImage", &ShopItemUIElement::itemImage);
}

namespace {
void Show(engine::Image* image, bool show) {
    if (image) image->GetGameObject().SetActive(show);
}
}  // namespace

void ShopItemUIElement::SetIsSelected(bool selected) {
    _isSelected = selected;
    Show(selectImage.Get(), selected);
}

void ShopItemUIElement::SetIsBought(bool bought) {
    ItemUIElement::SetIsBought(bought);
    Show(boughtImage.Get(), bought);
}

void ShopItemUIElement::Initialized(std::shared_ptr<ItemUIElementData> data) {
    if (!data) {
        Show(noItemImage.Get(), true);
        return;
    }
    Show(noItemImage.Get(), false);
    ItemUIElement::Initialized(data);
    if (std::shared_ptr<engine::Sprite> icon = data->Icon()) {
        engine::Image* picture = itemImage.Get();
        if (picture) picture->sprite = icon;
        // The icon is non-null here, so the placeholder comes back only when itemImage is not
        // linked.
        Show(noItemImage.Get(), !picture || !picture->sprite);
    }
    // Needed on each refill, since a reused cell may still show the badge of its previous item.
    SetIsBought(data->IsBought);
}

void ShopItemUIElement::SetImage(bool preserveAspect) {
    if (engine::Image* picture = itemImage.Get()) picture->preserveAspect = preserveAspect;
}
