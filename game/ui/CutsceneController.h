#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CameraFade;

// Takes the on-screen controls away briefly around scene changes.
class CutsceneController : public engine::Component {
    GT_TYPE(CutsceneController, engine::Component)
public:
    engine::Ref<CameraFade> _cameraFade;
    engine::Ref<engine::GameObject> InputManager;  // the object holding the on-screen controls

    static CutsceneController* Instance();

    // Hides the controls for 1 s; a second call restarts the second.
    void FadeInOut();
    // Kept for the taxi-stand fast travel, which calls it; it does nothing.
    void Fade() {}
    void TurnOnOffInput(bool value);

    bool HasRunningFade() const { return Faded.IsRunning(); }

protected:
    void Start() override;

private:
    engine::Routine FadeInOutRoutine();
    engine::RoutineHandle Faded;
};
