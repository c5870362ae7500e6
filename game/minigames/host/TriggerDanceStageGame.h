#pragma once
#include "engine/core/Ref.h"
#include "game/minigames/host/MinigameInteractive.h"

class AmbientSoundLandmark;
class CameraFade;

// The dance floor's launcher: fades the camera on its first launch, and while any mini-game
// runs hides its floor effect and silences its ambient loop.
class TriggerDanceStageGame : public MinigameInteractive {
    GT_TYPE(TriggerDanceStageGame, MinigameInteractive)
public:
    engine::Ref<engine::GameObject> objFX;
    engine::Ref<AmbientSoundLandmark> soundLandmark;
    engine::Ref<CameraFade> cameraFade;

    void OnInteract(Interactor* interactor) override;
    void SetActiveFX(bool value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCreateGame();
    void OnQuitGame();
    void PauseLoop(bool pause);
};
