/*
 * Keeps a vehicle's hit points and turns the hit that uses them up into one chain of events.
 * TakeDamage subtracts, reports the hit and, at zero or below, raises the world events, then the
 * death event, then throws the vehicle and pushes its surroundings. Awake, OnDisable and
 * ResetHealth refill the points and raise the reset event, which lets listeners undo what death
 * did.
 */
#include "game/vehicles/VehicleHealth.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/entity/EnvironmentEffector.h"
#include "game/framework/GameWorldEvent.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(VehicleHealth, "VehicleHealth") {
    t.Field("maxHP", &VehicleHealth::maxHP)
        .Field("isImmotal", &VehicleHealth::isImmotal)
        .Field("force", &VehicleHealth::force)
        .Field("forceRadius", &VehicleHealth::forceRadius)
        .Field("explosionForce", &VehicleHealth::explosionForce)
        .Field("targetLayerMask", &VehicleHealth::targetLayerMask)
        .Field("totalAffectedNum", &VehicleHealth::totalAffectedNum)
        .Field("SkipPolice", &VehicleHealth::SkipPolice);
}

void VehicleHealth::Awake() {
    // The seat must be found before the reset event below, because OnResetHandler reaches the seat
    // point through it.
    vehicleInteractive = GetComponent<VehicleInteractive>();
    // Removing first keeps a single subscription if Awake runs again.
    onReset_.Remove(this, &VehicleHealth::OnResetHandler);
    onReset_.Add(this, &VehicleHealth::OnResetHandler);
    currentHP = maxHP;
    onReset_.Raise();
    _rigidbody = GetComponent<engine::Rigidbody>();
    if (totalAffectedNum < 0) {
        GT_LOG_ERROR(GetGameObject().GetName() << ": VehicleHealth.totalAffectedNum " << totalAffectedNum
                                               << " is negative; the explosion pushes nothing");
        totalAffectedNum = 0;
    }
    // The buffer's size caps how many colliders one explosion can handle; zero switches the push
    // off.
    colliders.assign(static_cast<size_t>(totalAffectedNum), nullptr);
}

void VehicleHealth::OnDisable() {
    // Lookups skip components being destroyed: then there is nothing to restore.
    const auto alive = GetGameObject().GetComponents<VehicleHealth>();
    if (std::find(alive.begin(), alive.end(), this) == alive.end()) return;
    currentHP = maxHP;
    onReset_.Raise();
}

void VehicleHealth::OnResetHandler() {
    VehicleInteractive* seat = vehicleInteractive.Get();
    if (!seat) return;
    if (engine::Transform* sit = seat->SitPoint.Get()) {
        engine::GameObject& go = sit->GetGameObject();
        // The reset can come from OnDisable, so the vehicle's own object is left alone: switching
        // it on there would work against the switch-off in progress.
        if (&go != &GetGameObject()) go.SetActive(true);
    }
}

int VehicleHealth::ID() const {
    const VehicleInteractive* seat = vehicleInteractive.Get();
    return seat ? seat->id : -1;
}

void VehicleHealth::ResetHealth() {
    currentHP = maxHP;
    onReset_.Raise();
}

// Takes the normal damage path, so isImmotal still blocks it. Damage of maxHP is enough only while
// currentHP is not above maxHP.
void VehicleHealth::KillInstantly() {
    bool fatal = false;
    TakeDamage(-1, maxHP, glm::vec3(0), -1, fatal);
}

void VehicleHealth::TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId,
                               bool& isFatal) {
    isFatal = false;
    // A wreck takes no more hits, so death is handled once until the points are refilled. The
    // negated test also turns away a NaN value.
    if (!(currentHP > 0) || isImmotal) return;
    currentHP -= dmg;
    onHitEvent_.Raise(attackIndex, dmg, position);
    // Listeners can get a negative value: with 40 points left, a hit of 60 reports -20 here and
    // then goes on to the death steps.
    HitEvent.Raise(dmg, currentHP);
    if (currentHP > 0) return;

    const glm::vec3 here = GetTransform().GetPosition();
    GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::EXPLOSION, here);
    if (!SkipPolice) GameWorldEvent::OnVehicleDestroyEvent.Raise(fromId, ID());
    isFatal = true;
    // Death listeners run before the throw and the push, so the seat has dealt with its driver
    // before the wreck starts to move.
    onDeathEvt_.Raise();
    if (engine::Rigidbody* rb = _rigidbody.Get()) rb->SetVelocity(glm::vec3(0, 1, 0) * force);
    ExplosionPush(here);
}

void VehicleHealth::ExplosionPush(const glm::vec3& position) {
    if (colliders.empty()) return;
    const int found = engine::Physics::OverlapSphereNonAlloc(
        position, forceRadius, colliders.data(), static_cast<int>(colliders.size()), targetLayerMask);
    // Pushing may move or switch off what was found, so take the effectors first.
    std::vector<engine::Ref<EnvironmentEffector>> targets;
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = colliders[static_cast<size_t>(i)];
        // The buffer lives on between explosions, so each used slot is emptied to leave no pointer
        // to a collider that may be destroyed later.
        colliders[static_cast<size_t>(i)] = nullptr;
        if (!c) continue;
        EnvironmentEffector* effector = c->GetGameObject().GetComponent<EnvironmentEffector>();
        if (!effector) continue;
        const DetectionType kind = effector->DetectionType();
        if (kind == DetectionType::CHARACTER || kind == DetectionType::VEHICLE ||
            kind == DetectionType::PROP_INTERACTIVE)
            targets.emplace_back(effector);
    }
    for (const auto& target : targets)
        if (EnvironmentEffector* e = target.Get())
            e->AddExplosionForce(forceRadius, explosionForce, position);
}
