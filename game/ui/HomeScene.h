#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/framework/items/ItemData.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"

// The main menu's home screen: a button per shop, quick play, settings and the coins.
class HomeScene : public engine::Component {
    GT_TYPE(HomeScene, engine::Component)
public:
    // A home button that opens the shop of its group; without a group it only clicks.
    struct ButtonShop : ButtonUI {
    public:
        using Super = ButtonUI;
        static const ::engine::TypeInfo& StaticType();
        std::shared_ptr<GroupData> groupData;
    };

    std::vector<ButtonShop> BtnShops;
    ButtonUI BtnQuickPlay;
    ButtonUI BtnSetting;
    CurrencyUI CoinUI;
    engine::Event<const std::string&> OnBtnShopEvt;
    engine::Event<> OnQuickPlayEvt;
    engine::Event<> OnOpenSetting;
    engine::Event<const std::string&> OnAddCurrency;

    void Initialize();

private:
    bool initialized_ = false;
};
