/*
 * Turns clicks on the pause and settings buttons into the bar's two events and leaves the response
 * to their subscribers. The callbacks do nothing once the bar is gone.
 */
#include "game/ui/UITopGamePlay.h"

GT_DEFINE_TYPE(UITopGamePlay, "UITopGamePlay") {
    t.Field("BtnPause", &UITopGamePlay::BtnPause)
        .Field("BtnSetting", &UITopGamePlay::BtnSetting)
        .Field("CoinUI", &UITopGamePlay::CoinUI);
}

void UITopGamePlay::Initialize() {
    engine::Ref<UITopGamePlay> self(this);
    BtnPause.ClickButton([self] {
        if (self) self->OnBtnPauseEvt.Raise();
    });
    BtnSetting.ClickButton([self] {
        if (self) self->OnbtnSettingEvt.Raise();
    });
    // The add button only clicks here.
    CoinUI.BtnAdd.ClickButton(nullptr);
}
