#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/framework/items/ResourceLibaryData.h"

// Lookups by string id over one catalogue library. Every lookup walks the library array in order
// and answers the first match, or null; list results keep library order. Without a library every
// lookup finds nothing.
class ItemManagerBase : public engine::Component {
    GT_TYPE(ItemManagerBase, engine::Component)
public:
    std::shared_ptr<ResourceLibaryData> resourceLibaryData;

    ShopItemData* GetShopItem(const std::string& shopId) const;
    ShopItemData* GetShopItemByItemId(const std::string& itemId) const;
    std::vector<std::shared_ptr<ShopItemData>> GetShopItems() const;
    std::vector<std::shared_ptr<ShopItemData>> GetShopItemByType(const std::string& filterId) const;
    std::vector<std::shared_ptr<ShopItemData>> GetShopItemByGroup(const std::string& groupId) const;
    CurrencyData* GetCurrency(const std::string& id) const;
    std::vector<std::shared_ptr<CurrencyData>> GetAllCurrency() const;
    std::vector<std::shared_ptr<ItemData>> GetItems() const;
    // ItemDatas only: a default item not also listed there is not found.
    ItemData* GetItem(const std::string& id) const;
    std::vector<std::shared_ptr<ItemData>> GetDefaultItems() const;
    ItemData* GetDefaultItem(const std::string& id) const;
    TypeData* GetType(const std::string& id) const;
    std::vector<std::shared_ptr<TypeData>> GetTypes() const;
    std::vector<std::shared_ptr<TypeData>> GetTypeByGroup(const std::string& idgroup) const;
    std::vector<std::shared_ptr<TypeData>> GetTypesByGroup(const std::string& idGroup) const {
        return GetTypeByGroup(idGroup);
    }
    GroupData* GetGroup(const std::string& id) const;
    std::vector<std::shared_ptr<GroupData>> GetGroups() const;

protected:
    ItemManagerBase() = default;
};

// One catalogue component type: its Instance is found in the loaded scenes, never created.
template <class T>
class ItemManager : public ItemManagerBase {
public:
    static T* Instance() { return engine::SceneSingleton<T>::Instance(); }
};
