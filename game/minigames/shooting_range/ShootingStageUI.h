#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class TextUI;

// The stage announcement: its number for a while, then a countdown.
class ShootingStageUI : public engine::Component {
    GT_TYPE(ShootingStageUI, engine::Component)
public:
    engine::Ref<TextUI> stageText;
    engine::Ref<TextUI> instructionText;
    engine::Ref<TextUI> countdownText;
    float currentCountDown = 0;
    bool startCountDown = false;
    std::function<void()> onCompleted;

    void InitStageUI(int stage, float infoDuration, float countdownDuration, const std::string& instruction,
                     std::function<void()> completed);
    engine::Routine InitStageIE(int stageNumber, float duration);
    // One frame of the countdown (the frame update calls it).
    void Tick(float dt);

protected:
    void Update() override;
};
