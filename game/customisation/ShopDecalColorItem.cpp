/*
 * Fills one shop cell for a decal colour: two icons are loaded and tinted from the record, while
 * the placeholder, selection frame and owned badge are switched on and off. Initialized does the
 * filling and ends in SetIsBought, so the badge follows the new record; the frame is left to
 * SetIsSelected.
 */
#include "game/customisation/ShopDecalColorItem.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "game/framework/items/ItemData.h"

GT_DEFINE_TYPE(ShopDecalColorItem, "ShopDecalColorItem") {
    t.Field("noItemImage", &ShopDecalColorItem::noItemImage)
        .Field("selectImage", &ShopDecalColorItem::selectImage)
        .Field("firstImage", &ShopDecalColorItem::firstImage)
        .Field("secondImage", &ShopDecalColorItem::secondImage)
        .Field("boughtImage", &ShopDecalColorItem::boughtImage);
}

namespace {
void Show(engine::Image* image, bool show) {
    if (image) image->GetGameObject().SetActive(show);
}

// An icon by address; none (logged) when it does not load, and the image keeps its picture.
void Tint(engine::Image* image, const std::string& address, const engine::Color& color) {
    if (!image) return;
    // Set before the address check, so a layer without an icon address still takes its colour.
    image->color = color;
    if (address.empty()) return;
    std::string error;
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
        engine::ContentDatabase::Get().LoadAsset(address, engine::Sprite::StaticType(), error));
    if (sprite)
        image->sprite = std::move(sprite);
    else
        GT_LOG_WARNING("shop: the decal icon '" << address << "' does not load (" << error << ")");
}
}  // namespace

void ShopDecalColorItem::SetIsSelected(bool selected) {
    _isSelected = selected;
    Show(selectImage.Get(), selected);
}

void ShopDecalColorItem::SetIsBought(bool bought) {
    ItemUIElement::SetIsBought(bought);
    Show(boughtImage.Get(), bought);
}

void ShopDecalColorItem::Initialized(std::shared_ptr<ItemUIElementData> data) {
    if (!data) {
        // Nothing else is touched on a null record: the icons, frame and badge stay as they were.
        Show(noItemImage.Get(), true);
        return;
    }
    Show(noItemImage.Get(), false);
    ItemUIElement::Initialized(data);
    // The cast also gives null for a record with no item, so both cases end in the error below,
    // with the icons unchanged and the badge still updated.
    if (auto* colour = dynamic_cast<ColorDecalData*>(data->_item.get())) {
        Tint(firstImage.Get(), colour->IconFirstRef, colour->ColorFirst);
        Tint(secondImage.Get(), colour->IconSecondRef, colour->ColorSecond);
    } else {
        GT_CLOG_ERROR("'" << data->Id() << "' is not a decal colour");
    }
    SetIsBought(data->IsBought);
}
