#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "game/customisation/PlainShopScreen.h"
#include "game/ui/IShopUIContext.h"

// The clothes, vehicle and weapon shops of the main menu, opened by shop group id.
class ShopUIContext : public IShopUIContext {
    GT_TYPE(ShopUIContext, IShopUIContext)
public:
    engine::Ref<PlainShopScreen> shopClothes;
    engine::Ref<PlainShopScreen> shopVehicle;
    engine::Ref<PlainShopScreen> shopWeapon;

    void Initialize() override;
    void OpenShop(const std::string& idshop) override;
    void OpenShopVehicle() override;
    void CloseShopClothes() override;
    void CloseShopVehicle() override;
    void CloseShopWeapon() override;
    BaseUIElement* ClothesScreen() const override { return shopClothes.Get(); }
    BaseUIElement* VehicleScreen() const override { return shopVehicle.Get(); }
    BaseUIElement* WeaponScreen() const override { return shopWeapon.Get(); }
    engine::Event<const std::string&>* OnCustomizeItemEvt() override;
};
