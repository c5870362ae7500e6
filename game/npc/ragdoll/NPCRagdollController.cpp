/*
 * Takes a character's active ragdoll from knock-down to standing again. A hard enough collision or
 * a direct call drops the body into free fall; Update then waits until it lies still in a usable
 * pose, starts the get-up and counts that phase down. Initialize has to run first, since the
 * frame, physics and collision callbacks do nothing before it. The physics and late callbacks step
 * the ragdoll by hand, because Initialize takes it off its own updating.
 */
#include "game/npc/ragdoll/NPCRagdollController.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"

GT_DEFINE_TYPE(NPCRagdollController, "NPCRagdollController") {
    t.Field("ragdoll", &NPCRagdollController::ragdoll)
        .Field("ImpactDuration", &NPCRagdollController::ImpactDuration)
        .Field("FadeMusclesTo", &NPCRagdollController::FadeMusclesTo)
        .Field("FadeMusclesDuration", &NPCRagdollController::FadeMusclesDuration)
        .Field("snapToGroundLayer", &NPCRagdollController::snapToGroundLayer)
        .Field("AutoGetUp", &NPCRagdollController::AutoGetUp)
        .Field("TestPlayAnimOnRagdoll", &NPCRagdollController::TestPlayAnimOnRagdoll)
        .Field("ForceToActivateRagdoll", &NPCRagdollController::ForceToActivateRagdoll)
        .Field("colliders", &NPCRagdollController::colliders)
        .Field("GraphicParentTransform", &NPCRagdollController::GraphicParentTransform);
}

namespace {
// Unit vector of v, or zero when its length is 0.00001 or less, so a motor at rest gives no
// direction instead of a division by zero.
glm::vec3 Direction(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0);
}
}  // namespace

void NPCRagdollController::Initialize(engine::ActiveRagdoll* animator) {
    ragdoll = animator;
    engine::GameObject& go = GetGameObject();
    characterController_ = go.GetComponent<CharacterController>();
    anim_ = go.GetComponentInChildren<engine::Animator>(true);
    characterMovement_ = go.GetComponent<engine::CharacterMotor>();
    mainCollider_ = go.GetComponent<engine::Collider>();
    // Stepped here, so the pose follows this controller's order in the frame.
    if (animator) animator->manualUpdate = true;
    SetTriggerCollider(false);
    isInit_ = true;
    character_ = go.GetComponent<Character>();
}

// The speed of the rigidbody in the collision decides whether the character falls, while the
// character's own motor velocity gives the direction. The threshold itself doesn't count: at the
// default of 10, a speed of 10 is ignored and 10.1 knocks down.
void NPCRagdollController::OnCollisionEnter(const engine::Collision& collision) {
    if (!isInit_ || !characterMovement_.Get() || !collision.rigidbody) return;
    if (glm::length(collision.rigidbody->GetVelocity()) <= ForceToActivateRagdoll) return;
    InitiateRagdoll(Direction(characterMovement_.Get()->GetVelocity()), 1);
}

void NPCRagdollController::InitiateRagdoll(const glm::vec3& direction, float force) {
    if (engine::ActiveRagdoll* body = ragdoll.Get()) {
        body->StopAll();
        body->SetAllKinematic(false);
        body->SetFreeFall(true, 1.0f, 0.2f);
        body->SetAnimatorEnabled(false, 0.1f);
        // Exactly zero stands for the default strength of 1; a zero direction still gives a zero
        // impulse.
        if (force == 0) force = 1;
        body->FallWithImpact(0, direction * force, ImpactDuration, engine::ForceMode::Impulse);
        // A target of 1 or more asks for no fade at all.
        if (FadeMusclesTo < 1) body->FadeMuscles(FadeMusclesTo, FadeMusclesDuration, 0);
    }
    if (!TestPlayAnimOnRagdoll.empty())
        if (engine::Animator* a = anim_.Get()) a->CrossFade(TestPlayAnimOnRagdoll, 0.15f, 0);
    // Set even without a ragdoll, so IsRagdolled reports the knock-down request rather than a body
    // in motion.
    isRagdolled_ = true;
}

// Can be called directly as well as from Update. It relies on CanGetUp as last sampled by Update,
// both to reposition the root and to pick the clip. The root must be in place before
// PlayGetUpAnimation, which copies its pose to the character controller.
void NPCRagdollController::TriggerGetUp() {
    SetRagdollLayer(engine::Layers::NameToLayer("Ragdoll"));
    if (engine::ActiveRagdoll* body = ragdoll.Get()) {
        body->GetTransform().SetRotation(body->HipsToHeadRotation(glm::vec3(0, 1, 0)));
        body->SetAnimatorEnabled(true, 0);
        body->BlendToAnimation(0, 0.85f, 1.1f);
        body->ForceFollowAnimation(0.5f, 0.5f);
        body->RepositionRoot(CanGetUp, snapToGroundLayer);
    }
    // Only the first call arms the countdown; another one while it runs replays the clip but
    // doesn't extend the phase.
    if (!ragdollTrigger_) {
        ragdollTrigger_ = true;
        triggerGetUpState_ = kGetUpPhase;
    }
    PlayGetUpAnimation();
    isRagdolled_ = false;
}

// Without an animator this returns at once: the controller isn't moved, the character isn't put on
// foot and OnGettingUpEvt isn't raised.
void NPCRagdollController::PlayGetUpAnimation() {
    engine::Animator* a = anim_.Get();
    if (!a) return;
    // Each pose other than OnBack, None included, plays the face-down clip.
    a->Play(CanGetUp == engine::RagdollLyingPose::OnBack ? "GetUpBack" : "GetUpFace", 0, 0);
    if (engine::ActiveRagdoll* body = ragdoll.Get()) {
        engine::Transform& graphic = body->GetTransform();
        // The controller must read the graphic's pose before the graphic is zeroed under its
        // parent below; the other way round it would get the parent's pose instead of the place
        // where the body lay.
        if (CharacterController* controller = characterController_.Get())
            controller->SetPositionAndRotation(graphic.GetPosition(), graphic.GetRotation());
        if (engine::Transform* parent = GraphicParentTransform.Get()) {
            graphic.SetParent(parent, false);
            graphic.SetLocalPosition(glm::vec3(0));
            graphic.SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
    }
    if (Character* c = character_.Get()) c->SetControlComponent(Character::kOnFoot);
    OnGettingUpEvt.Raise();
}

void NPCRagdollController::SetTriggerCollider(bool isTrigger) {
    for (const auto& c : colliders)
        if (engine::Collider* collider = c.Get()) collider->SetTrigger(isTrigger);
}

// A negative layer leaves the colliders as they are.
void NPCRagdollController::SetRagdollLayer(int targetLayer) {
    if (targetLayer < 0) return;
    for (const auto& c : colliders)
        if (engine::Collider* collider = c.Get()) collider->GetGameObject().SetLayer(targetLayer);
}

void NPCRagdollController::Update() {
    engine::ActiveRagdoll* body = ragdoll.Get();
    if (!isInit_ || !body) return;
    const float dt = engine::Time::DeltaTime();
    // Filled on the first update that has a ragdoll, unless the list was already set; until then
    // the trigger and layer setters have nothing to work on.
    if (colliders.empty())
        for (engine::Collider* c : body->Colliders()) colliders.emplace_back(c);
    // Rest is judged on the values of the frame before.
    if (AutoGetUp && body->IsFreeFall() && CanGetUp != engine::RagdollLyingPose::None &&
        LimbsAngularVelocityMagn < kRestAngularSpeed && LimbsVelocityMagn < kRestSpeed) {
        toGetUpElapsed_ += dt;
        // The limit has to be exceeded: with frames of 0.125 s, four resting frames give 0.5 and
        // wait, and the fifth gives 0.625 and triggers.
        if (toGetUpElapsed_ > kRestTime) {
            toGetUpElapsed_ = 0;
            TriggerGetUp();
        }
    }
    // Sampled after the rest test, so on the first update CanGetUp is still at its default None
    // and no get-up can start.
    CanGetUp = body->LyingPose(glm::vec3(0, 1, 0), false, false, 0.35f);
    LimbsVelocity = body->SpineLimbsVelocity();
    LimbsAngularVelocity = body->SpineLimbsAngularVelocity();
    LimbsVelocityMagn = glm::length(LimbsVelocity);
    LimbsAngularVelocityMagn = glm::length(LimbsAngularVelocity);
    if (ragdollTrigger_) {
        // A get-up started above loses its first dt in this same frame. Once the count falls to
        // zero or below, OnGettingUp is already false, and the done event follows on the next
        // update.
        if (triggerGetUpState_ > 0) {
            triggerGetUpState_ -= dt;
            if (CharacterController* controller = characterController_.Get()) controller->Stop(true);
        } else {
            ragdollTrigger_ = false;
            OnDoneGettingUpEvt.Raise();
            triggerGetUpState_ = 0;
        }
    }
}

void NPCRagdollController::FixedUpdate() {
    if (engine::ActiveRagdoll* body = ragdoll.Get(); isInit_ && body) body->PhysicsStepUpdate(engine::Time::DeltaTime());
}

void NPCRagdollController::LateUpdate() {
    if (engine::ActiveRagdoll* body = ragdoll.Get(); isInit_ && body) body->AfterFrameUpdate(engine::Time::DeltaTime());
}
