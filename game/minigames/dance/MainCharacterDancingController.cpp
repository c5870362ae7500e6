/*
 * Runs the dancer through one song. Start launches the Dance routine, which readies the cameras,
 * waits out the count-in, switches the dance animation on and then cuts between cameras at a fixed
 * interval. The shared isEnd flag is how StopDancing ends that loop.
 */
#include "game/minigames/dance/MainCharacterDancingController.h"

#include "engine/core/World.h"

GT_DEFINE_TYPE(MainCharacterDancingController, "MainCharacterDancingController") {
    t.Field("animator", &MainCharacterDancingController::animator);
    t.Field("cameraBackgroundController", &MainCharacterDancingController::cameraBackgroundController);
    t.Field("countdownTimeStart", &MainCharacterDancingController::countdownTimeStart);
    t.Field("timeWaitToSwitch", &MainCharacterDancingController::timeWaitToSwitch);
    t.Field("indexLayerWhenGameOver", &MainCharacterDancingController::indexLayerWhenGameOver);
    t.Field("keyToStartDanceAnimation", &MainCharacterDancingController::keyToStartDanceAnimation);
}

void MainCharacterDancingController::Start() {
    StartRoutine(Dance());
}

// With the default times the dance starts after 5.5 seconds and the first camera cut follows at
// 10.5.
engine::Routine MainCharacterDancingController::Dance() {
    isEnd = false;
    if (CameraBackgroundController* cams = cameraBackgroundController.Get()) cams->Init();
    co_await engine::WaitForSeconds(countdownTimeStart);
    if (engine::Animator* a = animator.Get()) a->SetBool(keyToStartDanceAnimation, true);
    while (!isEnd) {
        co_await engine::WaitForSeconds(timeWaitToSwitch);
        // The dance may have been stopped during the wait, so the flag is tested again before
        // cutting.
        if (isEnd) break;
        if (CameraBackgroundController* cams = cameraBackgroundController.Get()) cams->SwitchFollowIndexs();
    }
}

void MainCharacterDancingController::IsGameOver(bool) {
    if (engine::Animator* a = animator.Get()) a->SetLayerWeight(indexLayerWhenGameOver, 1);
    if (CameraBackgroundController* cams = cameraBackgroundController.Get()) cams->TurnOnWinCam();
}

// Destroys the whole dancer object, not just this component, so callers should drop their
// reference afterwards.
void MainCharacterDancingController::StopDancing() {
    if (engine::Animator* a = animator.Get()) a->SetBool(keyToStartDanceAnimation, false);
    isEnd = true;
    engine::World::Destroy(&GetGameObject());
}

void MainCharacterDancingController::EndPhase() {
    StopDancing();
}
