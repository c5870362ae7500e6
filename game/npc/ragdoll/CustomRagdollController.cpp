/*
 * Switches a body between animation, free fall and getting up. Initialize has to run first, as it
 * collects the bodies, colliders and poses that the rest works on. The two release methods hand
 * the body to physics through SetRagdoll; FixedUpdate waits until the hip has nearly stopped
 * turning and calls GetUp, which stores the fallen pose and starts a get-up animation. LateUpdate
 * then blends from the stored pose into the animation, while FixedUpdate counts down to
 * OnGetUpEvt. isRagdolled_ steers the physics side and state_ the blend.
 */
#include "game/npc/ragdoll/CustomRagdollController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"

GT_DEFINE_TYPE(CustomRagdollController, "CustomRagdollController") {
    t.Field("animator", &CustomRagdollController::animator)
        .Field("_hipsTransform", &CustomRagdollController::_hipsTransform)
        .Field("_headRigidbody", &CustomRagdollController::_headRigidbody)
        .Field("_leftFootTransform", &CustomRagdollController::_leftFootTransform)
        .Field("_rightFootTransform", &CustomRagdollController::_rightFootTransform)
        .Field("_leftHandTransform", &CustomRagdollController::_leftHandTransform)
        .Field("_rightHandTransform", &CustomRagdollController::_rightHandTransform)
        .Field("_animationGetUpFromBelly", &CustomRagdollController::_animationGetUpFromBelly)
        .Field("_animationGetUpFromBack", &CustomRagdollController::_animationGetUpFromBack)
        .Field("Root", &CustomRagdollController::Root)
        .Field("ragdollToAnimBlendTime", &CustomRagdollController::ragdollToAnimBlendTime)
        .Field("animToGetUpTransitionTime", &CustomRagdollController::animToGetUpTransitionTime);
}

namespace {

// Height dropped, normalised; zero when too short to have a direction.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0);
}

// Puts every parent before its children. The blend relies on that order, because turning a parent
// also turns what hangs below it.
void CollectTransforms(engine::Transform& t, std::vector<engine::Transform*>& out) {
    out.push_back(&t);
    for (engine::Transform* child : t.Children()) CollectTransforms(*child, out);
}

}  // namespace

// Takes the current pose as the rest pose and the current parent as the one to return to, so it
// must run while the body is still attached and has not fallen.
void CustomRagdollController::Initialize() {
    engine::GameObject& go = GetGameObject();
    rigidbodies_.clear();
    colliders_.clear();
    for (engine::Rigidbody* body : go.GetComponentsInChildren<engine::Rigidbody>(true)) rigidbodies_.emplace_back(body);
    for (engine::Collider* collider : go.GetComponentsInChildren<engine::Collider>(true)) colliders_.emplace_back(collider);
    parentTf_ = GetTransform().GetParent();
    // Has to follow the two loops above, since SetRagdoll works through the lists they fill.
    SetRagdoll(false);
    if (engine::Rigidbody* head = _headRigidbody.Get()) {
        // Kept for GetUp, which restores the head directly because the blend leaves it out.
        cacheHeadLocalPos_ = head->GetTransform().GetLocalPosition();
        cacheHeadLocalRot_ = head->GetTransform().GetLocalRotation();
    }
    bones_.clear();
    if (engine::Transform* root = Root.Get()) {
        std::vector<engine::Transform*> all;
        CollectTransforms(*root, all);
        for (engine::Transform* bone : all) bones_.emplace_back(bone);
    }
    engine::Transform* hip = _hipsTransform.Get();
    hipRigidbody_ = hip ? hip->GetGameObject().GetComponent<engine::Rigidbody>() : nullptr;
    // Once per body: a body that cannot fall or die says so when it is made, not at every hit.
    if (!hipRigidbody_) GT_CLOG_ERROR("the hip has no rigidbody: knock-downs do nothing");
    if (!_headRigidbody) GT_CLOG_ERROR("no head rigidbody: dead falls do nothing");
    for (const auto& body : rigidbodies_)
        if (engine::Rigidbody* rb = body.Get()) rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    bodyParts_.clear();
    originalPoseDict_.clear();
    std::vector<engine::Transform*> below;
    CollectTransforms(GetTransform(), below);
    // These parts cover the whole object, while bones_ holds only Root and what is below it. GetUp
    // overwrites the stored positions and rotations before the blend reads them.
    for (engine::Transform* t : below) {
        bodyParts_.push_back(BodyPart{t, t->GetPosition(), t->GetRotation()});
        if (!originalPoseDict_.emplace(t->GetGameObject().GetName(), CacheTransform{t->GetLocalPosition(), t->GetLocalRotation()}).second)
            GT_CLOG_WARNING("two transforms are named '" << t->GetGameObject().GetName() << "'; the first one's pose is kept");
    }
    state_ = RagdollState::animated;
    initialized_ = true;
}

// Hands control over in one place: either kinematic bodies, trigger colliders and a running
// animator, or the reverse of all three. Only a fall sets state_ here; with false the caller
// chooses it, which lets GetUp go on to the blend.
void CustomRagdollController::SetRagdoll(bool isRagdoll) {
    for (const auto& body : rigidbodies_)
        if (engine::Rigidbody* rb = body.Get()) rb->SetKinematic(!isRagdoll);
    for (const auto& collider : colliders_)
        if (engine::Collider* c = collider.Get()) c->SetTrigger(!isRagdoll);
    if (engine::Animator* a = animator.Get()) a->SetEnabled(!isRagdoll);
    isRagdolled_ = isRagdoll;
    if (isRagdoll) {
        // Detached, the body no longer follows its parent's movement; BlendToAnimation attaches it
        // again.
        GetTransform().SetParent(nullptr, true);
        state_ = RagdollState::ragdolled;
    }
}

// A knock-down the body recovers from. The hip's velocity is replaced, so mass plays no part:
// direction (0, 0, 1) with force 4 gives a velocity of 4 along z.
void CustomRagdollController::UnleaseRagdoll(const glm::vec3& direction, float force) {
    engine::Rigidbody* hip = hipRigidbody_.Get();
    if (!hip) return;
    disableGetUp_ = false;
    SetRagdoll(true);
    hip->SetVelocity(direction * force);
    onRagdollTime_ = kReleaseDelay;
}

// A fall without recovery: disableGetUp_ makes GetUp return at once, until UnleaseRagdoll clears
// it. The impulse depends on the head's mass, so force 4 on mass 2 adds a speed of 2. SetRagdoll
// comes first because a kinematic body does not react to forces.
void CustomRagdollController::UnleaseRagdollPerPart(const glm::vec3& direction, float force) {
    engine::Rigidbody* head = _headRigidbody.Get();
    if (!head) return;
    disableGetUp_ = true;
    SetRagdoll(true);
    head->AddForce(direction * force, engine::ForceMode::Impulse);
    onRagdollTime_ = kReleaseDelay;
}

// Ends a fall at once, without a blend. The local poses saved by Initialize are looked up by name,
// and a bone without an entry keeps the pose it has.
void CustomRagdollController::ResetRagdoll() {
    state_ = RagdollState::animated;
    if (engine::Animator* a = animator.Get())
        if (engine::AnimationPlayer* player = a->Player()) player->Rebind();
    SetRagdoll(false);
    for (const auto& ref : bones_) {
        engine::Transform* bone = ref.Get();
        if (!bone) continue;
        auto it = originalPoseDict_.find(bone->GetGameObject().GetName());
        if (it == originalPoseDict_.end()) continue;
        bone->SetLocalPosition(it->second.Position);
        bone->SetLocalRotation(it->second.Rotation);
    }
}

// Takes over a pose given by the caller, matched by bone name. The values are local, so they fit
// wherever this body stands; bones missing from the map are left as they are.
void CustomRagdollController::LoadLastStateTransform(const std::map<std::string, NPCGraphicLoaderBodyPart>& target) {
    for (const auto& ref : bones_) {
        engine::Transform* bone = ref.Get();
        if (!bone) continue;
        auto it = target.find(bone->GetGameObject().GetName());
        if (it == target.end()) continue;
        bone->SetLocalPosition(it->second.Position);
        bone->SetLocalRotation(it->second.Rotation);
    }
}

void CustomRagdollController::FixedUpdate() {
    const float dt = engine::Time::FixedDeltaTime();
    if (isRagdolled_) {
        onRagdollTime_ -= dt;
        // Without this wait a body just released, which may hardly be turning yet, could pass for
        // settled and get up at once.
        if (onRagdollTime_ > 0) return;
        engine::Rigidbody* hip = hipRigidbody_.Get();
        // Only the hip's spin is tested, not its speed. When getting up is disabled the call
        // returns without effect and the test repeats on the next step.
        if (hip && glm::length(hip->GetAngularVelocity()) < kSettledAngularSpeed) GetUp();
        return;
    }
    // Runs from the step after GetUp has cleared isRagdolled_. A new fall pauses the countdown,
    // and the next GetUp sets it afresh.
    if (getUpTime_ > 0) {
        getUpTime_ -= dt;
        if (getUpTime_ < 0) {
            getUpTime_ = 0;
            OnGetUpEvt.Raise();
        }
    }
}

void CustomRagdollController::GetUp() {
    if (disableGetUp_) return;
    ragdollingEndTime_ = engine::Time::TimeAsDouble();
    state_ = RagdollState::blendToAnim;
    // The fallen pose must be read before SetRagdoll restarts the animator and before the head is
    // put back, or the blend would not start from where the body lay.
    for (BodyPart& part : bodyParts_)
        if (engine::Transform* t = part.transform.Get()) {
            part.storedPosition = t->GetPosition();
            part.storedRotation = t->GetRotation();
        }
    const engine::Transform* leftFoot = _leftFootTransform.Get();
    const engine::Transform* rightFoot = _rightFootTransform.Get();
    ragdolledFeetPosition_ = leftFoot && rightFoot ? (leftFoot->GetPosition() + rightFoot->GetPosition()) * 0.5f
                                                   : GetTransform().GetPosition();
    // With no head the feet position stands in, which makes the feet-to-head direction zero in the
    // blend.
    ragdolledHeadPosition_ = _headRigidbody ? _headRigidbody->GetTransform().GetPosition() : ragdolledFeetPosition_;
    engine::Transform* hip = _hipsTransform.Get();
    ragdolledHipPosition_ = hip ? hip->GetPosition() : GetTransform().GetPosition();
    // The limit 0.5 is the cosine of 60 degrees: a hip whose forward axis is 45 degrees from
    // straight up gives about 0.71 and counts as on its back, while one lying on its side gives 0
    // and uses the belly animation, as does a missing hip.
    lyingOnBack_ = hip && glm::dot(hip->Forward(), glm::vec3(0, 1, 0)) > 0.5f;
    lastGetUpState_ = lyingOnBack_ ? _animationGetUpFromBack : _animationGetUpFromBelly;
    SetRagdoll(false);
    if (engine::Animator* a = animator.Get()) a->Play(lastGetUpState_, 0, 0);
    if (engine::Rigidbody* head = _headRigidbody.Get()) {
        head->GetTransform().SetLocalPosition(cacheHeadLocalPos_);
        head->GetTransform().SetLocalRotation(cacheHeadLocalRot_);
    }
    getUpTime_ = kGetUpTime;
}

// Compares with the colliders gathered by Initialize, so that the ground probe does not take the
// body itself for ground.
bool CustomRagdollController::PartOfBody(const engine::Collider* collider) const {
    return std::any_of(colliders_.begin(), colliders_.end(),
                       [collider](const engine::Ref<engine::Collider>& c) { return c.Get() == collider; });
}

void CustomRagdollController::LateUpdate() {
    if (state_ == RagdollState::blendToAnim) BlendToAnimation();
}

// Runs each late update until the blend reaches zero. During animToGetUpTransitionTime it also
// moves and turns the object to where the fallen body lay; after that the stored pose fades out,
// and at the end the body returns to its parent.
void CustomRagdollController::BlendToAnimation() {
    engine::Transform& self = GetTransform();
    engine::Transform* hip = _hipsTransform.Get();
    const double now = engine::Time::TimeAsDouble();
    if (now <= ragdollingEndTime_ + animToGetUpTransitionTime && hip) {
        // Shifts the root by the gap between the two hips: with the fallen hip at x 3, the
        // animated hip at x 2 and the root at x 2.5, the root goes to 3.5 and the hips meet.
        glm::vec3 root = self.GetPosition() + (ragdolledHipPosition_ - hip->GetPosition());
        // From a little above, so that a root resting on the ground still finds it.
        constexpr float kProbeLift = 1.0f;
        // The highest hit outside the body wins, but never less than 0: hits at 0.2 and 0.5 give
        // 0.5, and no hit gives 0.
        float height = 0;
        for (const engine::RaycastHit& h :
             engine::Physics::RaycastAll(root + glm::vec3(0, kProbeLift, 0), glm::vec3(0, -1, 0)))
            if (!PartOfBody(h.collider)) height = std::max(height, h.point.y);
        root.y = height;
        self.SetPosition(root);
        const glm::vec3 ragdolled = Flat(ragdolledHeadPosition_ - ragdolledFeetPosition_);
        const engine::Transform* leftFoot = _leftFootTransform.Get();
        const engine::Transform* rightFoot = _rightFootTransform.Get();
        const glm::vec3 feet = leftFoot && rightFoot ? (leftFoot->GetPosition() + rightFoot->GetPosition()) * 0.5f
                                                     : self.GetPosition();
        const glm::vec3 head = _headRigidbody ? _headRigidbody->GetTransform().GetPosition() : feet;
        // Both directions run from feet to head without height, so the turn between them lines the
        // animated body up with the way the fallen one lay.
        const glm::vec3 animated = Flat(head - feet);
        self.SetRotation(self.GetRotation() * engine::math::FromToRotation(animated, ragdolled));
    }
    // Stays at 1 through the transition, then falls to 0. With a transition of 0.1 s and a blend
    // time of 0.5 s, 0.35 s after GetUp it is 1 - 0.25 / 0.5 = 0.5.
    const float blend = std::clamp(
        1.0f - static_cast<float>(now - ragdollingEndTime_ - animToGetUpTransitionTime) / ragdollToAnimBlendTime, 0.0f, 1.0f);
    const engine::Transform* head = _headRigidbody ? &_headRigidbody->GetTransform() : nullptr;
    for (const BodyPart& part : bodyParts_) {
        engine::Transform* t = part.transform.Get();
        // The object itself was placed above and must not turn back to its stored rotation. Head,
        // feet and hands take no part in the blend.
        if (!t || t == &self || t == head || t == _leftFootTransform.Get() || t == _rightFootTransform.Get() ||
            t == _leftHandTransform.Get() || t == _rightHandTransform.Get())
            continue;
        // Only the hip blends its position; the other bones are moved by the rotations of those
        // above them.
        if (t == hip) t->SetPosition(t->GetPosition() + (part.storedPosition - t->GetPosition()) * blend);
        t->SetRotation(glm::slerp(t->GetRotation(), part.storedRotation, blend));
    }
    engine::Transform* parent = parentTf_.Get();
    // The body is still detached here, so the parent has to be brought along every time.
    if (parent) parent->SetPosition(self.GetPosition());
    if (blend > 0) return;
    if (parent && hip) {
        glm::vec3 facing = Flat(hip->Up());
        if (lyingOnBack_) facing = -facing;
        // A hip axis that points straight up or down leaves no flat direction, and the parent then
        // keeps its rotation.
        if (glm::length(facing) > 0) parent->SetRotation(engine::math::LookRotation(facing));
        // The parent already stands at the body's position, so clearing the local offset does not
        // move the body; clearing the local rotation makes it face as the parent does.
        self.SetParent(parent, false);
        self.SetLocalPosition(glm::vec3(0));
        self.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    state_ = RagdollState::animated;
}
