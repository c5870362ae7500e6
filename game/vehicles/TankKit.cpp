/*
 * Lets the player drive a tank, turn its turret and fire its cannon, with one component for each
 * task. Driving turns named axes into the vehicle's standard input and reports readings from its
 * RaycastVehicle. A shot runs from Fire, which starts the reload, through ShellImpact, which finds
 * where the shell lands, to Explode, which deals damage and push, shows the effect and raises
 * OnShellExploded. Driving and the fire key are held off while the driver is getting in or out;
 * the turret is not.
 */
#include "game/vehicles/TankKit.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/VehicleStandardInput.h"
#include "game/characters/FXVisualManager.h"
#include "game/framework/audio/SoundManager.h"
#include "game/framework/entity/EnvironmentEffector.h"
#include "game/framework/entity/IObjectHealth.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(TankDriveControl, "TankDriveControl") {
    t.Field("steeringAxis", &TankDriveControl::steeringAxis)
        .Field("throttleAxis", &TankDriveControl::throttleAxis)
        .Field("brakeAxis", &TankDriveControl::brakeAxis);
}

GT_DEFINE_TYPE(TankAimControl, "TankAimControl") {
    t.Field("turret", &TankAimControl::turret)
        .Field("turnSpeed", &TankAimControl::turnSpeed)
        .Field("aimAxis", &TankAimControl::aimAxis);
}

GT_DEFINE_TYPE(TankFireControl, "TankFireControl") {
    t.Field("reloadTime", &TankFireControl::reloadTime)
        .Field("fireKey", &TankFireControl::fireKey)
        .Field("muzzle", &TankFireControl::muzzle)
        .Field("range", &TankFireControl::range)
        .Field("damage", &TankFireControl::damage)
        .Field("radius", &TankFireControl::radius)
        .Field("explosionForce", &TankFireControl::explosionForce)
        .Field("layerMask", &TankFireControl::layerMask)
        .Field("explosionfxId", &TankFireControl::explosionfxId)
        .Field("soundId", &TankFireControl::soundId);
}

namespace {

float Axis(const std::string& name, float lo, float hi) {
    if (name.empty()) return 0;
    const float v = engine::TouchControls::GetAxis(name);
    // std::clamp would let a NaN through, so a reading that is not finite becomes 0 before it can
    // reach the vehicle or the turret's rotation.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

bool DriverGettingInOrOut(const engine::Component& c) {
    const auto* seat = c.GetComponent<VehicleInteractive>();
    return seat && seat->IsInTransition();
}

}  // namespace

float TankDriveControl::CurrentSpeed() const {
    const auto* v = GetComponent<engine::RaycastVehicle>();
    return v ? v->ForwardSpeed() : 0.0f;
}
float TankDriveControl::MaxSpeed() const {
    const auto* v = GetComponent<engine::RaycastVehicle>();
    return v ? v->tuning.maxSpeedForward : 0.0f;
}
float TankDriveControl::SteerAngle() const {
    const auto* v = GetComponent<engine::RaycastVehicle>();
    return v ? v->SteerAngle() : 0.0f;
}
float TankDriveControl::Acceleration() const {
    const auto* v = GetComponent<engine::RaycastVehicle>();
    // Throttle is one signed value, split between this method and BrakeReverse: 0.6 reads as 0.6
    // here and 0 there, -0.4 as 0 here and -0.4 there.
    return v ? std::max(0.0f, v->Throttle()) : 0.0f;
}
float TankDriveControl::BrakeReverse() const {
    const auto* v = GetComponent<engine::RaycastVehicle>();
    return v ? std::min(0.0f, v->Throttle()) : 0.0f;
}
float TankDriveControl::Horizontal() const {
    const auto* v = GetComponent<engine::RaycastVehicle>();
    return v ? v->Steer() : 0.0f;
}

void TankDriveControl::OnEnable() {
    if (auto* input = GetComponent<engine::VehicleStandardInput>()) {
        // Clears the stop left by OnDisable, which would otherwise still hold the tank after the
        // player gets back in.
        input->stop = false;
        input->SetEnabled(true);
    }
}

void TankDriveControl::OnDisable() {
    // The vehicle keeps its last inputs: a tank left rolling would drive on without anyone.
    if (auto* input = GetComponent<engine::VehicleStandardInput>()) {
        input->stop = true;
        // Pushes the stop to the vehicle now, before the input is switched off, since a disabled
        // component gets no later update to do it.
        input->Apply();
        input->SetEnabled(false);
    }
}

void TankDriveControl::Update() {
    auto* input = GetComponent<engine::VehicleStandardInput>();
    if (!input) return;
    if (DriverGettingInOrOut(*this)) {
        // The input keeps what was last written, so returning without zeroing it would leave the
        // old steering and throttle in force.
        input->steerInput = input->throttleInput = input->brakeInput = input->handbrakeInput = 0;
        return;
    }
    input->steerInput = Axis(steeringAxis, -1, 1);
    // The brake axis acts as negative throttle: throttle 1 with brake 0.25 gives 0.75, and brake 1
    // alone gives -1. That is why brakeInput stays 0.
    input->throttleInput = std::clamp(Axis(throttleAxis, 0, 1) - Axis(brakeAxis, 0, 1), -1.0f, 1.0f);
    input->brakeInput = 0;
    input->handbrakeInput = 0;
}

void TankAimControl::Update() {
    if (!aimAxis.empty()) aimInput = Axis(aimAxis, -1, 1);
    engine::Transform* t = turret.Get();
    if (!t) return;
    // Clamped again because aimInput may be written from outside when aimAxis is empty. At
    // turnSpeed 45, input 0.5 and a 0.02 s frame, the turret turns 0.45 degrees.
    const float step = std::clamp(aimInput, -1.0f, 1.0f) * turnSpeed * engine::Time::DeltaTime();
    t->SetLocalRotation(t->GetLocalRotation() * engine::math::AngleAxis(step, glm::vec3(0, 1, 0)));
}

bool TankFireControl::Fire() {
    if (!IsActiveAndEnabled() || reload_ > 0) return false;
    // Set before the burst, so a listener of OnShellExploded that calls Fire again is refused
    // while reloadTime is above 0.
    reload_ = reloadTime;
    Explode(ShellImpact());
    return true;
}

void TankFireControl::Update() {
    // Counted before the key is read, so a press on the very frame the reload ends already fires.
    // The reload stands still while the component is disabled.
    if (reload_ > 0) reload_ = std::max(0.0f, reload_ - engine::Time::DeltaTime());
    if (!fireKey.empty() && engine::TouchControls::GetKeyDown(fireKey) && !DriverGettingInOrOut(*this)) Fire();
}

glm::vec3 TankFireControl::ShellImpact() const {
    const engine::Transform& from = muzzle ? *muzzle.Get() : GetTransform();
    const glm::vec3 origin = from.GetPosition();
    const glm::vec3 direction = from.Forward();
    // The tank's own hull and wheels are looked through.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(origin, direction, range, layerMask,
                                                                              engine::QueryTriggerInteraction::Ignore)) {
        if (hit.body && hit.body->GetTransform().IsChildOf(&GetTransform())) continue;
        if (hit.collider && hit.collider->GetTransform().IsChildOf(&GetTransform())) continue;
        // The first hit outside the tank wins, so this relies on the hits coming nearest first.
        return hit.point;
    }
    // With nothing in the way the shell still bursts, at the end of its range.
    return origin + direction * range;
}

void TankFireControl::Explode(const glm::vec3& at) {
    const auto* seat = GetComponent<VehicleInteractive>();
    const int owner = seat ? seat->DriverId() : -1;
    const IObjectHealth* own = GetComponent<IObjectHealth>();

    // Hurting or pushing may move or switch off what was found: collect first, one per health.
    std::vector<engine::Ref<IObjectHealth>> healths;
    std::vector<engine::Ref<EnvironmentEffector>> effectors;
    // A vehicle often has several colliders leading to one health. With five in the sphere and
    // damage 400 it loses 400, not 2000.
    std::set<const void*> seen;
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, radius, layerMask, engine::QueryTriggerInteraction::Ignore)) {
        if (!c) continue;
        engine::GameObject& object = c->GetGameObject();
        // Health is searched for up through the parents, and the firing tank's own is left out, so
        // a close burst does not hurt the shooter.
        if (auto* health = object.GetComponentInParent<IObjectHealth>(); health && health != own &&
                                                                         seen.insert(health).second)
            healths.emplace_back(health);
        if (auto* effector = object.GetComponent<EnvironmentEffector>(); effector && seen.insert(effector).second)
            effectors.emplace_back(effector);
    }
    for (const auto& ref : healths) {
        IObjectHealth* health = ref.Get();
        // Read again for each target, because damage to an earlier one may have destroyed or
        // killed it since the list was made.
        if (!health || !health->IsAlive()) continue;
        bool fatal = false;
        health->TakeDamage(-1, damage, at, owner, fatal);
    }
    for (const auto& ref : effectors)
        if (EnvironmentEffector* e = ref.Get()) e->AddExplosionForce(radius, explosionForce, at);

    if (FXVisualManager* pool = FXVisualManager::Instance()) {
        FXVisual* fx = nullptr;
        if (pool->GetAvailableInstance(explosionfxId, fx) && fx) {
            fx->GetGameObject().SetActive(true);
            fx->Play(at, 1);
        }
    }
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlaySound(soundId, 1, 1, 120, nullptr, 1);
    GT_CLOG_DEBUG("shell burst at " << at.x << ", " << at.y << ", " << at.z);
    // Raised last, so listeners see the world after damage and push have been applied.
    OnShellExploded.Raise(at);
}
