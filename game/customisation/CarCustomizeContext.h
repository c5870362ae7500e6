#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/customisation/PlainShopScreen.h"
#include "game/framework/items/ItemData.h"
#include "game/ui/ICarCustomizeContext.h"

// Car customisation in the main menu, opened from the vehicle shop for one vehicle.
class CarCustomizeContext : public ICarCustomizeContext {
    GT_TYPE(CarCustomizeContext, ICarCustomizeContext)
public:
    engine::Ref<PlainShopScreen> carCustomize;
    // The vehicle being customised.
    std::string currentId;

    // A part to preview on the show-room car.
    static inline engine::Event<const std::string&> OnSelectUICusomization;
    // The screen closed: the current car's fitted parts go back on the show-room car.
    static inline engine::Event<> OnLoadDefaultEquip;
    // No decal: the show-room car takes its stock texture.
    static inline engine::Event<> OnUpdateDefault;

    // The item type of the car's decal-colour slot.
    std::shared_ptr<TypeData> TDecalColor;
    engine::Event<const std::string&> OnEquipUICustomizatiom;
    engine::Event<const std::string&> OnBuyUICustomizatiom;

    void Initialize() override;
    void OpenCarCustomize(const std::string& id) override;
    void CloseCarCustomize() override;

    void OnSelectEvt(const std::string& partId);
    // Buys the part for the current car at its offer's price, whatever car is listed; false
    // when refused (no current car, no offer, owned, or short of coins), with nothing changed.
    bool OnItemBought(const std::string& partId, float cost);
    void OnEquipEvt(const std::string& partId);
    void OnShopItemClose();
    void OnUpdateDefaultEvt();
    BaseUIElement* Screen() const override { return carCustomize.Get(); }
};
