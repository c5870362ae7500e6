/*
 * Builds a shop record from an offer and answers questions about its item, with a fallback for a
 * record that has none. The icon is the one costly part, so it is loaded on request and kept.
 */
#include "game/customisation/ItemUIElementData.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

namespace {
// The getters return references, so their fallback has to outlive the call.
const std::string kEmpty;
}

ItemUIElementData::ItemUIElementData(const ShopItemData& offer) : _item(offer.ItemData) {
    // An offer without payment options keeps a cost of 0.
    if (offer.Options.empty()) return;
    const ShopPaymentOption& first = offer.Options.front();
    if (first.CurrencyData) CostType = first.CurrencyData->CurrencyId;
    ItemCost = static_cast<float>(first.Quantity);
}

const std::string& ItemUIElementData::Id() const {
    return _item ? _item->ItemId : kEmpty;
}

const std::string& ItemUIElementData::TabId() const {
    return _item ? _item->TypeId() : kEmpty;
}

const std::string& ItemUIElementData::ItemName() const {
    return _item ? _item->ItemName : kEmpty;
}

const std::string& ItemUIElementData::GroupId() const {
    return _item ? _item->GroupId() : kEmpty;
}

std::shared_ptr<engine::Sprite> ItemUIElementData::Icon() {
    if (!_item || _item->IconRef.empty() || iconTried_) return _icon;
    // Set before the load, so a failed icon is not tried and logged again on each later call.
    iconTried_ = true;
    std::string error;
    std::shared_ptr<engine::Asset> loaded =
        engine::ContentDatabase::Get().LoadAsset(_item->IconRef, engine::Sprite::StaticType(), error);
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(loaded))
        _icon = std::move(sprite);
    else
        GT_LOG_WARNING("shop: the icon '" << _item->IconRef << "' of '" << _item->ItemId
                                          << "' does not load (" << error << "); the cell keeps its picture");
    return _icon;
}
