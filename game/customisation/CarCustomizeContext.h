#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/customisation/PlainShopScreen.h"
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

    void Initialize() override;
    void OpenCarCustomize(const std::string& id) override;
    void CloseCarCustomize() override;
    BaseUIElement* Screen() const override { return carCustomize.Get(); }
};
