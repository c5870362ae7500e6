#pragma once
#include <string>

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

    void Initialize() override;
    void OpenCarCustomize(const std::string& id) override;
    void CloseCarCustomize() override;
    BaseUIElement* Screen() const override { return carCustomize.Get(); }
};
