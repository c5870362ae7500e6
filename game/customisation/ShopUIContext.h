#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/customisation/ShopCarUIElement.h"
#include "game/customisation/ShopUIElement.h"
#include "game/customisation/WeaponShopUIElement.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/ui/IShopUIContext.h"

// The garage's clothes, vehicle and weapon shops: builds them from the shop library, turns their
// purchases and equips into profile operations and relays selections to the show room.
class ShopUIContext : public IShopUIContext {
    GT_TYPE(ShopUIContext, IShopUIContext)
public:
    engine::Ref<ShopUIElement> shopUIElement;
    engine::Ref<ShopCarUIElement> ShopVehicleElement;
    engine::Ref<WeaponShopUIElement> weaponShopUIElement;
    std::shared_ptr<GroupData> ClothesGroup;
    std::shared_ptr<GroupData> VehicleGroup;
    std::shared_ptr<GroupData> WeaponGroup;

    // The item to preview in the show room; "No_WEAPON" empties the character's hand, "" is none.
    static inline engine::Event<const std::string&> OnSelectUICusomization;
    engine::Event<const std::string&> OnEquipUICustomization;
    engine::Event<const std::string&> OnBuyUICustomizatiom;

    void Initialize() override;
    void UpdateCurrency();
    void OpenShop(const std::string& idshop) override;
    void OpenShopClothes();
    void OpenShopVehicle() override;
    void OpenShopWeapon();
    void CloseShopClothes() override;
    void CloseShopVehicle() override;
    void CloseShopWeapon() override;
    BaseUIElement* ClothesScreen() const override { return shopUIElement.Get(); }
    BaseUIElement* VehicleScreen() const override { return ShopVehicleElement.Get(); }
    BaseUIElement* WeaponScreen() const override { return weaponShopUIElement.Get(); }
    engine::Event<const std::string&>* OnCustomizeItemEvt() override;

    std::vector<ItemSelect> GetdSelect(const std::vector<TabUIData>& tabs) const;

    // Handlers of the screens' events.
    void OnSelectClotherEvt(const std::optional<std::string>& id);
    void OnSelectEvt(const std::string& id);
    void OnItemBought(const std::string& id, float cost);
    void OnVehicleBought(const std::string& id, float cost);
    void BoughtWeapon(const std::string& id, float cost);
    void OnEquipClotherEvt(const std::string& id);
    void OnEquipEvt(const std::string& id);
    void OnEquipCallback(const std::string& id);
    void OnShopClothesClose();
    void OnShopWeaponClose();

    // The open screen's name ("Clothes", "Vehicle", "Weapon"), or "" (for the frame trace).
    std::string OpenScreen() const;

protected:
    void OnDestroy() override;

private:
    ItemRecords Cells(const std::shared_ptr<GroupData>& group) const;
    std::vector<TabUIData> Tabs(const std::shared_ptr<GroupData>& group) const;
    bool Purchase(const std::string& id, float cost, int ammo);

    engine::Ref<ProgressManager> _progressManager;
    engine::Ref<ShopItemManager> _itemManager;
    bool initialized_ = false;
    bool warnedCurrency_ = false;
};
