// The taxi stand, its destination list and the list's buttons.
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/travel/BtnController.h"
#include "game/framework/travel/PoolingBtnController.h"
#include "game/framework/travel/TaxiModuleManager.h"
#include "game/framework/travel/TaxiStandController.h"
#include "game/framework/travel/TaxiUIController.h"

GT_DEFINE_TYPE(TaxiStandController, "TaxiStandController") {
    t.Field("_taxiUIController", &TaxiStandController::_taxiUIController)
        .Field("timeInteracting", &TaxiStandController::timeInteracting);
}

// Refuses every transfer, logs an error and leaves the id as it was.
bool TaxiStandController::TransferID(Entity*) {
    GT_CLOG_ERROR("a taxi stand's id cannot be transferred");
    return false;
}

// The cool-down starts even when no list is set. With timeInteracting at 30, further uses are
// ignored until 30 updates have counted currentTime down to 0.
void TaxiStandController::OnInteract(Interactor*) {
    if (currentTime > 0) return;
    currentTime = timeInteracting;
    if (TaxiUIController* list = _taxiUIController.Get())
        list->OnChooseLocation.Raise();
    else
        GT_CLOG_WARNING("no destination list");
}

GT_DEFINE_TYPE(TaxiUIController, "TaxiUIController") {
    t.Field("UI", &TaxiUIController::UI).Field("closeBtn", &TaxiUIController::closeBtn);
}

// Stand and close button both raise OnChooseLocation, so opening and closing share the one path
// through Toggle.
void TaxiUIController::Start() {
    OnChooseLocation.Clear();
    OnChooseLocation.Add(this, &TaxiUIController::Toggle);
    if (engine::Button* close = closeBtn.Get()) close->onClick.AddListener(this, [this] { OnChooseLocation.Raise(); });
    // The list must start hidden, or the first use of a stand would close it instead of opening
    // it.
    if (engine::GameObject* list = UI.Get(); list && list->ActiveSelf()) list->SetActive(false);
}

// Flips the object's own active flag, so no separate open state can drift from it.
void TaxiUIController::Toggle() {
    if (engine::GameObject* list = UI.Get()) list->SetActive(!list->ActiveSelf());
}

GT_DEFINE_TYPE(BtnController, "BtnController") {
    t.Field("locationUIPools", &BtnController::locationUIPools).Field("name", &BtnController::name);
}

void BtnController::SetName(const std::string& label) {
    if (engine::Text* text = name.Get()) text->SetText(label);
}

GT_DEFINE_TYPE(PoolingBtnController, "PoolingBtnController") {
    t.Field("locationUIPools", &PoolingBtnController::locationUIPools)
        .Field("parentTrans", &PoolingBtnController::parentTrans);
}

// Makes one button per taxi point, once, after the wait; points added to the manager's list later
// get no button.
engine::Routine PoolingBtnController::BuildButtons() {
    // The manager numbers its points when it starts.
    co_await engine::WaitForSeconds(1);
    TaxiModuleManager* manager = TaxiModuleManager::Instance();
    BtnController* tmpl = locationUIPools.Get();
    if (!manager || !tmpl) {
        GT_CLOG_ERROR("no taxi points or no button template; the list stays empty");
        co_return;
    }
    for (const engine::Ref<TaxiPointController>& ref : manager->GetTaxiPoints()) {
        TaxiPointController* point = ref.Get();
        // Skipping a missing point keeps the other numbers intact, since each label and click uses
        // the point's own id and not a running count.
        if (!point) continue;
        engine::GameObject* copy = engine::Instantiate(tmpl->GetGameObject(), parentTrans.Get());
        BtnController* btn = copy ? copy->GetComponent<BtnController>() : nullptr;
        if (!btn) continue;
        // A copy can start switched off like its template, so it is switched on here.
        copy->SetActive(true);
        listPoolAvaliable.emplace_back(btn);
        const int n = point->PointId();
        btn->SetName(std::to_string(n));
        // The number is captured by value, so each button keeps its own after the loop moves on.
        if (engine::Button* b = btn->GetBtn()) b->onClick.AddListener(this, [this, n] { OnClickPoint(n); });
    }
}

// While a trip is pending, further clicks are dropped, not queued: the first number clicked wins.
void PoolingBtnController::OnClickPoint(int n) {
    if (Fading.IsRunning()) return;
    Fading = StartRoutine(TravelTo(n));
}

engine::Routine PoolingBtnController::TravelTo(int n) {
    co_await engine::WaitForSeconds(1);
    // The manager is looked up after the wait, since it may have gone in the meantime.
    if (TaxiModuleManager* manager = TaxiModuleManager::Instance()) manager->OnFastTravel.Raise(n);
    // Lets the next click start a new trip.
    Fading.Reset();
}
