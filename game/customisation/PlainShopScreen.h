#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"

// A shop or customisation screen without goods yet: a title, the coins with their add button,
// close and (vehicle shop) customise.
class PlainShopScreen : public BaseUIElement {
    GT_TYPE(PlainShopScreen, BaseUIElement)
public:
    engine::Ref<engine::Text> title;
    ButtonUI BtnClose;
    ButtonUI BtnCustomize;
    CurrencyUI CoinUI;
    // The vehicle the customise button hands over.
    std::string customizeItemId;
    engine::Event<const std::string&> OnCustomizeItemEvt;

    // Wires the buttons once and follows the coins.
    void Initialize();
    void UpdateCurrency();

protected:
    void OnDestroy() override;

private:
    bool initialized_ = false;
};
