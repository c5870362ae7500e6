/*
 * Passes tow button clicks on as OnClickTowBtn and shows the fill and button state it is given;
 * TowUIContext does the timing.
 */
#include "game/ui/TowController.h"

GT_DEFINE_TYPE(TowController, "TowController") {
    t.Field("TownBtn", &TowController::TownBtn).Field("CoolDown", &TowController::CoolDown);
}

void TowController::Init() {
    if (bound_) return;
    bound_ = true;
    engine::Ref<TowController> self(this);
    TownBtn.ClickButton([self] {
        if (self) self->OnClickTowBtn.Raise();
    });
}

// A fraction despite its name: TowUIContext passes 1 for a full image.
void TowController::TowUpdate(float percent) {
    if (engine::Image* image = CoolDown.Get()) image->fillAmount = percent;
}

void TowController::ActiveButtonTow(bool active) {
    TownBtn.SetActiveBtn(active);
}
