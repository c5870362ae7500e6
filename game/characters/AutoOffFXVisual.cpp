/*
 * Plays the effect through FXVisual and counts its delay down each frame. A replay restarts the
 * full delay, and switching off refills it.
 */
#include "game/characters/AutoOffFXVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(AutoOffFXVisual, "AutoOffFXVisual") {
    t.Field("offTime", &AutoOffFXVisual::offTime).Field("currentTime", &AutoOffFXVisual::currentTime);
}

void AutoOffFXVisual::Play(const glm::vec3& position, float size) {
    FXVisual::Play(position, size);
    currentTime = offTime;
}

void AutoOffFXVisual::Update() {
    if (currentTime > 0) currentTime -= engine::Time::DeltaTime();
    // With offTime 0 the countdown rests at 0, so this branch is not reached.
    if (currentTime < 0) {
        GetGameObject().SetActive(false);
        currentTime = offTime;
    }
}
