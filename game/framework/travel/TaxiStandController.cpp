/*
 * Toggles the destination list when the stand is used, then ignores further uses until the
 * cool-down has counted down to zero. The stand never touches the list's objects itself; it only
 * raises the list's event.
 */
#include "game/framework/travel/TaxiStandController.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(TaxiStandController, "TaxiStandController") {
    t.Field("_taxiUIController", &TaxiStandController::_taxiUIController)
        .Field("timeInteracting", &TaxiStandController::timeInteracting);
}

bool TaxiStandController::TransferID(Entity*) {
    GT_CLOG_ERROR("a taxi stand's id cannot be transferred");
    return false;
}

void TaxiStandController::OnInteract(Interactor*) {
    if (currentTime > 0) return;
    currentTime = timeInteracting;
    if (TaxiUIController* list = _taxiUIController.Get())
        list->OnChooseLocation.Raise();
    else
        GT_CLOG_WARNING("no destination list");
}
