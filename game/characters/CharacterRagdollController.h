#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/RagdollActivator.h"

namespace engine {
class Collider;
}
class CharacterAnimator;
class CharacterController;
class CharacterInteractor;
class IVehicleCrashSource;
class IVehicleSeatOccupant;

// The player character's own body as a ragdoll: down for good at death, and after a crash of a
// car-controller-kit vehicle it sits in, up again once the body rests, then held for 3 s.
class CharacterRagdollController : public RagdollActivator {
    GT_TYPE(CharacterRagdollController, RagdollActivator)
public:
    static constexpr float kRestTime = 0.5f;
    static constexpr float kHoldTime = 3.0f;
    static constexpr float kRestSpeed = 0.1f;
    static constexpr float kRestAngularSpeed = 1.0f;

    engine::Ref<engine::ActiveRagdoll> ragdoll;
    float ImpactDuration = 0.4f;
    float FadeMusclesTo = 0.01f;
    float FadeMusclesDuration = 0.75f;
    uint32_t snapToGroundLayer = 1;
    bool AutoGetUp = true;
    engine::RagdollLyingPose CanGetUp = engine::RagdollLyingPose::None;
    glm::vec3 LimbsVelocity{0};
    glm::vec3 LimbsAngularVelocity{0};
    float LimbsVelocityMagn = 0;
    float LimbsAngularVelocityMagn = 0;
    engine::Ref<engine::Transform> Follow;
    engine::Ref<engine::Transform> LookAt;
    bool IsLocal = false;
    engine::Ref<CharacterController> _characterController;
    engine::Ref<CharacterInteractor> _characterInteractor;
    float toGetUpElapsed = 0;
    engine::Ref<engine::Transform> GraphicParentTransform;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<CharacterAnimator> anim;
    bool _ragdollTrigger = false;
    float _triggerGetUpState = 0;

    bool OnGettingUp() const { return _triggerGetUpState > 0; }

    engine::GameObject* SpawnRagdoll(const glm::vec3& position, const glm::quat& rotation,
                                     const glm::vec3& dir, float force, bool isDead) override;
    void ReleaseRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction,
                        float force) override;
    void DeadRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) override;
    void InitiateRagdoll(const glm::vec3& direction, float force);
    void TriggerGetUp();
    void TryPlayGetupAnimation();
    void SetTriggerCollider(bool isTrigger);

    // The vehicle whose crash notices are followed (at most one), or null.
    IVehicleCrashSource* CrashSource() const { return crashSource_.Get(); }
    // The impulse direction and force of a crash of that vehicle.
    void CrashImpulse(const IVehicleCrashSource& source, const engine::Transform& vehicle,
                      glm::vec3& direction, float& force) const;

    // Before ordinary components, so that the player controller reads this frame's state.
    int ExecutionOrder() const override { return -100; }

protected:
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnInteractWithInteractive(int id);
    void OnCrash();
    void DropCrashSubscription();
    bool SeatedIn(const engine::GameObject& vehicle) const;

    engine::Ref<IVehicleCrashSource> crashSource_;
    engine::Ref<engine::GameObject> crashVehicle_;
    engine::Event<>::Token crashToken_ = 0;
    engine::Ref<IVehicleSeatOccupant> seat_;
};
