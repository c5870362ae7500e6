#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemData.h"

// Lists everything a catalogue holds.
class ResourceLibaryData : public engine::Asset {
    GT_TYPE(ResourceLibaryData, engine::Asset)
public:
    std::vector<std::shared_ptr<CurrencyData>> CurrencyDatas;
    std::vector<std::shared_ptr<TypeData>> TypeDatas;
    std::vector<std::shared_ptr<GroupData>> GroupDatas;
    std::vector<std::shared_ptr<ItemData>> ItemDatas;
    // What a new player owns and wears.
    std::vector<std::shared_ptr<ItemData>> DefaultItemDatas;
    std::vector<std::shared_ptr<ShopItemData>> ShopItemDatas;

    // The currencies for CurrencyData, the default items (not ItemDatas) for ItemData, null otherwise.
    template <class T>
    const std::vector<std::shared_ptr<T>>* GetData() const {
        if constexpr (std::is_same_v<T, CurrencyData>)
            return &CurrencyDatas;
        else if constexpr (std::is_same_v<T, ItemData>)
            return &DefaultItemDatas;
        else
            return nullptr;
    }
    // Appends to ItemDatas for items; ignores every other type.
    template <class T>
    void UpdateData(std::shared_ptr<T> item) {
        if constexpr (std::is_same_v<T, ItemData>) ItemDatas = UpdateArray(ItemDatas, std::move(item));
    }
    template <class T>
    static std::vector<T> UpdateArray(const std::vector<T>& array, T item) {
        std::vector<T> out(array);
        out.push_back(std::move(item));
        return out;
    }
};
