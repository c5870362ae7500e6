/*
 * Turns the end of one mission into a result table. Update looks for the mission service until it
 * finds one, then stores it, notes the current mission id and subscribes. OnMissionEnd uses that
 * id to filter events, then opens the table and asks the service to hold the scene open. Closing
 * the table or destroying this component gives the hold back, and holding_ keeps the two calls
 * paired.
 */
#include "game/missions/story/modules/WrapperDataForUIMissionDefendController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/missions/story/modules/TableEndStuntContext.h"

GT_DEFINE_TYPE(WrapperDataForUIMissionDefendController, "WrapperDataForUIMissionDefendController") {
    t.Field("_tableEndStuntContext", &WrapperDataForUIMissionDefendController::_tableEndStuntContext)
        .Field("canvas", &WrapperDataForUIMissionDefendController::canvas)
        .Field("_enemyWavesController", &WrapperDataForUIMissionDefendController::_enemyWavesController)
        .Field("timeCompletedMission", &WrapperDataForUIMissionDefendController::timeCompletedMission);
}

void WrapperDataForUIMissionDefendController::Update() {
    // A stored service also means that the subscriptions below are done, so they are not repeated
    // each frame.
    if (_missionSystem) return;
    MissionSystem* service = StoryService::Find();
    if (!service) {
        // Until a service is found this runs every frame; IsShowing avoids hiding tables that are
        // already hidden.
        if (TableEndStuntContext* tables = _tableEndStuntContext.Get(); tables && tables->IsShowing())
            tables->HideTables();
        if (engine::Canvas* c = canvas.Get()) c->sortingOrder = 0;
        return;
    }
    _missionSystem = service;
    // Noted now because OnMissionEnd compares it with the previous mission's id: bound to "a", it
    // ignores an end that reports "b". An empty id lets any end through.
    missionId_ = service->currentMissionId;
    service->OnEndMission.AddOnce(this, &WrapperDataForUIMissionDefendController::OnMissionEnd);
    if (TableEndStuntContext* tables = _tableEndStuntContext.Get())
        tables->OnClosed.AddOnce(this, &WrapperDataForUIMissionDefendController::OnTableClosed);
}

void WrapperDataForUIMissionDefendController::OnMissionEnd(bool, int count, MissionEndType type) {
    MissionSystem* service = _missionSystem.Get();
    // Only the end of the mission this scene was loaded for.
    if (!service || (!missionId_.empty() && service->GetPreviousMissionId() != missionId_)) return;
    // Copied before the call below, which passes timeCompletedMission to the win table.
    if (EnemyWavesController* waves = _enemyWavesController.Get()) timeCompletedMission = waves->timer;
    ActiveUIWhenMissionDone(type, count);
}

void WrapperDataForUIMissionDefendController::ActiveUIWhenMissionDone(MissionEndType missionEndType, int) {
    TableEndStuntContext* tables = _tableEndStuntContext.Get();
    GT_CFAIL_IF(!tables, "no result tables to show");
    tables->GetGameObject().SetActive(true);
    if (engine::Canvas* c = canvas.Get()) c->sortingOrder = kSortOrderShown;
    // Any end type other than COMPLETED opens the fail table.
    if (missionEndType == MissionEndType::COMPLETED)
        tables->SetTableWin(true, kStars, kCoins, timeCompletedMission);
    else
        tables->SetTableFail();
    // A second call while the hold is active takes no new one, so a single Release is enough. With
    // no service, holding_ stays false and Release does nothing.
    if (!holding_)
        if (MissionSystem* service = _missionSystem.Get()) {
            service->HoldSceneClose();
            holding_ = true;
        }
}

void WrapperDataForUIMissionDefendController::OnTableClosed() {
    if (engine::Canvas* c = canvas.Get()) c->sortingOrder = 0;
    Release();
}

void WrapperDataForUIMissionDefendController::Release() {
    if (!holding_) return;
    // Cleared before the service is called: if that call leads back here, for example through
    // OnDestroy, the second Release returns at once.
    holding_ = false;
    if (MissionSystem* service = _missionSystem.Get()) service->ReleaseSceneClose();
}

void WrapperDataForUIMissionDefendController::OnDestroy() {
    // A scene torn down another way must not leave the service's close held for ever.
    Release();
    // Drops the subscription made in Update, so a later mission end is not delivered to a
    // destroyed component.
    if (MissionSystem* service = _missionSystem.Get()) service->OnEndMission.RemoveAll(this);
}
