/*
 * Runs the survival mission's countdown and feeds its HUD. Once the enemy waves have started,
 * WapperSurvivalMission subscribes to the ticks and the waves and then sets isStart on
 * TicksController. That starts a routine which lowers currentTime once a second and raises onTick,
 * which the wrapper passes on to the HUD as the time left. When the time is used up, the routine
 * raises the manager's end request.
 */
#include "engine/core/Log.h"
#include "game/missions/story/modules/BotsManager.h"
#include "game/missions/story/MissionManagerController.h"
#include "game/missions/story/modules/DefendMissionUIController.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/missions/story/modules/TicksController.h"
#include "game/missions/story/modules/WapperDefendMission.h"
#include "game/missions/story/modules/WapperSurvivalMission.h"

GT_DEFINE_TYPE(WapperDefendMission, "WapperDefendMission") {
    t.Field("_uIController", &WapperDefendMission::_uIController)
        .Field("_enemyWavesController", &WapperDefendMission::_enemyWavesController);
}
GT_DEFINE_TYPE(WapperSurvivalMission, "WapperSurvivalMission") {
    t.Field("_uIController", &WapperSurvivalMission::_uIController)
        .Field("_enemyWavesController", &WapperSurvivalMission::_enemyWavesController)
        .Field("_ticksController", &WapperSurvivalMission::_ticksController);
}
GT_DEFINE_TYPE(TicksController, "TicksController") {
    t.Field("isStart", &TicksController::isStart).Field("maxTime", &TicksController::maxTime);
}

void TicksController::Update() {
    // isStart is a request set from outside, started_ the record that it was answered. Without the
    // second, every frame would start another countdown.
    if (!isStart || started_) return;
    started_ = true;
    currentTime = maxTime;
    flag = StartRoutine(Count());
}

engine::Routine TicksController::Count() {
    // With maxTime 3 the loop raises 2, 1 and 0, and the raise after it sends 0 once more. With
    // maxTime 0 the loop is skipped, listeners get a single 0 and the end request follows at once.
    while (currentTime > 0) {
        co_await engine::WaitForSeconds(1);
        currentTime -= 1;
        onTick.Raise(static_cast<float>(currentTime));
    }
    onTick.Raise(static_cast<float>(currentTime));
    if (MissionManagerController* manager = MissionManagerController::Instance()) manager->OnEndMission.Raise(true);
}

void WapperSurvivalMission::Update() {
    if (bound_) return;
    EnemyWavesController* waves = _enemyWavesController.Get();
    TicksController* ticks = _ticksController.Get();
    // Retried each frame until both parts are there and the waves run. The HUD is not part of the
    // condition, so the countdown works without one.
    if (!waves || !ticks || !waves->isStart) return;
    bound_ = true;
    ticks->onTick.AddOnce(this, &WapperSurvivalMission::OnSecondsLeft);
    waves->OnNewWave.AddOnce(this, &WapperSurvivalMission::OnNewWave);
    // Set after the listeners are attached, so the first tick is not missed.
    ticks->isStart = true;
    if (DefendMissionUIController* ui = _uIController.Get()) {
        ui->SetStatusContent(true);
        ui->SetTime(static_cast<float>(ticks->maxTime));
        ui->SetKillCounter(0);
    }
}

void WapperSurvivalMission::OnSecondsLeft(float seconds) {
    if (DefendMissionUIController* ui = _uIController.Get()) ui->SetTime(seconds);
}

void WapperSurvivalMission::OnNewWave(bool coming, float secondsLeft) {
    DefendMissionUIController* ui = _uIController.Get();
    if (!ui) return;
    // The notice is updated on both kinds of call; the wave count below rises only when coming is
    // false.
    ui->SetNotice(coming, secondsLeft);
    // The HUD's counter shows the waves that have come.
    if (!coming) ui->SetKillCounter(++waves_);
}
