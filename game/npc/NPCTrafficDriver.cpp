/*
 * Moves a pooled pedestrian between a vehicle seat and the street. Seating records the vehicle and
 * clears the character's control; release hides the seated graphic, throws a ragdoll from the seat
 * and marks its RagdollMechanic with the next driver's id. When that mechanic reports the body up,
 * RagdollOnGetUp gives on-foot control back, and after a hijack ApplyAttributes follows with the
 * driver config. Initialize has to run before a release, since it finds the activator that spawns
 * the body.
 */
#include "game/npc/NPCTrafficDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/ragdoll/RagdollMechanic.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(NPCTrafficDriver, "NPCTrafficDriver") {
    t.Field("character", &NPCTrafficDriver::character)
        .Field("legacyRagdollSystem", &NPCTrafficDriver::legacyRagdollSystem)
        .Field("driverConfig", &NPCTrafficDriver::driverConfig);
}

void NPCTrafficDriver::Initialize() {
    if (_initialized) return;
    _initialized = true;
    // A character assigned beforehand is kept; the other references are taken from this object's
    // own components.
    if (!character) character = GetComponent<Character>();
    entityHealth = GetComponent<EntityHealth>();
    _mainCollider = GetComponent<engine::Collider>();
    activator = GetComponent<NPCRagdollAvatar>();
}

int NPCTrafficDriver::DriverID() const {
    const Character* c = character.Get();
    return c ? c->id : -1;
}

void NPCTrafficDriver::OnSetDriverToVehicle(VehicleInteractive* vehicleInteractive) {
    SetIsDriving(true);
    if (Character* c = character.Get()) c->SetControlComponent(Character::ControlFlag(0));
    _currentVehicleInteractive = vehicleInteractive;
}

void NPCTrafficDriver::OnReleaseDriver(const glm::vec3& direction, int nextDriverId) {
    VehicleInteractive* seat = _currentVehicleInteractive.Get();
    if (!seat) return;
    const engine::Transform* sit = seat->SitPoint.Get();
    const glm::vec3 position = sit ? sit->GetPosition() : seat->GetTransform().GetPosition();
    const glm::quat rotation = sit ? sit->GetRotation() : seat->GetTransform().GetRotation();
    // Hidden ahead of the checks below, so the seated graphic disappears even when no ragdoll can
    // follow.
    if (engine::GameObject* dummy = seat->DummySitPos()) dummy->SetActive(false);
    NPCRagdollAvatar* avatar = activator.Get();
    if (!avatar) return;
    avatar->RagdollID = seat->TargetAvatar();
    // Without an avatar id there is no body to throw: the seated graphic just goes.
    if (avatar->RagdollID.empty()) return;
    // A bike's rider is thrown with a force of 150, a car's driver with 25.
    const float force = seat->isBike ? kBikeThrowForce : kCarThrowForce;
    engine::GameObject* ragdoll = avatar->SpawnRagdoll(position, rotation, direction, force, false);
    if (RagdollMechanic* mechanic = ragdoll ? ragdoll->GetComponent<RagdollMechanic>() : nullptr) {
        // Apart from the car it tumbles out of until it stands again.
        mechanic->SetRagdollLayer(engine::Layers::NameToLayer("NPCRagdoll"));
        // Stays on the body until it gets up, when RagdollMechanic::OnGetUp copies it into the
        // health component.
        mechanic->LastAttackerId = nextDriverId;
        mechanic->HijackDriver = true;
    }
    SetIsDriving(false);
    GetTransform().SetParent(nullptr, true);
}

void NPCTrafficDriver::RagdollOnGetUp(RagdollMechanic*) {
    IsCarHijacking = true;
    AfterHijackIndex = engine::Random::Range(0, 3);
    if (Character* c = character.Get()) c->SetControlComponent(Character::kOnFoot);
}

void NPCTrafficDriver::ApplyAttributes() {
    const NPCConfig* config = driverConfig.get();
    if (!config) return;
    // The brain state needs both a brain and an InitState; the attributes further down are applied
    // without either.
    if (NPCBrainStateMachine* brain = GetComponent<NPCBrainStateMachine>(); brain && config->InitState) {
        brain->SetInitialState(config->InitState);
        brain->SetCurrentState(config->InitState);
    }
    if (Character* c = character.Get()) config->ApplyAttributes(*c);
}

// Raises the event on a change only. The trigger starts out false, so the calls false, true, true,
// false raise true once and then false once.
void NPCTrafficDriver::PlayArgueState(bool isArgue) {
    if (isArgue != _argueTrigger) OnArgueEvt.Raise(isArgue);
    _argueTrigger = isArgue;
}
