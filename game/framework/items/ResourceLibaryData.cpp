/*
 * Binds each catalogue array to a content field of the same name; the lookups in ItemManagerBase
 * depend on the order of these arrays.
 */
#include "game/framework/items/ResourceLibaryData.h"

GT_DEFINE_TYPE(ResourceLibaryData, "ResourceLibaryData") {
    t.Field("CurrencyDatas", &ResourceLibaryData::CurrencyDatas)
        .Field("TypeDatas", &ResourceLibaryData::TypeDatas)
        .Field("GroupDatas", &ResourceLibaryData::GroupDatas)
        .Field("ItemDatas", &ResourceLibaryData::ItemDatas)
        .Field("DefaultItemDatas", &ResourceLibaryData::DefaultItemDatas)
        .Field("ShopItemDatas", &ResourceLibaryData::ShopItemDatas);
}
