/*
 * Assembles a character in Awake, gives it targets and a first clip in Start, and then steps it
 * through three phases in Update. Fall moves it from Animated to Falling, StartGetUp to GettingUp
 * once the body has settled or time runs out, and FinishGetUp back to Animated. Punching and
 * aiming take effect only in the Animated phase, so they can't fight the ragdoll. The gait in
 * locomotion_ outlives the other phases and is what the character returns to after a punch or a
 * fall.
 */
#include "app/demo/AnimDemoKeys.h"

#include <glm/geometric.hpp>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLayer.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/MannequinRenderer.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace gridtown {

using engine::Input;
using engine::KeyCode;

GT_DEFINE_TYPE(AnimDemoKeys, "AnimDemoKeys") {
    t.Field("aimTarget", &AnimDemoKeys::aimTarget);
    t.Field("groundLayers", &AnimDemoKeys::groundLayers);
    t.Field("fallPush", &AnimDemoKeys::fallPush);
}

namespace {

// Times are in seconds. A fall lasts at least kMinFallTime, then ends once the body has stayed
// slower than kStillSpeed for more than kStillTime, or at kMaxFallTime whatever it is doing.
constexpr float kFade = 0.25f;
constexpr float kMinFallTime = 1.0f;
constexpr float kMaxFallTime = 6.0f;
constexpr float kStillSpeed = 0.15f;
constexpr float kStillTime = 0.5f;
constexpr float kGetUpBlend = 1.0f;

// The weight starts at 0 so the constraint leaves its bone alone until SetAiming raises it. Its
// target is assigned later, in Start.
engine::MultiAimConstraint* AddAim(engine::GameObject& rig, engine::Transform* bone, float maxAngle) {
    auto* aim = rig.AddComponent<engine::MultiAimConstraint>();
    aim->constrainedObject = bone;
    aim->maxAngle = maxAngle;
    aim->SetWeight(0);
    return aim;
}

}  // namespace

void AnimDemoKeys::Awake() {
    engine::GameObject& self = GetGameObject();
    // The bones have to exist before the FindBone calls below can look up the chest and head.
    engine::BuildSkeleton(self, *engine::Skeleton::Mannequin());
    player_ = self.AddComponent<engine::AnimationPlayer>();
    self.AddComponent<engine::MannequinRenderer>();
    ragdoll_ = self.AddComponent<engine::ActiveRagdoll>();

    // The constraints sit on a child the builder solves after the animation has posed the bones.
    engine::GameObject* rig = self.GetScene()->CreateObject("Aim Rig");
    rig->GetTransform().SetParent(&GetTransform(), false);
    chestAim_ = AddAim(*rig, player_->FindBone(engine::bones::Chest), 60);
    headAim_ = AddAim(*rig, player_->FindBone(engine::bones::Head), 50);
    self.AddComponent<engine::RigBuilder>()->SetEnabled(true);
}

void AnimDemoKeys::Start() {
    if (engine::Transform* target = aimTarget.Get()) {
        if (auto* a = chestAim_.Get()) a->SetTarget(target);
        if (auto* a = headAim_.Get()) a->SetTarget(target);
    }
    if (auto* p = player_.Get()) {
        p->SetLayerMask(kUpperLayer, engine::AvatarMask::UpperBody());
        // The upper layer starts silent, so the base clip shows on the whole body until aiming
        // begins.
        p->SetLayerWeight(kUpperLayer, 0);
        p->Play(kBaseLayer, engine::AnimationClip::Load(locomotion_));
    }
}

// The clip is remembered even during a fall or get-up, though nothing plays then. Pressing 2 while
// lying down makes FinishGetUp fade to the walk.
void AnimDemoKeys::PlayLocomotion(const std::string& clip) {
    locomotion_ = clip;
    if (phase_ != Phase::Animated) return;
    if (auto* p = player_.Get()) p->CrossFade(kBaseLayer, clip, kFade);
}

void AnimDemoKeys::Punch() {
    if (phase_ != Phase::Animated) return;
    auto* p = player_.Get();
    if (!p) return;
    engine::AnimationStatePtr punch = p->GetOrCreateState(kBaseLayer, kPunch);
    if (!punch) return;
    // The player may hand back the state of an earlier punch, already at its end. Without the
    // rewind, Update would take it as finished and fade straight back to the gait.
    punch->SetNormalizedTime(0);
    p->CrossFade(kBaseLayer, punch, 0.1f);
}

// A request to aim outside the Animated phase is treated as a request to stop. The constraint
// weights switch in one step between 0 and 1, while the clip on the upper layer fades over kFade.
void AnimDemoKeys::SetAiming(bool on) {
    aiming_ = on && phase_ == Phase::Animated;
    const float w = aiming_ ? 1.0f : 0.0f;
    if (auto* a = chestAim_.Get()) a->SetWeight(w);
    if (auto* a = headAim_.Get()) a->SetWeight(w);
    auto* p = player_.Get();
    if (!p) return;
    if (aiming_) {
        p->CrossFade(kUpperLayer, kAim, kFade);
    } else if (engine::AnimationLayer* upper = p->GetLayer(kUpperLayer)) {
        upper->StartFade(0, kFade);
    }
}

void AnimDemoKeys::Fall() {
    engine::ActiveRagdoll* r = ragdoll_.Get();
    // Build is tested last, so pressing G during a fall or get-up never reaches it. If it fails
    // the character simply stays animated.
    if (!r || phase_ != Phase::Animated || !r->Build()) return;
    SetAiming(false);
    phase_ = Phase::Falling;
    // phaseTime_ also runs while animated. Without this reset, a fall after 10 seconds of walking
    // would already be past the 6 second limit and end in the same Update.
    phaseTime_ = 0;
    stillTime_ = 0;
    // Limp at once, pushed backwards and a little up, so the fall reads as a hit.
    r->SetFreeFall(true, 1, 0.2f);
    r->SetAnimatorEnabled(false, 0.1f);
    // Facing +Z with fallPush 3, this gives (0, 0.5, -3).
    const glm::vec3 push = -GetTransform().Forward() * fallPush + glm::vec3(0, 0.5f, 0);
    r->FallWithImpact(0, push, 0.3f);
}

// Turns the root along the lying body and stands it on the ground before the animator takes over,
// so the get-up clip starts where the ragdoll lies. Any pose other than OnFace uses the clip for
// lying on the back. The phase changes only at the end, so an early return leaves it Falling and
// Update tries again next frame.
void AnimDemoKeys::StartGetUp() {
    engine::ActiveRagdoll* r = ragdoll_.Get();
    engine::AnimationPlayer* p = player_.Get();
    if (!r || !p) return;
    const engine::RagdollLyingPose pose = r->LyingPose();
    const char* clip =
        pose == engine::RagdollLyingPose::OnFace ? "anim/character/getup_face" : "anim/character/getup_back";
    GetTransform().SetRotation(r->HipsToHeadRotation());
    r->RepositionRoot(pose, static_cast<uint32_t>(groundLayers));
    r->SetAnimatorEnabled(true);
    r->BlendToAnimation(0, 0.85f, kGetUpBlend);
    r->ForceFollowAnimation(0.5f, 0.5f);
    p->SetLayerWeight(kUpperLayer, 0);
    engine::AnimationStatePtr state = p->GetOrCreateState(kBaseLayer, clip);
    // After a second fall this state may still be at its end, which would let the get-up finish as
    // soon as the blend does.
    if (state) state->SetNormalizedTime(0);
    p->Play(kBaseLayer, state);
    phase_ = Phase::GettingUp;
    phaseTime_ = 0;
}

void AnimDemoKeys::FinishGetUp() {
    if (engine::ActiveRagdoll* r = ragdoll_.Get()) {
        r->SetAllKinematic(true);
        r->SetMusclePower(1);
    }
    phase_ = Phase::Animated;
    if (auto* p = player_.Get()) p->CrossFade(kBaseLayer, locomotion_, kFade);
}

void AnimDemoKeys::Update() {
    const float dt = engine::Time::DeltaTime();
    phaseTime_ += dt;

    if (Input::GetKeyDown(KeyCode::Alpha1)) PlayLocomotion(kIdle);
    if (Input::GetKeyDown(KeyCode::Alpha2)) PlayLocomotion(kWalk);
    if (Input::GetKeyDown(KeyCode::Alpha3)) PlayLocomotion(kRun);
    if (Input::GetKeyDown(KeyCode::Alpha4)) Punch();
    if (Input::GetKeyDown(KeyCode::Alpha5)) SetAiming(!aiming_);
    if (Input::GetKeyDown(KeyCode::G)) Fall();

    // Fetched after the keys are handled, so a punch started this frame is judged by its own
    // rewound time and not by the clip it replaced.
    engine::AnimationPlayer* p = player_.Get();
    engine::AnimationLayer* base = p ? p->GetLayer(kBaseLayer) : nullptr;
    engine::AnimationStatePtr current = base ? base->CurrentState() : nullptr;

    switch (phase_) {
        case Phase::Animated:
            // A punch is a one-off: back to the chosen gait once it has played.
            if (current && !current->IsLooping() && current->NormalizedTime() >= 1)
                p->CrossFade(kBaseLayer, locomotion_, kFade);
            break;
        case Phase::Falling: {
            engine::ActiveRagdoll* r = ragdoll_.Get();
            const float speed = r ? glm::length(r->SpineLimbsVelocity()) : 0;
            stillTime_ = speed < kStillSpeed ? stillTime_ + dt : 0;
            // A body still from 0.2 s has its half second of rest by 0.7 s but waits until 1 s has
            // passed. One that keeps sliding gets up after 6 s.
            if (phaseTime_ > kMaxFallTime || (phaseTime_ > kMinFallTime && stillTime_ > kStillTime))
                StartGetUp();
            break;
        }
        case Phase::GettingUp: {
            engine::ActiveRagdoll* r = ragdoll_.Get();
            const bool blending = r && r->IsBlendingToAnimation();
            // Both the ragdoll blend and the clip must be over. A missing ragdoll or state counts
            // as finished, so the phase can't get stuck.
            if (!blending && (!current || current->NormalizedTime() >= 1)) FinishGetUp();
            break;
        }
    }
}

}  // namespace gridtown
