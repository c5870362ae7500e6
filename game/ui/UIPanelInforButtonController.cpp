/*
 * Sets each help panel active or inactive to match its HUD canvas whenever this component is
 * enabled. A canvas that changes while the popup is open is not followed until the next enabling.
 */
#include "game/ui/UIPanelInforButtonController.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(UIPanelInforButtonController, "UIPanelInforButtonController") {
    t.Field("panelPausePlayer", &UIPanelInforButtonController::panelPausePlayer)
        .Field("panelPauseCar", &UIPanelInforButtonController::panelPauseCar)
        .Field("characterUICanvas", &UIPanelInforButtonController::characterUICanvas)
        .Field("carCanvas", &UIPanelInforButtonController::carCanvas);
}

namespace {
// Leaves the panel as it is when either object is missing or when both already agree.
void Follow(engine::GameObject* panel, const engine::GameObject* canvas) {
    if (panel && canvas && panel->ActiveSelf() != canvas->ActiveSelf()) panel->SetActive(canvas->ActiveSelf());
}
}  // namespace

void UIPanelInforButtonController::OnEnable() {
    Follow(panelPausePlayer.Get(), characterUICanvas.Get());
    Follow(panelPauseCar.Get(), carCanvas.Get());
}
