/*
 * Places a camera on an orbit around its follow target and aims it. Each ComputePose updates the
 * two axes, turns the vertical one into a rig through RigAt, and rotates that rig's offset by the
 * horizontal one. A sphere cast from the target then limits the distance, and the aim is taken
 * from the final position. The pull-in and its velocity carry over between calls, so the easing
 * depends on the calls before it.
 */
#include "engine/cinema/FreeLookCamera.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

GT_DEFINE_TYPE(FreeLookCamera, "FreeLookCamera") {
    t.Field("xAxis", &FreeLookCamera::xAxis);
    t.Field("yAxis", &FreeLookCamera::yAxis);
    t.Field("topRig", &FreeLookCamera::topRig);
    t.Field("middleRig", &FreeLookCamera::middleRig);
    t.Field("bottomRig", &FreeLookCamera::bottomRig);
    t.Field("lookAtOffset", &FreeLookCamera::lookAtOffset);
    t.Field("collide", &FreeLookCamera::collide);
    t.Field("collisionRadius", &FreeLookCamera::collisionRadius);
    t.Field("collideAgainst", &FreeLookCamera::collideAgainst);
    t.Field("minimumDistanceFromTarget", &FreeLookCamera::minimumDistanceFromTarget);
    t.Field("collisionReturnTime", &FreeLookCamera::collisionReturnTime);
}

FreeLookCamera::FreeLookCamera() {
    xAxis.inputAxisName = "Mouse X";
    // The vertical axis is a fraction between rigs, not an angle: it starts on the middle rig and
    // stops at the ends instead of wrapping.
    yAxis.value = 0.5f;
    yAxis.maxSpeed = 2;
    yAxis.inputAxisName = "Mouse Y";
    yAxis.invertInput = true;
    yAxis.minValue = 0;
    yAxis.maxValue = 1;
    yAxis.wrap = false;
}

Orbit FreeLookCamera::RigAt(float y) const {
    y = math::Clamp01(y);
    const Orbit& a = y < 0.5f ? bottomRig : middleRig;
    const Orbit& b = y < 0.5f ? middleRig : topRig;
    // Each half of the axis is stretched to 0..1 between its two rigs. With the default rigs y =
    // 0.25 gives t = 0.5, a height of 1.45 and a radius of 2.15.
    const float t = y < 0.5f ? y * 2 : (y - 0.5f) * 2;
    return {math::LerpUnclamped(a.height, b.height, t), math::LerpUnclamped(a.radius, b.radius, t)};
}

void FreeLookCamera::ComputePose(float deltaTime, bool snap, glm::vec3& position, glm::quat& rotation) {
    xAxis.Update(deltaTime);
    yAxis.Update(deltaTime);
    Transform* f = follow.Get();
    if (!f) return;  // no target: hold the pose, keep the axes

    const glm::vec3 pivot = f->GetPosition();
    const Orbit rig = RigAt(yAxis.value);
    // Turns about the world's up axis; the target's own rotation plays no part.
    const glm::vec3 offset =
        math::AngleAxis(xAxis.value, glm::vec3(0, 1, 0)) * glm::vec3(0, rig.height, -rig.radius);
    const float full = math::Magnitude(offset);
    const glm::vec3 dir = full > 1e-5f ? offset / full : glm::vec3(0);

    float allowed = full;
    const CameraCast& cast = cast_ ? cast_ : CinemaPhysics::DefaultCast();
    // An empty cast counts as no collision, and a zero offset has no direction to cast along.
    if (collide && cast && full > 1e-5f) {
        float hit = 0;
        // The lower bound is itself limited to full, so the clamp range stays valid on a rig
        // shorter than the minimum distance. With full = 4 and a hit at 1.5, allowed is 1.5 and
        // the wanted pull-in 2.5.
        if (cast(pivot, dir, std::max(collisionRadius, 0.0f), full, collideAgainst, hit))
            allowed = math::Clamp(hit, std::min(minimumDistanceFromTarget, full), full);
    }
    // The pull-in, not the distance, is eased, so the rigs themselves answer at once: in at once
    // so the view never goes through a wall, back out gently.
    const float wanted = full - allowed;
    if (snap || wanted >= pullIn_ || !(collisionReturnTime > 0)) {
        pullIn_ = wanted;
        pullInVelocity_ = 0;
    } else {
        // The max keeps the easing from passing the wanted pull-in, which would put the camera
        // behind the obstacle.
        pullIn_ = std::max(wanted, math::SmoothDamp(pullIn_, wanted, pullInVelocity_, collisionReturnTime,
                                                    std::numeric_limits<float>::infinity(), deltaTime));
    }
    // The eased pull-in may stem from a longer rig, so the distance is limited again for the
    // current one.
    distance_ = math::Clamp(full - pullIn_, std::min(minimumDistanceFromTarget, full), full);
    position = pivot + dir * distance_;

    Transform* l = lookAt.Get();
    const glm::vec3 aim = (l ? l->GetPosition() : pivot) + lookAtOffset - position;
    if (math::SqrMagnitude(aim) > 1e-8f) rotation = math::LookRotation(aim);
}

}  // namespace engine
