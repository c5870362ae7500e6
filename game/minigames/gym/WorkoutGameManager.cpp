/*
 * Runs one gym race on behalf of the mini-game host: Initialize wires the result board and starts
 * the race, GameUpdate drives it frame by frame, and the race's end event is passed on as a
 * MinigameResult. A failed setup, the board's leave button and a granted ad all finish in
 * QuitGame, which hands control back to the host and destroys this component.
 */
#include "game/minigames/gym/WorkoutGameManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(WorkoutGameManager, "WorkoutGameManager") {
    t.Field("ID", &WorkoutGameManager::ID);
    t.Field("targetFrameRate", &WorkoutGameManager::targetFrameRate);
    t.Field("baseGame", &WorkoutGameManager::baseGame);
    t.Field("visualController", &WorkoutGameManager::visualController);
    t.Field("data", &WorkoutGameManager::data);
}

void WorkoutGameManager::Initialize(IMinigameManager* manager) {
    host_ = manager;
    WorkoutGameBase* race = baseGame.Get();
    if (!race || !race->InitGame(data)) {
        // Left on the first frame, once the host has finished launching.
        GT_CLOG_ERROR("the race cannot start; leaving the gym race");
        failed_ = true;
        return;
    }
    if (UIGymGameplayVisualController* display = visualController.Get()) {
        engine::Ref<WorkoutGameManager> self(this);
        // Both callbacks hold a Ref and test it before use, so a press that arrives after this
        // component is gone does nothing.
        display->resultBoard.Initialize(
            [self](std::function<void()> close) {
                if (self) self->AdsEvent(std::move(close));
            },
            [self] {
                if (self) self->QuitGame();
            });
    }
    race->ResetAI();
    race->ResetPlayer();
    race->StartRace();
    race->OnEndGame.AddOnce(this, &WorkoutGameManager::BaseGame_OnEndGame);
}

void WorkoutGameManager::GameUpdate(float deltaTime) {
    if (failed_) {
        QuitGame();
        return;
    }
    if (WorkoutGameBase* race = baseGame.Get()) race->UpdateLoop(deltaTime);
}

void WorkoutGameManager::Restart() {
    if (WorkoutGameBase* race = baseGame.Get()) race->TriggerGameStart();
}

void WorkoutGameManager::BaseGame_OnEndGame(int reps, int money, bool win) {
    // The order is reversed on the way out: 12 reps, 50 money and a win become {true, 50, 12}.
    onGameResult.Raise(MinigameResult{win, money, reps});
}

void WorkoutGameManager::AdsEvent(std::function<void()> closeAction) {
    if (adPending_ || quitting_) return;  // one ad at a time; each grant pays once
    IAds* ads = ThirdPartyPlugin::Ads();
    GT_CFAIL_IF(!ads, "no ads service; the board stays with Leave");
    // Set after the service check, so a missing service does not block later presses. A refused ad
    // clears it again, which lets the player retry.
    adPending_ = true;
    engine::Ref<WorkoutGameManager> self(this);
    ads->ShowRewardedAd([self, closeAction = std::move(closeAction)](bool isClaimed) {
        WorkoutGameManager* game = self.Get();
        if (!game) return;
        game->adPending_ = false;
        if (!isClaimed) {
            GT_LOG_OBJ_AT(engine::LogLevel::Info, *game, "the rewarded ad was not granted; nothing more is paid");
            return;
        }
        // The race is paid first; QuitGame comes last because it ends the mini-game and destroys
        // this component.
        if (WorkoutGameBase* race = game->baseGame.Get()) race->AdsCallback();
        if (closeAction) closeAction();
        game->QuitGame();
    });
}

void WorkoutGameManager::QuitGame() {
    if (quitting_) return;  // the board's leave and the ad path may both ask
    // Set before the host is called, so a QuitGame that comes back out of QuitMiniGame returns at
    // once.
    quitting_ = true;
    if (WorkoutGameBase* race = baseGame.Get()) race->OnEndGame.RemoveAll(this);
    if (host_) host_->QuitMiniGame();
    engine::World::Destroy(this);
}

void WorkoutGameManager::OnDestroy() {
    if (WorkoutGameBase* race = baseGame.Get()) race->OnEndGame.RemoveAll(this);
}
