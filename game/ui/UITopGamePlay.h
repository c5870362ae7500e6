#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"

// The gameplay top bar: pause and settings buttons and the coin display.
class UITopGamePlay : public engine::Component {
    GT_TYPE(UITopGamePlay, engine::Component)
public:
    ButtonUI BtnPause;
    ButtonUI BtnSetting;
    CurrencyUI CoinUI;

    engine::Event<> OnBtnPauseEvt;
    engine::Event<> OnbtnSettingEvt;

    // Called once by the HUD root.
    void Initialize();
    // As the pause button does.
    void ClickPause() { OnBtnPauseEvt.Raise(); }
};
