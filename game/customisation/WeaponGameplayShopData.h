#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/ui/Sprite.h"

// One price-list entry (rounds per pack), or one shown row (the reserve rounds carried).
struct WeaponGameplayData {
    GT_RECORD(WeaponGameplayData)
public:
    std::string id;
    std::shared_ptr<engine::Sprite> Img;
    int price = 0;
    int countammo = 0;
};

// The in-game ammunition price list.
class WeaponGameplayShopData : public engine::Asset {
    GT_TYPE(WeaponGameplayShopData, engine::Asset)
public:
    std::vector<WeaponGameplayData> weaponDatas;

    // The first entry for the weapon, or null.
    const WeaponGameplayData* getWeapondata(const std::string& weaponId) const;
};
