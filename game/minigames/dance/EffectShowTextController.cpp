#include "game/minigames/dance/EffectShowTextController.h"

#include "engine/core/Transform.h"

GT_DEFINE_TYPE(EffectShowTextController, "EffectShowTextController") {
    t.Field("scaleSpeed", &EffectShowTextController::scaleSpeed);
    t.Field("targetScale", &EffectShowTextController::targetScale);
}

void EffectShowTextController::Start() {
    initialScale = GetTransform().GetLocalScale();
}

void EffectShowTextController::TriggerScale() {
    if (isScaling) {
        StopRoutine(routine_);
        GetTransform().SetLocalScale(glm::vec3(0));
    }
    routine_ = StartRoutine(Pop(targetScale));
}

engine::Routine EffectShowTextController::Pop(float target) {
    isScaling = true;
    // The stepping loop always ended at the target within the frame, and never at all for a
    // zero frame time: set the final size at once.
    GetTransform().SetLocalScale(initialScale * target);
    co_await engine::WaitForFrame();
    isScaling = false;
}
