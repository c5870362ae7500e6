#pragma once
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}
class ShopUIContext;
class CarCustomizeContext;

// One action of a shop-tutorial step: a real button pressed, or a shop command run for the
// player. Stored polymorphically ({"$type": "ButtonBuyWeapon", ...}).
class IButton : public engine::Record {
    GT_TYPE(IButton, engine::Record)
public:
    virtual void Run() = 0;
    virtual void Run(engine::Button* mainBtn) = 0;
    // True when the command wants the tutorial's item button handed to it.
    virtual bool isRealBtn() const = 0;
};

class DefaultButton : public IButton {
    GT_TYPE(DefaultButton, IButton)
public:
    engine::Ref<engine::Button> btn;
    void Run() override;
    // Keeps the handed button for later presses.
    void Run(engine::Button* mainBtn) override;
    bool isRealBtn() const override { return !btn; }
};

// The shop commands name an offer and the controller whose screens they refresh.
class ShopCommandButton : public IButton {
    GT_TYPE(ShopCommandButton, IButton)
public:
    std::string id;
    void Run(engine::Button*) override {}
    bool isRealBtn() const override { return false; }
};

class ShopUICommandButton : public ShopCommandButton {
    GT_TYPE(ShopUICommandButton, ShopCommandButton)
public:
    engine::Ref<ShopUIContext> shopUIContext;
};

class CarCommandButton : public ShopCommandButton {
    GT_TYPE(CarCommandButton, ShopCommandButton)
public:
    engine::Ref<CarCustomizeContext> carCustomizeContext;
};

class ButtonBuyClothes : public ShopUICommandButton {
    GT_TYPE(ButtonBuyClothes, ShopUICommandButton)
public:
    using IButton::Run;
    void Run() override;
};

class ButtonEquipClothes : public ShopUICommandButton {
    GT_TYPE(ButtonEquipClothes, ShopUICommandButton)
public:
    using IButton::Run;
    void Run() override;
};

class ButtonBuyWeapon : public ShopUICommandButton {
    GT_TYPE(ButtonBuyWeapon, ShopUICommandButton)
public:
    using IButton::Run;
    void Run() override;
};

// Only refreshes the weapon screen: equipping goes through the screen's own button.
class ButtonEquipWeapon : public ShopUICommandButton {
    GT_TYPE(ButtonEquipWeapon, ShopUICommandButton)
public:
    using IButton::Run;
    void Run() override;
};

class ButtonBuyVehicle : public ShopUICommandButton {
    GT_TYPE(ButtonBuyVehicle, ShopUICommandButton)
public:
    using IButton::Run;
    void Run() override;
};

class ButtonEquipVehicle : public ShopUICommandButton {
    GT_TYPE(ButtonEquipVehicle, ShopUICommandButton)
public:
    using IButton::Run;
    void Run() override;
};

class ButtonBuyPartVehicle : public CarCommandButton {
    GT_TYPE(ButtonBuyPartVehicle, CarCommandButton)
public:
    using IButton::Run;
    void Run() override;
};

class ButtonEquipPartVehicle : public CarCommandButton {
    GT_TYPE(ButtonEquipPartVehicle, CarCommandButton)
public:
    using IButton::Run;
    void Run() override;
};

template <>
struct engine::FieldCodec<std::shared_ptr<IButton>> {
    static bool Read(const Value& v, std::shared_ptr<IButton>& out, ReadContext& ctx) {
        std::unique_ptr<IButton> r;
        if (!FieldCodec<std::unique_ptr<IButton>>::Read(v, r, ctx)) return false;
        out = std::move(r);
        return true;
    }
    static Value Write(const std::shared_ptr<IButton>& in, WriteContext& ctx) {
        return detail::WritePolymorphic(in.get(), ctx);
    }
};
