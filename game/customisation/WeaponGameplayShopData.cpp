/*
 * Registers the fields of the ammunition price list and looks up its entries by weapon id with a
 * linear search.
 */
#include "game/customisation/WeaponGameplayShopData.h"

GT_DEFINE_TYPE(WeaponGameplayData, "WeaponGameplayData") {
    t.Field("id", &WeaponGameplayData::id)
        .Field("Img", &WeaponGameplayData::Img)
        .Field("price", &WeaponGameplayData::price)
        .Field("countammo", &WeaponGameplayData::countammo);
}

GT_DEFINE_TYPE(WeaponGameplayShopData, "WeaponGameplayShopData") {
    t.Field("weaponDatas", &WeaponGameplayShopData::weaponDatas);
}

// The result points into weaponDatas, so it must not be kept across a change to that vector.
const WeaponGameplayData* WeaponGameplayShopData::getWeapondata(const std::string& weaponId) const {
    for (const WeaponGameplayData& d : weaponDatas)
        if (d.id == weaponId) return &d;
    return nullptr;
}
