/*
 * Shows and hides the destination list. Start makes Toggle the listener of OnChooseLocation, which
 * the close button raises too, and hides the list so that the first raise opens it.
 */
#include "game/framework/travel/TaxiUIController.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(TaxiUIController, "TaxiUIController") {
    t.Field("UI", &TaxiUIController::UI).Field("closeBtn", &TaxiUIController::closeBtn);
}

void TaxiUIController::Start() {
    OnChooseLocation.Clear();
    OnChooseLocation.Add(this, &TaxiUIController::Toggle);
    if (engine::Button* close = closeBtn.Get()) close->onClick.AddListener(this, [this] { OnChooseLocation.Raise(); });
    if (engine::GameObject* list = UI.Get(); list && list->ActiveSelf()) list->SetActive(false);
}

void TaxiUIController::Toggle() {
    if (engine::GameObject* list = UI.Get()) list->SetActive(!list->ActiveSelf());
}
