#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ShopUIContext;
class CarCustomizeContext;

// Reports every purchase and equip in the garage's clothes, vehicle and weapon shops and on the
// car-part screen.
class LogBuyItem : public engine::Component {
    GT_TYPE(LogBuyItem, engine::Component)
public:
    engine::Ref<ShopUIContext> context;
    engine::Ref<CarCustomizeContext> carCustomizeContext;

    void OnEquipItem(const std::string& id);
    void OnBuyItem(const std::string& id);

protected:
    void Start() override;
    void OnDestroy() override;
};
