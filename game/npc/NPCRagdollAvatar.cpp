/*
 * Swaps a standing NPC for a ragdoll instance and back. A vehicle contact or an outside caller
 * reaches SpawnRagdoll, which takes an instance, copies the NPC's identity, brain state, inventory
 * and health into its mechanic and hands it to ReleaseInto. That makes the standing body inert and
 * hides its graphic, and RagdollGetUp undoes it. IsRagdolled links these steps: while set, it
 * blocks another living release, further vehicle hits and the return to a solid body on enable.
 */
#include "game/npc/NPCRagdollAvatar.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/ragdoll/RagdollMechanic.h"
#include "game/npc/ragdoll/RagdollSystem.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/vehicles/GraphicTransformInterpolator.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(NPCRagdollAvatar, "NPCRagdollAvatar") {
    t.Field("GraphicTf", &NPCRagdollAvatar::GraphicTf)
        .Field("vehicleMask", &NPCRagdollAvatar::vehicleMask)
        .Field("forceToActivate", &NPCRagdollAvatar::forceToActivate);
}

void NPCRagdollAvatar::Initialize() {
    // Several entry points call this, since any may come first. The guard also protects
    // kinematicStanding_: a second run during a fall would record the kinematic setting that
    // ReleaseInto forced.
    if (isInitialized_) return;
    isInitialized_ = true;
    engine::GameObject& go = GetGameObject();
    mainCollider_ = go.GetComponent<engine::Collider>();
    rigidbody_ = go.GetComponent<engine::Rigidbody>();
    characterMovement_ = go.GetComponent<BotMovementController>();
    entityHealth_ = go.GetComponent<EntityHealth>();
    transformInterpolator_ = go.GetComponentInChildren<GraphicTransformInterpolator>(true);
    npcGraphicLoader_ = go.GetComponent<NPCGraphicLoader>();
    if (engine::Rigidbody* body = rigidbody_.Get()) kinematicStanding_ = body->IsKinematic();
}

// Returns null before stress, events or the standing NPC are touched when there is no system, no
// available instance or no mechanic on it.
engine::GameObject* NPCRagdollAvatar::SpawnRagdoll(const glm::vec3& position, const glm::quat& rotation,
                                                   const glm::vec3& dir, float force, bool isDead) {
    Initialize();
    RagdollSystem* system = RagdollSystem::Instance();
    engine::GameObject* body = nullptr;
    if (!system || !system->GetAvailableInstance(RagdollID, body) || !body) return nullptr;
    RagdollMechanic* mechanic = body->GetComponent<RagdollMechanic>();
    if (!mechanic) return nullptr;
    NPCBrainStateMachine* brain = GetComponent<NPCBrainStateMachine>();
    if (brain)
        if (CharacterReaction* stress = brain->ReactionSystem()) stress->AddStressPoint(static_cast<int>(kStressOnFall));
    GameWorldEvent::OnThreatEvent.Raise(position);
    // Hands the ragdoll the last recorded pose of the skin in use, so the fall starts from it;
    // without a recorded pose this step is skipped.
    if (NPCGraphicLoader* loader = npcGraphicLoader_.Get()) {
        auto& skin = loader->IsFemale() ? loader->FemaleSkin : loader->MaleSkin;
        if (const auto* pose = skin.CopyLastTransform()) mechanic->LoadLastState(*pose);
    }
    PedestrianAgent* agent = GetComponent<PedestrianAgent>();
    // A pedestrian's character comes from its agent; other NPCs carry it on their own object.
    Character* character = agent ? agent->GetCharacter() : GetComponent<Character>();
    // Each field below is written even when its source is missing, with 0, null or an empty value,
    // so that a reused instance does not keep data from its previous victim.
    mechanic->EntityID = character ? character->id : 0;
    mechanic->RagdollID = RagdollID;
    mechanic->InitState = brain ? brain->InitialState() : nullptr;
    mechanic->LastState = brain ? brain->CurrentState() : nullptr;
    CharacterInventory* inventory = character ? character->InventoryController() : nullptr;
    mechanic->LastInventorySlots = inventory ? inventory->InventorySlots : std::vector<InventorySlot>{};
    // A copy of the record: later changes in the brain do not reach the ragdoll.
    mechanic->StatusState = brain ? brain->StatusState() : MachineStatusState{};
    mechanic->CurrentHP = entityHealth_ ? entityHealth_->currentHP() : 0;
    if (PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance())
        if (agent) pool->RagdollManager().AddElement(agent);
    system->SetLastVictim(mechanic->EntityID);
    // Activated and placed before the release below, so the push acts on a body already at the
    // requested position.
    body->SetActive(true);
    body->GetTransform().SetPositionAndRotation(position, rotation);
    const float length = glm::length(dir);
    // Reduced to unit length so that force alone sets the strength: (3, 0, 4) becomes (0.6, 0,
    // 0.8). A near-zero dir gives no direction at all.
    const glm::vec3 direction = length > 1e-5f ? dir / length : glm::vec3(0);
    if (isDead)
        DeadRagdoll(body, direction, force);
    else
        ReleaseRagdoll(body, direction, force);
    ragdollObject_ = mechanic->Hip.Get();
    return body;
}

void NPCRagdollAvatar::ReleaseRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) {
    // A living NPC that is already down is not released twice. DeadRagdoll has no such check, so
    // an NPC can still go into a dead ragdoll after falling alive.
    if (IsRagdolled) return;
    ReleaseInto(ragdollInstance, direction, force, false);
}

void NPCRagdollAvatar::DeadRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) {
    ReleaseInto(ragdollInstance, direction, force, true);
}

void NPCRagdollAvatar::ReleaseInto(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force,
                                   bool dead) {
    Initialize();
    RagdollMechanic* mechanic = ragdollInstance ? ragdollInstance->GetComponent<RagdollMechanic>() : nullptr;
    if (!mechanic) return;
    ragdollInstance_ = ragdollInstance;
    engine::Collider* own = mainCollider_.Get();
    // The ragdoll appears where the NPC stands, and the two overlapping colliders would otherwise
    // push each other apart.
    if (own && mechanic->MainCollider()) engine::Physics::IgnoreCollision(*own, *mechanic->MainCollider());
    // Kinematic, so physics stops moving the standing body; the trigger setting below lets other
    // things pass through it while the ragdoll lies there.
    if (engine::Rigidbody* body = rigidbody_.Get()) body->SetKinematic(true);
    if (own) own->SetTrigger(true);
    if (dead)
        mechanic->DeadRagdoll(direction, force);
    else
        mechanic->InitiateRagdoll(direction, force);
    if (engine::Transform* graphic = GraphicTf.Get()) graphic->GetGameObject().SetActive(false);
    // Stays forced for the whole fall, because LateUpdate does nothing while IsRagdolled is set,
    // and for a short hold after getting up.
    if (GraphicTransformInterpolator* interpolator = transformInterpolator_.Get())
        interpolator->ForceUpdateInterpolator = true;
    IsRagdolled = true;
    if (BotMovementController* move = characterMovement_.Get()) move->Stop(true);
    // Raised for living falls only; listeners hear nothing from here about a dead ragdoll.
    if (!dead) GameWorldEvent::OnSpawnRagDoll.Raise(&ragdollInstance->GetTransform(), RagdollID);
}

void NPCRagdollAvatar::RagdollGetUp(RagdollMechanic*) {
    BotMovementController* move = characterMovement_.Get();
    EntityHealth* health = entityHealth_.Get();
    // A dead NPC stays as ReleaseInto left it: hidden, a trigger and marked as ragdolled.
    if (!move || !health || !health->IsAlive()) return;
    move->Stop(false);
    if (engine::Collider* own = mainCollider_.Get()) own->SetTrigger(false);
    if (engine::Transform* graphic = GraphicTf.Get()) graphic->GetGameObject().SetActive(true);
    // Restores the value recorded in Initialize instead of assuming false, since the standing body
    // may itself be kinematic.
    if (engine::Rigidbody* body = rigidbody_.Get()) body->SetKinematic(kinematicStanding_);
    ragdollObject_ = nullptr;
    // Starts the hold that LateUpdate counts down, which keeps the interpolator forced just after
    // the graphic reappears.
    timeToForceInterpolator = kInterpolatorHold;
    IsRagdolled = false;
}

// During a fall the early return matters: enabling the object again must not make the hidden
// standing body solid.
void NPCRagdollAvatar::OnEnable() {
    Initialize();
    // Standing again: solid, and the body as the template made it (our movers are kinematic).
    if (IsRagdolled) return;
    if (engine::Collider* own = mainCollider_.Get()) own->SetTrigger(false);
    if (engine::Rigidbody* body = rigidbody_.Get()) body->SetKinematic(kinematicStanding_);
}

void NPCRagdollAvatar::LateUpdate() {
    GraphicTransformInterpolator* interpolator = transformInterpolator_.Get();
    if (!interpolator || IsRagdolled) return;
    if (timeToForceInterpolator > 0) {
        // Counts in frame time, and once the hold has run below zero the interpolator is released.
        timeToForceInterpolator -= engine::Time::DeltaTime();
        if (timeToForceInterpolator < 0) {
            interpolator->ForceUpdateInterpolator = false;
            timeToForceInterpolator = 0;
        }
    }
}

// Turns a vehicle contact into damage and, if the NPC survives, a fall. Dead or already fallen
// NPCs are skipped first, then objects outside vehicleMask, then those with no vehicle on the
// object or its parents.
void NPCRagdollAvatar::OnCollisionEnter(const engine::Collision& collision) {
    EntityHealth* health = entityHealth_.Get();
    if (!health || !health->IsAlive() || IsRagdolled) return;
    engine::GameObject* other = collision.gameObject;
    if (!other || !engine::LayerMask(vehicleMask).Contains(other->GetLayer())) return;
    VehicleInteractive* vehicle = other->GetComponentInParent<VehicleInteractive>(true);
    if (!vehicle) return;
    const GameConfig* config = GameConfig::Instance();
    const VehicleHitConfig hitConfig = config ? config->VehicleHit : VehicleHitConfig{};
    const float impulse = glm::length(collision.impulse);
    const float damage = hitConfig.HitAmount(impulse);
    engine::Transform& self = GetTransform();
    // A collision without contact points counts as a hit at the NPC's own position.
    const glm::vec3 contact = collision.contacts.empty() ? self.GetPosition() : collision.contacts.front().point;
    const glm::vec3 hitPoint = mainCollider_ ? mainCollider_->ClosestPointOnBounds(contact) : contact;
    const int victimId = health->ID();
    // The contact arrives after the step that resolved it, when the car has already lost its
    // speed against us: the speed it came in with counts as well.
    const float speed = std::max(vehicle->ContactVelocity(), glm::length(collision.relativeVelocity));
    const bool byPlayer = vehicle->IsLocal && speed > kPlayerRunOverSpeed;
    // A fast enough local vehicle always counts. Other contacts must exceed forceToActivate as an
    // average force over the step: an impulse of 100 in a 0.02 s step is 5000. Weaker ones return
    // before any damage is dealt.
    if (!byPlayer) {
        const float step = engine::Time::FixedDeltaTime();
        if (!(step > 0) || impulse / step <= forceToActivate) return;
    }
    bool fatal = false;
    health->TakeDamage(-1, damage, hitPoint, vehicle->DriverId(), fatal);
    // A fatal hit ends here, with no hit event, reaction event or living ragdoll from this method.
    if (fatal) return;
    GameWorldEvent::OnVehicleHitEvent.Raise(vehicle->id, victimId);
    if (byPlayer) GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::CAR_HIT, self.GetPosition());
    // Pushes the NPC away from the vehicle's position; SpawnRagdoll normalises the offset, so the
    // distance between them does not change the force.
    SpawnRagdoll(self.GetPosition(), self.GetRotation(), self.GetPosition() - vehicle->GetTransform().GetPosition(),
                 kRunOverForce, false);
}
