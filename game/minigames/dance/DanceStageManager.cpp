/*
 * Connects the dance game to its minigame host. Initialize readies the conductor, hooks up the
 * result board and spawns the dancer; after that each GameUpdate drives the conductor, whose
 * end-of-song events come back here as the winner's pose and a result for the host. Leaving, by
 * the board, after a rewarded ad or for lack of a song, goes through QuitGame, which acts once.
 * The dancer is held by a weak link in currentBackground and is replaced on a restart.
 */
#include "game/minigames/dance/DanceStageManager.h"

#include <cmath>

#include "engine/cinema/BlendDefinition.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/CameraManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/ui/ButtonSection.h"

GT_DEFINE_TYPE(DanceStageManager, "DanceStageManager") {
    t.Field("frameUpdate", &DanceStageManager::frameUpdate);
    t.Field("ID", &DanceStageManager::ID);
    t.Field("gameAUController", &DanceStageManager::gameAUController);
    t.Field("backgroundDancing", &DanceStageManager::backgroundDancing);
    t.Field("buttonSection", &DanceStageManager::buttonSection);
}

// The conductor's Init comes before the first GameUpdate, because HasSong is tested there and an
// unset song would end the game at once.
void DanceStageManager::Initialize(IMinigameManager* manager) {
    if (Conductor* conductor = gameAUController.Get()) conductor->Init();
    if (ButtonSection* board = buttonSection.Get()) {
        board->OnLeaveEvt.AddOnce(this, &DanceStageManager::QuitGame);
        board->OnAdsEvt.AddOnce(this, &DanceStageManager::AdsEvt);
    }
    root = dynamic_cast<MinigameManager*>(manager);
    GT_CFAIL_IF(!root, "the dance game needs the city's MinigameManager as its host");
    SpawnDancer();
    if (Conductor* conductor = gameAUController.Get()) {
        conductor->OnEndGame.AddOnce(this, &DanceStageManager::EndGameCallback);
        conductor->OnShowRewardEndGame.AddOnce(this, &DanceStageManager::GameResultEvtCallback);
    }
}

// The dancer is placed under the host's transform and not under this game, so it does not go away
// with the game; DropDancer has to remove it.
void DanceStageManager::SpawnDancer() {
    MinigameManager* host = root.Get();
    if (!host || backgroundDancing.Empty()) return;
    engine::GameObject* dancer = engine::Instantiate(backgroundDancing, &host->GetTransform());
    currentBackground = dancer ? dancer->GetComponent<MainCharacterDancingController>() : nullptr;
}

// StopDancing also destroys the dancer's object, so the reference is cleared and a second call
// does nothing.
void DanceStageManager::DropDancer() {
    if (MainCharacterDancingController* dancer = currentBackground.Get()) dancer->StopDancing();
    currentBackground = nullptr;
}

void DanceStageManager::GameUpdate(float) {
    Conductor* conductor = gameAUController.Get();
    if (conductor && !conductor->HasSong()) {
        // Every song of the list was refused at load: nothing to dance to.
        GT_CLOG_ERROR("no playable song; leaving the dance floor");
        // Return straight after quitting, so the conductor is not updated without a song.
        QuitGame();
        return;
    }
    if (conductor) conductor->CustomUpdate();
}

// The flag is ignored: any end of a song puts the dancer into its game-over state.
void DanceStageManager::EndGameCallback(bool) {
    if (MainCharacterDancingController* dancer = currentBackground.Get()) dancer->IsGameOver(true);
}

// Rounds the score down, so 12.7 is reported as 12, the same whole number that UIController counts
// up to.
void DanceStageManager::GameResultEvtCallback(float score, int money) {
    onGameResult.Raise(MinigameResult{true, money, static_cast<int>(std::floor(score))});
}

void DanceStageManager::AdsEvt(std::function<void()> callback) {
    MinigameManager* host = root.Get();
    GT_CFAIL_IF(!host, "no host for the rewarded ad");
    // The ad's callback may run after this game is gone, so it holds a reference it can test
    // instead of a bare this.
    engine::Ref<DanceStageManager> self(this);
    host->OnShowAdsRewarded([self, callback = std::move(callback)] {
        DanceStageManager* game = self.Get();
        if (!game) return;
        Conductor* conductor = game->gameAUController.Get();
        // Pays just the part the song has not paid yet: with 50 coins earned, (3 - 1) * 50 adds
        // 100, for 150 in all. This comes before QuitGame, which destroys the game.
        if (ProgressManager* progress = ProgressManager::Instance(); progress && conductor)
            progress->UpdateCurrency("COIN_TYPE",
                                     static_cast<float>((kAdMultiplier - 1) * conductor->Money()));
        if (callback) callback();
        game->QuitGame();
    });
}

void DanceStageManager::QuitGame() {
    if (quitting_) return;  // the board's leave and the ad path may both ask
    quitting_ = true;
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::Cut, 0.8f));
    // The host is told while this object is still whole; the request to destroy it comes last.
    if (MinigameManager* host = root.Get()) host->QuitMiniGame();
    DropDancer();
    engine::World::Destroy(this);
}

// The conductor restarts first, then the old dancer is dropped and a fresh one spawned, whose own
// Start runs the count-in wait again.
void DanceStageManager::Restart() {
    if (Conductor* conductor = gameAUController.Get()) conductor->Restart();
    DropDancer();
    SpawnDancer();
    if (Conductor* conductor = gameAUController.Get())
        conductor->OnEndGame.AddOnce(this, &DanceStageManager::EndGameCallback);
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::HardIn, 0.8f));
}

// The conductor and the board are separate objects that may outlive this one, so their events must
// not keep pointing here.
void DanceStageManager::OnDestroy() {
    if (Conductor* conductor = gameAUController.Get()) {
        conductor->OnEndGame.Remove(this, &DanceStageManager::EndGameCallback);
        conductor->OnShowRewardEndGame.Remove(this, &DanceStageManager::GameResultEvtCallback);
    }
    if (ButtonSection* board = buttonSection.Get()) {
        board->OnLeaveEvt.RemoveAll(this);
        board->OnAdsEvt.RemoveAll(this);
    }
}
