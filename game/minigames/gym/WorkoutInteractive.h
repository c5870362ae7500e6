#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/IAutoInteract.h"
#include "game/minigames/gym/UIWorkoutCanvas.h"
#include "game/minigames/gym/WorkoutDataLibrary.h"

// The gym's walk-in point: opens the workout list over a fixed gym camera with the HUD and the
// player hidden, and brings the street back when the list closes or any mini-game quits.
class WorkoutInteractive : public engine::Component, public IAutoInteract {
    GT_TYPE(WorkoutInteractive, engine::Component)
public:
    std::shared_ptr<WorkoutDataLibrary> workoutData;
    engine::Ref<UIWorkoutCanvas> workoutCanvas;
    engine::Ref<engine::GameObject> targetGymReceptionist;
    engine::Ref<engine::GameObject> cameraView;
    engine::Ref<engine::GameObject> supporterNPC;

    void OnInteract(Interactor* interactor) override;
    void OnScreenClosed();
    void OnEnterWorkout();
    void OnQuitGame();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowStreet(bool shown);
    engine::Ref<engine::Component> host_;
};
