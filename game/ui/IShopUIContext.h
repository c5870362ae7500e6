#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/BaseUIElement.h"

// What the menu needs of the shops; the customisation library's ShopUIContext provides it.
class IShopUIContext : public engine::Component {
    GT_TYPE(IShopUIContext, engine::Component)
public:
    virtual void Initialize() = 0;
    // Opens the shop of a group id ("Clothes", "Vehicle", "Weapon").
    virtual void OpenShop(const std::string& idshop) = 0;
    virtual void OpenShopVehicle() = 0;
    virtual void CloseShopClothes() = 0;
    virtual void CloseShopVehicle() = 0;
    virtual void CloseShopWeapon() = 0;
    virtual BaseUIElement* ClothesScreen() const = 0;
    virtual BaseUIElement* VehicleScreen() const = 0;
    virtual BaseUIElement* WeaponScreen() const = 0;
    // The vehicle shop's customise button, with the vehicle's id.
    virtual engine::Event<const std::string&>* OnCustomizeItemEvt() = 0;
};
