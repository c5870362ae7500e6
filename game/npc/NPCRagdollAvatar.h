#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/characters/RagdollActivator.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class BotMovementController;
class EntityHealth;
class GraphicTransformInterpolator;
class NPCGraphicLoader;
class RagdollMechanic;

// A pooled NPC's ragdoll. The NPC never falls itself: a body from the ragdoll pool takes its
// skin, pose and state and falls in its place while the NPC waits hidden and solid-less; when
// the body has got up it hands the NPC back where it stands. Vehicle contacts become run-over
// damage here.
//
// For other systems: IsRagdolled (the NPC is down, the body stands in) and RagdollObject (the
// body's hip to follow, null while standing).
class NPCRagdollAvatar : public RagdollActivator, public engine::ICollisionListener {
    GT_TYPE(NPCRagdollAvatar, RagdollActivator)
public:
    static constexpr float kPlayerRunOverSpeed = 2.5f;
    static constexpr float kRunOverForce = 2;
    static constexpr float kStressOnFall = 200;
    static constexpr float kInterpolatorHold = 0.5f;

    engine::Ref<engine::Transform> GraphicTf;
    uint32_t vehicleMask = 0;
    float forceToActivate = 10;
    float timeToForceInterpolator = 0;
    std::string FallKey;

    // Once; takes its parts from its own object.
    void Initialize();
    engine::GameObject* SpawnRagdoll(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& dir,
                                     float force, bool isDead) override;
    void ReleaseRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) override;
    void DeadRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) override;
    // The NPC is back on its feet: called by the body's hand-back.
    void RagdollGetUp(RagdollMechanic* mechanic);
    void ResetRagdoll() { IsRagdolled = false; }
    void GetKeyFall(const std::string& fallKey) { FallKey = fallKey; }

    engine::Transform* RagdollObject() const { return ragdollObject_.Get(); }
    engine::GameObject* RagdollInstance() const { return ragdollInstance_.Get(); }

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override { Initialize(); }
    void OnEnable() override;
    void LateUpdate() override;

private:
    void ReleaseInto(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force, bool dead);

    engine::Ref<engine::GameObject> ragdollInstance_;
    engine::Ref<engine::Transform> ragdollObject_;
    engine::Ref<BotMovementController> characterMovement_;
    engine::Ref<GraphicTransformInterpolator> transformInterpolator_;
    engine::Ref<engine::Collider> mainCollider_;
    engine::Ref<engine::Rigidbody> rigidbody_;
    engine::Ref<EntityHealth> entityHealth_;
    engine::Ref<NPCGraphicLoader> npcGraphicLoader_;
    bool isInitialized_ = false;
    bool kinematicStanding_ = true;
};
