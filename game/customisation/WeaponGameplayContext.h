#pragma once
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "game/customisation/ShopWeaponGamePlay.h"
#include "game/customisation/WeaponGameplayShopData.h"
#include "game/ui/IWeaponGameplayContext.h"

// The phone's ammunition shop: lists the carried weapons (slots 1 on, at most five rows) and
// sells one pack per press; the debit and the saved rounds are one profile write.
class WeaponGameplayContext : public IWeaponGameplayContext {
    GT_TYPE(WeaponGameplayContext, IWeaponGameplayContext)
public:
    engine::Ref<ShopWeaponGamePlay> shopWeaponGamePlay;
    std::shared_ptr<WeaponGameplayShopData> weaponData;

    void Initialize() override;
    void UpdateDataShop();
    void BuyAmmoEvt(const std::string& weaponId);

protected:
    void OnDestroy() override;

private:
    bool initialized_ = false;
};
