/*
 * Declares the knock-down and get-up control of an NPC together with its tuning values. CanGetUp
 * and the limb velocities are results that Update rewrites each frame, so a value set from outside
 * lasts only until then. The fallen flag and the get-up countdown are separate: a knock-down
 * during the countdown makes IsRagdolled and OnGettingUp true together.
 */
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class CharacterMotor;
class Collider;
}
class Character;
class CharacterController;

// The older NPC ragdoll: the NPC's own active ragdoll knocked down in place, resting, then
// getting up from its back or its face. Idle until Initialize hands it its ragdoll.
class NPCRagdollController : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(NPCRagdollController, engine::Component)
public:
    // Seconds of rest that must be exceeded before an automatic get-up.
    static constexpr float kRestTime = 0.5f;
    // Seconds during which the character is held in place after a get-up starts.
    static constexpr float kGetUpPhase = 3.0f;
    static constexpr float kRestSpeed = 0.1f;
    static constexpr float kRestAngularSpeed = 1.0f;

    engine::Ref<engine::ActiveRagdoll> ragdoll;
    float ImpactDuration = 0.4f;
    float FadeMusclesTo = 0.01f;
    float FadeMusclesDuration = 0.75f;
    uint32_t snapToGroundLayer = 1;
    bool AutoGetUp = true;
    // Animator state cross-faded to at a knock-down; empty plays none.
    std::string TestPlayAnimOnRagdoll;
    // Lying pose from the latest Update; None blocks the automatic get-up.
    engine::RagdollLyingPose CanGetUp = engine::RagdollLyingPose::None;
    glm::vec3 LimbsVelocity{0};
    glm::vec3 LimbsAngularVelocity{0};
    float LimbsVelocityMagn = 0;
    float LimbsAngularVelocityMagn = 0;
    // Compared with a speed, despite the name: the length of the colliding rigidbody's velocity.
    float ForceToActivateRagdoll = 10;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::Transform> GraphicParentTransform;

    engine::Event<> OnGettingUpEvt;
    // Raised from Update after the countdown has run out.
    engine::Event<> OnDoneGettingUpEvt;

    bool IsRagdolled() const { return isRagdolled_; }
    bool OnGettingUp() const { return triggerGetUpState_ > 0; }
    bool IsInitialized() const { return isInit_; }
    float ToGetUpElapsed() const { return toGetUpElapsed_; }

    void Initialize(engine::ActiveRagdoll* animator);
    void InitiateRagdoll(const glm::vec3& direction, float force);
    void TriggerGetUp();
    void SetTriggerCollider(bool isTrigger);
    void SetRagdollLayer(int targetLayer);

    void OnCollisionEnter(const engine::Collision& collision) override;

    // Before components of default order.
    int ExecutionOrder() const override { return -2; }

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void PlayGetUpAnimation();

    engine::Ref<CharacterController> characterController_;
    engine::Ref<Character> character_;
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::CharacterMotor> characterMovement_;
    engine::Ref<engine::Collider> mainCollider_;
    float toGetUpElapsed_ = 0;
    // Seconds left of the get-up phase.
    float triggerGetUpState_ = 0;
    bool ragdollTrigger_ = false;
    bool isRagdolled_ = false;
    bool isInit_ = false;
};
