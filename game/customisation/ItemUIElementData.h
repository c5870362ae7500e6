#pragma once
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemData.h"

// The data behind one shop cell or vehicle page: the item, its first price and the owned and
// equipped marks the screens show.
class ItemUIElementData {
public:
    ItemUIElementData() = default;
    // The offer's item and first payment option; only the first is ever charged.
    explicit ItemUIElementData(const ShopItemData& offer);
    explicit ItemUIElementData(std::shared_ptr<ItemData> item) : _item(std::move(item)) {}

    std::shared_ptr<ItemData> _item;
    std::shared_ptr<engine::Sprite> _icon;
    std::string CostType;
    float ItemCost = 0;
    bool IsBought = false;
    bool IsEquip = false;

    const std::string& Id() const;
    const std::string& TabId() const;
    const std::string& ItemName() const;
    const std::string& GroupId() const;
    // Loaded on first use and cached; an icon that does not load is reported once and the cached
    // one (none at first) is returned.
    std::shared_ptr<engine::Sprite> Icon();

private:
    bool iconTried_ = false;
};
