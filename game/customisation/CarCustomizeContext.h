#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/customisation/CarUIElement.h"
#include "game/framework/items/ItemData.h"
#include "game/ui/ICarCustomizeContext.h"

// The car-part screen's controller: lists a vehicle's parts with the player's ownership, and turns
// buy and fit requests into profile changes, always on the player's current car.
class CarCustomizeContext : public ICarCustomizeContext {
    GT_TYPE(CarCustomizeContext, ICarCustomizeContext)
public:
    engine::Ref<CarUIElement> carUIElement;
    // The item type of decal families.
    std::shared_ptr<TypeData> TDecal;
    // The item type of decal colours, also the car's decal-colour slot.
    std::shared_ptr<TypeData> TDecalColor;
    // The vehicle whose parts are listed.
    std::string currentId;

    // A part to preview on the show-room car.
    static inline engine::Event<const std::string&> OnSelectUICusomization;
    // The screen closed: the current car's fitted parts go back on the show-room car.
    static inline engine::Event<> OnLoadDefaultEquip;
    static inline engine::Event<> OnSetDefaultEvt;
    // No decal: the show-room car takes its stock texture.
    static inline engine::Event<> OnUpdateDefault;
    static inline engine::Event<const std::string&> OnOpenSticker;  // decal id; the sticker screen opens
    static inline engine::Event<> OnStickerClosed;  // the sticker screen closed; the car-part screen comes back

    engine::Event<const std::string&> OnEquipUICustomizatiom;
    engine::Event<const std::string&> OnBuyUICustomizatiom;


    void Initialize() override;
    void CreateDataShop();
    void UpdateCurrency();
    void OpenCarCustomize(const std::string& id) override;
    void ResetDataShop(const std::string& vehicleId);
    void CloseCarCustomize() override;

    void OnSelectEvt(const std::optional<std::string>& partId);
    // Buys the part for the current car at its offer's price, whatever car is listed; false
    // when refused (no current car, no offer, owned, or short of coins), with nothing changed.
    bool OnItemBought(const std::string& partId, float cost);
    void OnEquipEvt(const std::string& partId);
    void OnShopItemClose();
    void OnUpdateDefaultEvt();
    void SetDefaultEvt();
    void ResetItemShop();
    void OnOpenStickerEvt(const std::string& decalId);
    void OnStickerClosedEvt();
    BaseUIElement* Screen() const override { return carUIElement.Get(); }
    bool StickerOpen() const { return stickerOpen_; }

protected:
    void OnDestroy() override;

private:
    bool initialized_ = false;
    bool stickerOpen_ = false;
};
