/*
 * Lets a pooled body stand in for a pedestrian who was knocked down or killed. LoadGraphic selects
 * the male or female body and InitiateRagdoll, DeadRagdoll or a vehicle hit releases it. A
 * knocked-down body reports through OnGetUpEvt, and OnGetUp hands the state kept here back to the
 * agent listed under EntityID; a dead one is returned when the timer in Update runs out. Both ways
 * end by deactivating this object, and OnDisable then resets the bodies for their next use.
 */
#include "game/npc/ragdoll/RagdollMechanic.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIBaseState.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/npc/ragdoll/CustomRagdollController.h"
#include "game/vehicles/GraphicTransformInterpolator.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(RagdollMechanic, "RagdollMechanic") {
    t.Field("ForceToActivateRagdoll", &RagdollMechanic::ForceToActivateRagdoll)
        .Field("vehicleMask", &RagdollMechanic::vehicleMask)
        .Field("damagePerVehicleHit", &RagdollMechanic::damagePerVehicleHit)
        .Field("Hip", &RagdollMechanic::Hip)
        .Field("deadTimer", &RagdollMechanic::deadTimer)
        .Field("graphicLoader", &RagdollMechanic::graphicLoader)
        .Field("FemaleRagdoll", &RagdollMechanic::FemaleRagdoll)
        .Field("MaleRagdoll", &RagdollMechanic::MaleRagdoll);
}

namespace {
// Replaces the contents of the list; a null body leaves it empty.
void CollectColliders(CustomRagdollController* body, std::vector<engine::Ref<engine::Collider>>& out) {
    out.clear();
    if (!body) return;
    for (engine::Collider* c : body->GetGameObject().GetComponentsInChildren<engine::Collider>(true)) out.emplace_back(c);
}
}  // namespace

void RagdollMechanic::Awake() {
    EnsureInit();
}

// The guard matters because a second pass would subscribe again and run OnGetUp twice for one
// get-up.
void RagdollMechanic::EnsureInit() {
    if (isInit_) return;
    mainCollider_ = GetComponent<engine::Collider>();
    if (CustomRagdollController* male = MaleRagdoll.Get()) male->OnGetUpEvt.Add(this, &RagdollMechanic::OnGetUp);
    if (CustomRagdollController* female = FemaleRagdoll.Get()) female->OnGetUpEvt.Add(this, &RagdollMechanic::OnGetUp);
    CollectColliders(MaleRagdoll.Get(), maleColliders_);
    CollectColliders(FemaleRagdoll.Get(), femaleColliders_);
    isInit_ = true;
    if (CustomRagdollController* female = FemaleRagdoll.Get()) female->Initialize();
    if (CustomRagdollController* male = MaleRagdoll.Get()) male->Initialize();
}

// The bodies' events must not keep a handler into this object once it is gone.
void RagdollMechanic::OnDestroy() {
    if (CustomRagdollController* male = MaleRagdoll.Get()) male->OnGetUpEvt.RemoveAll(this);
    if (CustomRagdollController* female = FemaleRagdoll.Get()) female->OnGetUpEvt.RemoveAll(this);
}

// Without a loader nothing changes, including the selected body. Otherwise the chosen body is
// shown and the other one hidden, so at most one of them is active, and Hip follows the choice.
void RagdollMechanic::LoadGraphic(int runtimeID, bool isFemale) {
    NPCGraphicLoader* loader = graphicLoader.Get();
    if (!loader) return;
    loader->LoadGraphic(runtimeID);
    CustomRagdollController* shown = isFemale ? FemaleRagdoll.Get() : MaleRagdoll.Get();
    CustomRagdollController* hidden = isFemale ? MaleRagdoll.Get() : FemaleRagdoll.Get();
    if (shown) shown->GetGameObject().SetActive(true);
    if (hidden) hidden->GetGameObject().SetActive(false);
    ragdollController_ = shown;
    if (shown) Hip = shown->Hip();
}

// Covers the hidden body too, so the layer already fits if the next LoadGraphic switches to it. A
// negative layer is ignored.
void RagdollMechanic::SetRagdollLayer(int targetLayer) {
    if (targetLayer < 0) return;
    for (const auto* list : {&maleColliders_, &femaleColliders_})
        for (const auto& ref : *list)
            if (engine::Collider* c = ref.Get()) c->GetGameObject().SetLayer(targetLayer);
}

void RagdollMechanic::LoadLastState(const std::map<std::string, NPCGraphicLoaderBodyPart>& target) {
    if (CustomRagdollController* body = ragdollController_.Get()) body->LoadLastStateTransform(target);
}

// A dead body can't be turned into one that gets up; this stays blocked until ReturnDeadBody
// clears IsDead.
void RagdollMechanic::InitiateRagdoll(const glm::vec3& direction, float force) {
    if (IsDead) return;
    IsRagdoll = true;
    if (CustomRagdollController* body = ragdollController_.Get()) {
        body->UnleaseRagdoll(direction, force);
        body->GetGameObject().SetActive(true);
    }
}

// Unlike InitiateRagdoll this accepts a body that is already falling or dead; on a dead one it
// restarts the full wait. IsDead is set even with no body selected, so Update still returns this
// object to the pool.
void RagdollMechanic::DeadRagdoll(const glm::vec3& direction, float force) {
    IsRagdoll = true;
    if (CustomRagdollController* body = ragdollController_.Get()) {
        body->UnleaseRagdollPerPart(direction, force);
        body->GetGameObject().SetActive(true);
    }
    IsDead = true;
    currentDeadTimer = deadTimer;
}

void RagdollMechanic::Update() {
    if (!IsDead) return;
    currentDeadTimer -= engine::Time::DeltaTime();
    if (currentDeadTimer > 0) return;
    ReturnDeadBody();
}

// Ends the dead wait: the body is hung back under this object, the agent is released and the
// object is switched off. IsRagdoll isn't cleared here but in OnDisable, which the deactivation
// sets off.
void RagdollMechanic::ReturnDeadBody() {
    if (CustomRagdollController* body = ragdollController_.Get()) {
        body->GetTransform().SetParent(&GetTransform(), false);
        body->GetTransform().SetLocalPosition(glm::vec3(0));
        body->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    currentDeadTimer = 0;
    IsDead = false;
    // The dead pedestrian's agent waited in the ragdoll list for this body; it leaves with it,
    // revived for the next record, or every kill would hold one agent out of the pool for good.
    if (PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance())
        if (PedestrianAgent* agent = pool->RagdollManager().GetAgent(EntityID)) {
            pool->RagdollManager().RemoveElement(agent);
            // The agent was found through EntityID in the ragdoll list, so it is reset only after
            // it has left that list.
            agent->ResetState();
            if (NPCRagdollAvatar* avatar = agent->GetComponent<NPCRagdollAvatar>()) avatar->ResetRagdoll();
            if (PedestrianSystem* system = PedestrianSystem::Instance()) system->DetachRecordOf(EntityID);
        }
    GetGameObject().SetActive(false);
}

// Disabling just the component, with the object still active, resets nothing. Only a body that has
// been initialised is reset, because the reset returns it to the pose it had at initialisation.
void RagdollMechanic::OnDisable() {
    if (GetGameObject().ActiveInHierarchy()) return;
    // A body selected by LoadGraphic appears twice in this list; on the second pass the parent
    // test finds it already in place.
    for (CustomRagdollController* body : {ragdollController_.Get(), MaleRagdoll.Get(), FemaleRagdoll.Get()}) {
        if (!body || !body->IsInitialized()) continue;
        body->ResetRagdoll();
        // A body reset mid-fall still lies loose in the world; the next taker places this root.
        if (body->GetTransform().GetParent() != &GetTransform()) {
            body->GetTransform().SetParent(&GetTransform(), false);
            body->GetTransform().SetLocalPosition(glm::vec3(0));
            body->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
    }
    IsRagdoll = false;
}

// Ignored while a fall or a dead wait is under way, so one fall reports a single hit however many
// contacts follow.
void RagdollMechanic::OnCollisionEnter(const engine::Collision& collision) {
    if (!isInit_ || IsRagdoll || IsDead) return;
    engine::GameObject* other = collision.gameObject;
    if (!other || !engine::LayerMask(vehicleMask).Contains(other->GetLayer())) return;
    VehicleInteractive* vehicle = other->GetComponentInParent<VehicleInteractive>(true);
    if (!vehicle) return;
    const float step = engine::Time::FixedDeltaTime();
    // Two separate ways to be knocked down: a vehicle marked IsLocal needs only enough contact
    // speed, while any vehicle does it with enough force.
    const bool byPlayer = vehicle->IsLocal && vehicle->ContactVelocity() > kPlayerKnockSpeed;
    // Impulse divided by the step gives the average force over that step: 30 over 0.02 s is 1500.
    // The step is tested first to avoid dividing by zero.
    const bool byForce = step > 0 && glm::length(collision.impulse) / step > ForceToActivateRagdoll;
    if (!byPlayer && !byForce) return;
    IsRagdoll = true;
    if (CustomRagdollController* body = ragdollController_.Get()) {
        // Zero direction and force: the body is released with no push of its own requested.
        body->UnleaseRagdoll(glm::vec3(0), 0);
        body->GetGameObject().SetActive(true);
    }
    // Raised even when no body is selected; the damage is left to the listeners.
    OnHitEvent.Raise(damagePerVehicleHit);
}

// Brings the pedestrian back in place of this body. If no agent is listed under EntityID it
// returns before changing anything, and this object stays active.
void RagdollMechanic::OnGetUp() {
    PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    PedestrianAgent* agent = pool ? pool->RagdollManager().GetAgent(EntityID) : nullptr;
    if (!agent) return;
    engine::GameObject& go = agent->GetGameObject();
    go.SetActive(true);
    NPCTrafficDriver* driver = go.GetComponent<NPCTrafficDriver>();
    if (driver) driver->RagdollOnGetUp(this);
    NPCRagdollAvatar* avatar = go.GetComponent<NPCRagdollAvatar>();
    if (avatar) {
        avatar->RagdollGetUp(this);
        // Copied before the graphic is loaded further down, which reads the id from the avatar.
        avatar->RagdollID = RagdollID;
    }
    // The agent takes this object's pose, and the interpolator is reset only afterwards so that it
    // starts from the new place and not the old one.
    go.GetTransform().SetPositionAndRotation(GetTransform().GetPosition(), GetTransform().GetRotation());
    GraphicTransformInterpolator* interpolator = agent->Interpolator();
    if (!interpolator) interpolator = go.GetComponentInChildren<GraphicTransformInterpolator>(true);
    if (interpolator) interpolator->ResetTransform();
    if (NPCBrainStateMachine* brain = agent->BrainState()) {
        brain->SetStatusState(StatusState);
        brain->SetCurrentState(LastState);
        brain->SetInitialState(InitState);
    }
    Character* character = agent->GetCharacter();
    // Without a character the health is looked up on the agent's object itself.
    EntityHealth* health = character ? character->CharacterHealth() : go.GetComponent<EntityHealth>();
    // Set ahead of the health below, so the attacker is already in place when the health changes.
    if (health) health->LastAttackerId = LastAttackerId;
    if (CharacterInventory* inventory = character ? character->InventoryController() : nullptr)
        inventory->InventorySlots = LastInventorySlots;
    if (health) health->SetCurrentHP(CurrentHP);
    if (avatar)
        if (NPCGraphicLoader* loader = go.GetComponent<NPCGraphicLoader>()) loader->LoadGraphic(avatar->RagdollID);
    // A one-time request, cleared even when the agent has no driver component.
    if (HijackDriver) {
        if (driver) driver->ApplyAttributes();
        HijackDriver = false;
    }
    IsRagdoll = false;
    SetRagdollLayer(engine::Layers::NameToLayer("Ragdoll"));
    // Everything kept here has been handed over by now, so the body can go. The agent's own
    // graphic is switched on only after this, which keeps the two from being active together.
    GetGameObject().SetActive(false);
    pool->RagdollManager().RemoveElement(agent);
    if (engine::Transform* graphic = agent->GraphicRoot.Get()) graphic->GetGameObject().SetActive(true);
    if (avatar) avatar->ResetRagdoll();
}
