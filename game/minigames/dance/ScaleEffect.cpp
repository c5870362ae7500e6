/*
 * Animates a transform's scale back and forth between two sizes along a curve. Enabling the object
 * resets the clock, so switching it off and on replays the pulse.
 */
#include "game/minigames/dance/ScaleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(ScaleEffect, "ScaleEffect") {
    t.Field("scaleCurve", &ScaleEffect::scaleCurve);
    t.Field("duration", &ScaleEffect::duration);
    t.Field("startScale", &ScaleEffect::startScale);
    t.Field("endScale", &ScaleEffect::endScale);
    t.Field("rectTransform", &ScaleEffect::rectTransform);
}

void ScaleEffect::OnEnable() {
    initialScale = glm::vec3(startScale);
    elapsedTime = 0;
    if (engine::Transform* t = rectTransform.Get()) t->SetLocalScale(glm::vec3(1));
}

void ScaleEffect::Update() {
    engine::Transform* t = rectTransform.Get();
    // A zero duration would divide by zero below.
    if (!t || duration <= 0) return;
    elapsedTime += engine::Time::DeltaTime();
    // The phase runs from 0 to 2 and its second half is mirrored: with a duration of 1, 1.5
    // seconds gives phase 1.5 and u = 0.5, on the way back.
    const float phase = std::fmod(elapsedTime / duration, 2.0f);
    const float u = phase <= 1 ? phase : 2 - phase;
    const float c = std::clamp(scaleCurve.Evaluate(u), 0.0f, 1.0f);
    const float s = startScale + (endScale - startScale) * c;
    const glm::vec3 scale = initialScale * s;
    t->SetLocalScale(scale);
    // Compares squared lengths, which order the same way as the lengths.
    if (glm::dot(scale, scale) >= glm::dot(initialScale, initialScale) && elapsedTime > 0)
        GetGameObject().SetActive(false);
}
