/*
 * Waits for the player spawner, then sends a REVIVE record for each spawn it signals.
 */
#include "game/analytics/LogPlayerStatus.h"

#include "game/activity/GameActivityTracker.h"
#include "game/player/PlayerSpawner.h"

GT_DEFINE_TYPE(LogPlayerStatus, "LogPlayerStatus") {}

void LogPlayerStatus::Start() {
    StartRoutine(AttachWhenReady());
}

engine::Routine LogPlayerStatus::AttachWhenReady() {
    // The spawner may appear after this component starts, so subscribing is put off until its
    // instance exists.
    co_await engine::WaitUntil([] { return PlayerSpawner::Instance() != nullptr; });
    playerSpawner = PlayerSpawner::Instance();
    playerSpawner->OnSpawnPlayer.Add(this, &LogPlayerStatus::PlayerReviceEvt);
}

void LogPlayerStatus::PlayerReviceEvt() {
    GameActivityTracker::CallEvent(Activity_GameEvent_PlayerStatus{Activity_GameEvent_PlayerStatus::REVIVE});
}
