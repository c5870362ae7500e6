#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/characters/InventorySlot.h"
#include "game/npc/brain/MachineStatusState.h"

namespace Core::AI {
class AIBaseState;
}
namespace engine {
class Collider;
}
class CustomRagdollController;
class NPCGraphicLoader;
struct NPCGraphicLoaderBodyPart;

// The root of a pooled pedestrian body. It carries the fallen pedestrian's state (entity, skin,
// brain, weapons, health) from the knock-down until it hands it back once the body has got up;
// a dead body lies for deadTimer seconds and then goes back to the pool.
class RagdollMechanic : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(RagdollMechanic, engine::Component)
public:
    using StatePtr = std::shared_ptr<Core::AI::AIBaseState>;
    static constexpr float kPlayerKnockSpeed = 2.5f;

    float ForceToActivateRagdoll = 10;
    uint32_t vehicleMask = 0;
    float damagePerVehicleHit = 20;
    engine::Ref<engine::Transform> Hip;
    float deadTimer = 4;
    engine::Ref<NPCGraphicLoader> graphicLoader;
    engine::Ref<CustomRagdollController> FemaleRagdoll;
    engine::Ref<CustomRagdollController> MaleRagdoll;

    // The fallen pedestrian's state, written by whoever takes the body.
    std::vector<InventorySlot> LastInventorySlots;
    StatePtr LastState;
    StatePtr InitState;
    int LastAttackerId = 0;
    std::string RagdollID;
    MachineStatusState StatusState;
    int EntityID = 0;
    bool HijackDriver = false;
    float CurrentHP = 0;
    bool IsRagdoll = false;
    bool IsDead = false;
    float currentDeadTimer = 0;

    // Raised with damagePerVehicleHit when a vehicle knocks a standing body over.
    engine::Event<float> OnHitEvent;

    CustomRagdollController* RagdollController() const { return ragdollController_.Get(); }
    engine::Collider* MainCollider() const { return mainCollider_.Get(); }
    bool IsInit() const { return isInit_; }

    void LoadGraphic(int runtimeID, bool isFemale);
    void SetRagdollLayer(int targetLayer);
    void LoadLastState(const std::map<std::string, NPCGraphicLoaderBodyPart>& target);
    // Knock-down that gets up again; ignored on a dead body.
    void InitiateRagdoll(const glm::vec3& direction, float force);
    void DeadRagdoll(const glm::vec3& direction, float force);

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureInit();
    void OnGetUp();
    void ReturnDeadBody();

    engine::Ref<CustomRagdollController> ragdollController_;
    engine::Ref<engine::Collider> mainCollider_;
    std::vector<engine::Ref<engine::Collider>> maleColliders_;
    std::vector<engine::Ref<engine::Collider>> femaleColliders_;
    bool isInit_ = false;
};
