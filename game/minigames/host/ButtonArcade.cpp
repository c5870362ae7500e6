/*
 * Animates a button by swinging its scale between two limits, a little each frame. The coroutine
 * has no end of its own and runs until its owner stops it.
 */
#include "game/minigames/host/ButtonArcade.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(ButtonArcade, "ButtonArcade") {
    t.Field("btn", &ButtonArcade::btn);
}

void ButtonArcade::ChangeColor(float ratio) {
    if (engine::GameObject* go = btn.Get()) go->GetTransform().SetLocalScale(glm::vec3(ratio));
}

engine::Routine ButtonArcade::AnimEffect() {
    engine::GameObject* go = btn.Get();
    float ratio = go ? go->GetTransform().GetLocalScale().x : 1;
    for (;;) {
        while (ratio > kMinScale) {
            // Unscaled time keeps the pulse moving at time scale 0; at speed 2 the 0.6 between the
            // limits takes about 0.3 seconds.
            ratio -= engine::Time::UnscaledDeltaTime() * kPulseSpeed;
            ChangeColor(ratio);
            co_await engine::WaitForFrame();
        }
        ratio = kMinScale;
        ChangeColor(ratio);
        while (ratio < kMaxScale) {
            ratio += engine::Time::UnscaledDeltaTime() * kPulseSpeed;
            ChangeColor(ratio);
            co_await engine::WaitForFrame();
        }
        ratio = kMaxScale;
        ChangeColor(ratio);
    }
}
