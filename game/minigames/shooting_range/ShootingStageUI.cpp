/*
 * Shows a stage number for a set time, then counts down and calls the completion. InitStageUI
 * stores the state and starts a routine that swaps the label parents and sets startCountDown; from
 * then on the frame update drives Tick until the time has run out.
 */
#include "game/minigames/shooting_range/ShootingStageUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/minigames/shooting_range/TextUI.h"

GT_DEFINE_TYPE(ShootingStageUI, "ShootingStageUI") {
    t.Field("stageText", &ShootingStageUI::stageText)
        .Field("instructionText", &ShootingStageUI::instructionText)
        .Field("countdownText", &ShootingStageUI::countdownText);
}

namespace {
void ShowParent(TextUI* label, bool shown) {
    if (!label) return;
    if (engine::Transform* parent = label->GetTransform().GetParent()) parent->GetGameObject().SetActive(shown);
}
}  // namespace

void ShootingStageUI::InitStageUI(int stage, float infoDuration, float countdownDuration, const std::string&,
                                  std::function<void()> completed) {
    // With 3 s the count begins at 3.1; the label shows 3 until the value falls to 2.5, where the
    // tie goes to 2.
    currentCountDown = countdownDuration + 0.1f;
    onCompleted = std::move(completed);
    startCountDown = false;
    // An earlier announcement still waiting in InitStageIE would otherwise set startCountDown in
    // the middle of this one.
    StopAllRoutines();
    StartRoutine(InitStageIE(stage, infoDuration));
}

engine::Routine ShootingStageUI::InitStageIE(int stageNumber, float duration) {
    ShowParent(countdownText.Get(), false);
    ShowParent(stageText.Get(), true);
    if (TextUI* label = stageText.Get()) label->UpdateText(std::to_string(stageNumber));
    co_await engine::WaitForSeconds(duration);
    ShowParent(countdownText.Get(), true);
    ShowParent(stageText.Get(), false);
    startCountDown = true;
}

void ShootingStageUI::Update() {
    Tick(engine::Time::DeltaTime());
}

void ShootingStageUI::Tick(float dt) {
    if (!startCountDown) return;
    if (currentCountDown > 0) {
        currentCountDown -= dt;
        // Halves go to the even neighbour.
        const int shown = static_cast<int>(std::nearbyint(static_cast<double>(currentCountDown)));
        if (TextUI* label = countdownText.Get()) label->UpdateText(std::to_string(shown));
        return;
    }
    // Cleared before the call, and the callback is copied, so a completion may call InitStageUI
    // for the next stage.
    startCountDown = false;
    if (auto done = onCompleted) done();
}
