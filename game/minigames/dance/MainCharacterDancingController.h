#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/minigames/dance/CameraBackgroundController.h"

// The dancer on the floor: starts dancing after the count-in and cuts between its cameras.
class MainCharacterDancingController : public engine::Component {
    GT_TYPE(MainCharacterDancingController, engine::Component)
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<CameraBackgroundController> cameraBackgroundController;
    float countdownTimeStart = 5.5f;
    float timeWaitToSwitch = 5;
    int indexLayerWhenGameOver = 1;
    std::string keyToStartDanceAnimation = "isDancing";
    bool isEnd = false;

    // The end of a song: the winner's pose and camera.
    void IsGameOver(bool flag);
    void StopDancing();
    void EndPhase();

protected:
    void Start() override;

private:
    engine::Routine Dance();
};
