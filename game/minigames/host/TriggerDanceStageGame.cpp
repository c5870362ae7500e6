/*
 * Launches a mini-game from the dance floor and follows the host's create and quit events to
 * switch the floor effect and the ambient loop. Start subscribes and OnDestroy unsubscribes.
 * OnInteract replaces the base version, so it shows no props and makes no control object.
 */
#include "game/minigames/host/TriggerDanceStageGame.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/ui/CameraFade.h"
#include "game/world/rewards/AmbientSoundItem.h"
#include "game/world/rewards/AmbientSoundLandmark.h"

GT_DEFINE_TYPE(TriggerDanceStageGame, "TriggerDanceStageGame") {
    t.Field("objFX", &TriggerDanceStageGame::objFX);
    t.Field("soundLandmark", &TriggerDanceStageGame::soundLandmark);
    t.Field("cameraFade", &TriggerDanceStageGame::cameraFade);
}

void TriggerDanceStageGame::Start() {
    IMinigameManager* host = IMinigameManager::Instance();
    GT_CFAIL_IF(!host, "no mini-game host to follow");
    host->OnCreateGame().Add(this, &TriggerDanceStageGame::OnCreateGame);
    host->OnQuitGame().Add(this, &TriggerDanceStageGame::OnQuitGame);
}

// The listeners point at this object and must go before it does; with the host gone there is
// nothing to remove them from.
void TriggerDanceStageGame::OnDestroy() {
    if (IMinigameManager* host = IMinigameManager::Instance()) {
        host->OnCreateGame().RemoveAll(this);
        host->OnQuitGame().RemoveAll(this);
    }
}

void TriggerDanceStageGame::OnInteract(Interactor*) {
    if (isInteract) return;
    IMinigameManager* host = IMinigameManager::Instance();
    GT_CFAIL_IF(!host, "no mini-game host");
    // Set before the launch, since a refusing host clears it again during CreateMiniGame.
    isInteract = true;
    // The stored reference also marks the fade as done: while it holds, later launches skip this
    // block, and one filled in by the template means no fade at all.
    if (!cameraFade) {
        CameraManager* cameras = CameraManager::Instance();
        engine::Camera* cam = cameras ? cameras->targetCamera.Get() : nullptr;
        // Without a fade on the camera the launch goes on unfaded.
        if (CameraFade* fade = cam ? cam->GetGameObject().GetComponent<CameraFade>() : nullptr) {
            cameraFade = fade;
            fade->FadeInOut(0.1f);
        }
    }
    host->CreateMiniGame(idMinigame, this);
}

void TriggerDanceStageGame::SetActiveFX(bool value) {
    if (engine::GameObject* fx = objFX.Get(); fx && fx->ActiveSelf() != value) fx->SetActive(value);
}

// Does nothing if the landmark is gone or has no sound item.
void TriggerDanceStageGame::PauseLoop(bool pause) {
    AmbientSoundLandmark* landmark = soundLandmark.Get();
    if (AmbientSoundItem* item = landmark ? landmark->AmbientSound() : nullptr)
        item->PauseAmbientSound(pause);
}

void TriggerDanceStageGame::OnCreateGame() {
    if (engine::GameObject* fx = objFX.Get(); fx && fx->ActiveSelf()) fx->SetActive(false);
    PauseLoop(true);
}

void TriggerDanceStageGame::OnQuitGame() {
    if (engine::GameObject* fx = objFX.Get(); fx && !fx->ActiveSelf()) fx->SetActive(true);
    // The event comes for every game's quit, so this also clears after a game that another
    // launcher started.
    isInteract = false;
    PauseLoop(false);
}
