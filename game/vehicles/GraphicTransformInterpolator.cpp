/*
 * Smooths a graphic's motion between physics steps. FixedUpdate records the body's last two poses,
 * and LateUpdate places the graphic between them by the time since the latest step, so it is drawn
 * up to one step behind the body. Awake must cache the transform before OnEnable resets the poses.
 */
#include "game/vehicles/GraphicTransformInterpolator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(GraphicTransformInterpolator, "GraphicTransformInterpolator") {
    t.Field("interpolatorTarget", &GraphicTransformInterpolator::interpolatorTarget)
        .Field("errorPosCorrection", &GraphicTransformInterpolator::errorPosCorrection);
}

void GraphicTransformInterpolator::Awake() {
    cacheTransform = &GetTransform();
}

void GraphicTransformInterpolator::OnEnable() {
    ResetTransform();
}

// Makes both poses equal the body's present one, so the next frames do not slide from an old
// place, as after a teleport.
void GraphicTransformInterpolator::ResetTransform() {
    engine::Transform* body = cacheTransform.Get();
    if (!body) return;
    currentWorldPos = targetWorldPos = body->GetPosition();
    currentRotation = targetRotation = body->GetRotation();
    settled_ = false;
    if (engine::Transform* g = interpolatorTarget.Get()) {
        g->SetLocalPosition(glm::vec3(0));
        g->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

float GraphicTransformInterpolator::BlendAt(float frameTime) const {
    // With a step at 1.00 and a length of 0.02, a frame at 1.01 gives 0.5. A step length of zero
    // goes straight to the newest pose.
    if (fixedDeltaTime <= 0) return 1;
    return std::clamp((frameTime - fixedTime) / fixedDeltaTime, 0.0f, 1.0f);
}

void GraphicTransformInterpolator::FixedUpdate() {
    engine::Transform* body = cacheTransform.Get();
    if (!body) return;
    // The old target must move down before the body is read, or both poses would be the same.
    currentWorldPos = targetWorldPos;
    currentRotation = targetRotation;
    targetWorldPos = body->GetPosition();
    targetRotation = body->GetRotation();
    fixedTime = engine::Time::FixedTime();
    fixedDeltaTime = engine::Time::FixedDeltaTime();
}

void GraphicTransformInterpolator::LateUpdate() {
    if (!FlagUpdateInterpolator) {
        // Something else may move the graphic while this is off, so the pose has to be written
        // again afterwards.
        settled_ = false;
        return;
    }
    if (ForceUpdateInterpolator) {
        ResetTransform();
        return;
    }
    engine::Transform* g = interpolatorTarget.Get();
    if (!g) return;
    // A standing body: rewriting the same pose would dirty the whole graphic below it every frame.
    const bool resting = currentWorldPos == targetWorldPos && currentRotation == targetRotation;
    // The first resting frame still writes, to bring the graphic onto the final pose; later ones
    // skip.
    if (resting && settled_) return;
    settled_ = resting;
    const float t = BlendAt(engine::Time::TimeSinceStart());
    g->SetPositionAndRotation(engine::math::Lerp(currentWorldPos, targetWorldPos, t),
                              engine::math::Slerp(currentRotation, targetRotation, t));
}
