/*
 * Swaps the two looks of a marker: CustomUpdate shows one and hides the other, calls SetActive
 * only on a change and skips an unset object.
 */
#include "game/missions/side/RenderHUDController.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(RenderHUDController, "RenderHUDController") {
    t.Field("litterHUD", &RenderHUDController::litterHUD).Field("bigHUD", &RenderHUDController::bigHUD);
}

void RenderHUDController::CustomUpdate(bool onCar) {
    if (engine::GameObject* small = litterHUD.Get(); small && small->ActiveSelf() == onCar) small->SetActive(!onCar);
    if (engine::GameObject* big = bigHUD.Get(); big && big->ActiveSelf() != onCar) big->SetActive(onCar);
}
