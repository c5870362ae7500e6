/*
 * Fills the taxi list with a button per existing taxi point and turns a click into a delayed
 * travel event. BuildButtons copies the template and ties each copy to its point's number. A click
 * reaches OnClickPoint, which starts TravelTo; a second later that raises the manager's
 * OnFastTravel with the number. Both share the Fading handle, which admits one travel at a time.
 */
#include "game/framework/travel/PoolingBtnController.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/travel/TaxiModuleManager.h"

GT_DEFINE_TYPE(PoolingBtnController, "PoolingBtnController") {
    t.Field("locationUIPools", &PoolingBtnController::locationUIPools)
        .Field("parentTrans", &PoolingBtnController::parentTrans);
}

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
        if (!point) continue;
        engine::GameObject* copy = engine::Instantiate(tmpl->GetGameObject(), parentTrans.Get());
        BtnController* btn = copy ? copy->GetComponent<BtnController>() : nullptr;
        if (!btn) continue;
        // The template is inactive, so its copy has to be switched on.
        copy->SetActive(true);
        listPoolAvaliable.emplace_back(btn);
        const int n = point->PointId();
        btn->SetName(std::to_string(n));
        if (engine::Button* b = btn->GetBtn()) b->onClick.AddListener(this, [this, n] { OnClickPoint(n); });
    }
}

void PoolingBtnController::OnClickPoint(int n) {
    // Clicks during a pending travel are dropped, not queued.
    if (Fading.IsRunning()) return;
    Fading = StartRoutine(TravelTo(n));
}

engine::Routine PoolingBtnController::TravelTo(int n) {
    co_await engine::WaitForSeconds(1);
    // Looked up again after the wait, as the manager may have gone meanwhile.
    if (TaxiModuleManager* manager = TaxiModuleManager::Instance()) manager->OnFastTravel.Raise(n);
    Fading.Reset();
}
