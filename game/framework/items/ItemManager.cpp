/*
 * Answers catalogue lookups by scanning the vectors of one library asset. Single lookups go
 * through First and filtered lists through All, with each method supplying a vector and a
 * predicate; the unfiltered getters copy a whole vector. GT_LIB picks the library for all of them,
 * so a missing library behaves like an empty one. Nothing is indexed or cached, so a change to the
 * library shows in the next call.
 */
#include "game/framework/items/ItemManager.h"

GT_DEFINE_TYPE(ItemManagerBase, "ItemManager") {
    t.Field("resourceLibaryData", &ItemManagerBase::resourceLibaryData);
}

namespace {
// Null entries are skipped before pred runs, so predicates can take a plain reference. The
// returned pointer is borrowed; the shared_ptr in the list owns the object.
template <class T, class Pred>
T* First(const std::vector<std::shared_ptr<T>>& list, Pred pred) {
    for (const auto& e : list)
        if (e && pred(*e)) return e.get();
    return nullptr;
}
// The copied shared_ptrs share ownership, so the results stay alive even if the library is
// replaced.
template <class T, class Pred>
std::vector<std::shared_ptr<T>> All(const std::vector<std::shared_ptr<T>>& list, Pred pred) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& e : list)
        if (e && pred(*e)) out.push_back(e);
    return out;
}
// Used when no library is set. Static storage keeps references to its vectors valid during a scan.
const ResourceLibaryData kEmptyLibrary;
}  // namespace

// Both branches are lvalues, so the conditional yields a reference and the library is not copied
// on each lookup.
#define GT_LIB (resourceLibaryData ? *resourceLibaryData : kEmptyLibrary)

ShopItemData* ItemManagerBase::GetShopItem(const std::string& shopId) const {
    return First(GT_LIB.ShopItemDatas, [&](const ShopItemData& s) { return s.Id == shopId; });
}

// Matches the id of the item on sale, not the offer's own Id. If several offers sell the same
// item, the earliest one is returned.
ShopItemData* ItemManagerBase::GetShopItemByItemId(const std::string& itemId) const {
    return First(GT_LIB.ShopItemDatas,
                 [&](const ShopItemData& s) { return s.ItemData && s.ItemData->ItemId == itemId; });
}

// Unlike the filtered lists, this copy keeps any null entries, so callers must check each element.
std::vector<std::shared_ptr<ShopItemData>> ItemManagerBase::GetShopItems() const {
    return GT_LIB.ShopItemDatas;
}

// filterId is compared with the type's Id string, not its ItemType value. Offers without an item
// are dropped, but an item without a type has an empty TypeId and so matches an empty filterId.
std::vector<std::shared_ptr<ShopItemData>> ItemManagerBase::GetShopItemByType(
    const std::string& filterId) const {
    return All(GT_LIB.ShopItemDatas,
               [&](const ShopItemData& s) { return s.ItemData && s.ItemData->TypeId() == filterId; });
}

std::vector<std::shared_ptr<ShopItemData>> ItemManagerBase::GetShopItemByGroup(
    const std::string& groupId) const {
    return All(GT_LIB.ShopItemDatas,
               [&](const ShopItemData& s) { return s.ItemData && s.ItemData->GroupId() == groupId; });
}

CurrencyData* ItemManagerBase::GetCurrency(const std::string& id) const {
    return First(GT_LIB.CurrencyDatas, [&](const CurrencyData& c) { return c.CurrencyId == id; });
}

std::vector<std::shared_ptr<CurrencyData>> ItemManagerBase::GetAllCurrency() const {
    return GT_LIB.CurrencyDatas;
}

std::vector<std::shared_ptr<ItemData>> ItemManagerBase::GetItems() const {
    return GT_LIB.ItemDatas;
}

ItemData* ItemManagerBase::GetItem(const std::string& id) const {
    return First(GT_LIB.ItemDatas, [&](const ItemData& i) { return i.ItemId == id; });
}

std::vector<std::shared_ptr<ItemData>> ItemManagerBase::GetDefaultItems() const {
    return GT_LIB.DefaultItemDatas;
}

ItemData* ItemManagerBase::GetDefaultItem(const std::string& id) const {
    return First(GT_LIB.DefaultItemDatas, [&](const ItemData& i) { return i.ItemId == id; });
}

TypeData* ItemManagerBase::GetType(const std::string& id) const {
    return First(GT_LIB.TypeDatas, [&](const TypeData& t) { return t.Id == id; });
}

std::vector<std::shared_ptr<TypeData>> ItemManagerBase::GetTypes() const {
    return GT_LIB.TypeDatas;
}

// A type without a group matches an empty idgroup.
std::vector<std::shared_ptr<TypeData>> ItemManagerBase::GetTypeByGroup(const std::string& idgroup) const {
    return All(GT_LIB.TypeDatas, [&](const TypeData& t) { return t.GroupId() == idgroup; });
}

GroupData* ItemManagerBase::GetGroup(const std::string& id) const {
    return First(GT_LIB.GroupDatas, [&](const GroupData& g) { return g.ID == id; });
}

std::vector<std::shared_ptr<GroupData>> ItemManagerBase::GetGroups() const {
    return GT_LIB.GroupDatas;
}
