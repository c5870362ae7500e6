/*
 * Solves a two-segment limb analytically: it picks a goal and a bend direction, places the middle
 * joint by the law of cosines, then rotates root, mid and tip in that order. A transform takes
 * precedence over a stored pose for both target and hint. The tip is expected to move with mid and
 * mid with root, since the rotations alone carry the joints to their places.
 */
#include "engine/anim/TwoBoneIKConstraint.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(TwoBoneIKConstraint, "TwoBoneIKConstraint") {
    t.Field("root", &TwoBoneIKConstraint::root)
        .Field("mid", &TwoBoneIKConstraint::mid)
        .Field("tip", &TwoBoneIKConstraint::tip)
        .Field("target", &TwoBoneIKConstraint::target)
        .Field("hint", &TwoBoneIKConstraint::hint)
        .Field("targetPositionWeight", &TwoBoneIKConstraint::targetPositionWeight)
        .Field("targetRotationWeight", &TwoBoneIKConstraint::targetRotationWeight)
        .Field("hintWeight", &TwoBoneIKConstraint::hintWeight);
}

void TwoBoneIKConstraint::SetTargetPose(const glm::vec3& position, const glm::quat& rotation) {
    hasTargetPose_ = true;
    targetPosition_ = position;
    targetRotation_ = rotation;
}

void TwoBoneIKConstraint::SetHintPosition(const glm::vec3& position) {
    hasHint_ = true;
    hintPosition_ = position;
}

// Afterwards Solve does nothing without a target transform, and without a hint transform it keeps
// the present bend.
void TwoBoneIKConstraint::ClearPoses() {
    hasTargetPose_ = hasHint_ = false;
}

void TwoBoneIKConstraint::Solve() {
    Transform* a = root.Get();
    Transform* b = mid.Get();
    Transform* c = tip.Get();
    if (!a || !b || !c) return;
    glm::vec3 goal;
    glm::quat goalRotation;
    if (Transform* t = target.Get()) {
        goal = t->GetPosition();
        goalRotation = t->GetRotation();
    } else if (hasTargetPose_) {
        goal = targetPosition_;
        goalRotation = targetRotation_;
    } else {
        return;
    }
    // Kept in local space for the final blend, since world rotations change as soon as a parent
    // turns.
    const glm::quat a0 = a->GetLocalRotation(), b0 = b->GetLocalRotation(), c0 = c->GetLocalRotation();
    const glm::vec3 pa = a->GetPosition(), pb = b->GetPosition(), pc = c->GetPosition();
    // At weight 0 the goal is the present tip position, so only the hint and the tip rotation can
    // change the pose.
    goal = glm::mix(pc, goal, std::clamp(targetPositionWeight, 0.0f, 1.0f));

    const float upper = glm::length(pb - pa), lower = glm::length(pc - pb);
    const glm::vec3 toGoal = goal - pa;
    const float goalDist = glm::length(toGoal);
    if (upper < 1e-5f || lower < 1e-5f || goalDist < 1e-5f) return;
    const glm::vec3 dir = toGoal / goalDist;
    // Keeps the distance just inside what the two segments can span, so they still form a
    // triangle. Segments of 0.28 and 0.26 with a goal 1 away give a reach of 0.5399, an almost
    // straight limb.
    const float reach = std::clamp(goalDist, std::abs(upper - lower) + 1e-4f, upper + lower - 1e-4f);

    // The bend plane holds the goal direction and the pole: the hint, else the present bend.
    glm::vec3 pole = pb - pa;
    glm::vec3 hintPos;
    bool haveHint = false;
    if (Transform* h = hint.Get()) {
        hintPos = h->GetPosition();
        haveHint = true;
    } else if (hasHint_) {
        hintPos = hintPosition_;
        haveHint = true;
    }
    if (haveHint) pole = glm::mix(pole, hintPos - pa, std::clamp(hintWeight, 0.0f, 1.0f));
    // Removes the part of the pole along the goal direction, leaving the perpendicular side to
    // bend toward.
    glm::vec3 bendDir = pole - dir * glm::dot(pole, dir);
    if (glm::length(bendDir) < 1e-5f) {
        // Pole along the goal: any perpendicular.
        bendDir = glm::cross(dir, std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
    bendDir = glm::normalize(bendDir);

    // The angle at the root between the goal direction and the upper segment. With upper 0.3,
    // lower 0.4 and reach 0.5 the cosine is 0.6 and the sine 0.8, so the middle joint sits 0.18
    // along the goal line and 0.24 off it.
    const float cosA =
        std::clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const glm::vec3 midGoal = pa + dir * (upper * cosA) + bendDir * (upper * sinA);

    a->SetRotation(math::FromToRotation(pb - pa, midGoal - pa) * a->GetRotation());
    // Read again because turning the root has moved both joints.
    const glm::vec3 tipNow = c->GetPosition(), midNow = b->GetPosition();
    b->SetRotation(math::FromToRotation(tipNow - midNow, pa + dir * reach - midNow) * b->GetRotation());
    // The tip comes last, as turning its parents would otherwise carry it away from the goal
    // rotation.
    c->SetRotation(math::Slerp(c->GetRotation(), goalRotation, std::clamp(targetRotationWeight, 0.0f, 1.0f)));

    if (weight < 1) {
        a->SetLocalRotation(math::Slerp(a0, a->GetLocalRotation(), weight));
        b->SetLocalRotation(math::Slerp(b0, b->GetLocalRotation(), weight));
        c->SetLocalRotation(math::Slerp(c0, c->GetLocalRotation(), weight));
    }
}

}  // namespace engine
