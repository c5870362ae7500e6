#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"

// The menu scenes' top bar: settings and the coins with their add button.
class TopBar : public engine::Component {
    GT_TYPE(TopBar, engine::Component)
public:
    ButtonUI BtnSetting;
    ButtonUI BtnBack;
    CurrencyUI CoinUI;
    engine::Event<> OnSettingEvt;
    engine::Event<> OnClickBtnBackEvt;
    engine::Event<const std::string&> OnAddCurrency;

    void Initialize();

protected:
    void Start() override { Initialize(); }

private:
    bool initialized_ = false;
};
