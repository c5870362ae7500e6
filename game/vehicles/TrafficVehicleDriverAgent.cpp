/*
 * Links a car's seat, culling and traffic registration through events and engine callbacks. Awake
 * finds the components and subscribes; Initialize, called by the traffic layer, seats a driver and
 * sets _isInitTraffic, which OnDisable needs before it will reseat one. Band changes start or
 * refill the lifetime that FixedUpdate counts down, and that countdown skips traffic cars, so it
 * concerns only the drivable copies.
 */
#include "game/vehicles/TrafficVehicleDriverAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/framework/entity/IVehicleController.h"
#include "game/render_tools/ImplCullableObject.h"
#include "game/vehicles/ITrafficDriverSeating.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/vehicles/VehicleLookup.h"

GT_DEFINE_TYPE(TrafficVehicleDriverAgent, "TrafficVehicleDriverAgent") {
    t.Field("life", &TrafficVehicleDriverAgent::life)
        .Field("UseLifeTime", &TrafficVehicleDriverAgent::useLifeTime_);
}

void TrafficVehicleDriverAgent::Awake() {
    InitializeTrafficComponent();
}

void TrafficVehicleDriverAgent::InitializeTrafficComponent() {
    implCullableObject = GetComponent<ImplCullableObject>();
    _vehicleInteractive = GetComponent<VehicleInteractive>();
    if (VehicleInteractive* seat = _vehicleInteractive.Get()) {
        seat->OnDoneTransferEvt.AddOnce(this, &TrafficVehicleDriverAgent::OnDoneTransferEvtCallback);
    }
    engine::Component* owner = nullptr;
    // The owning component is stored rather than the interface pointer; VehicleController() casts
    // it back on each call.
    if (vehicle_lookup::ControllerFrom(&GetTransform(), &owner)) controller_ = owner;
    if (ImplCullableObject* cullable = implCullableObject.Get()) {
        cullable->OnLODChangedEvt.AddOnce(this, &TrafficVehicleDriverAgent::OnBandChanged);
    }
}

IVehicleController* TrafficVehicleDriverAgent::VehicleController() const {
    return dynamic_cast<IVehicleController*>(controller_.Get());
}

void TrafficVehicleDriverAgent::Initialize() {
    ITrafficDriverSeating* seating = ITrafficDriverSeating::Instance();
    if (!_vehicleInteractive) _vehicleInteractive = GetComponent<VehicleInteractive>();
    VehicleInteractive* seat = _vehicleInteractive.Get();
    // Leaves _isInitTraffic false when seating is impossible, so OnDisable will not try to reseat
    // this car either.
    if (!seating || !seat || !seat->IsTrafficVehicle()) return;
    seat->ForceInit(true);
    seating->OnVehicleSpawnCallback(seat);
    _isInitTraffic = true;
}

// A car without a seat or health component does not count as wrecked.
bool TrafficVehicleDriverAgent::IsWrecked() const {
    const VehicleInteractive* seat = _vehicleInteractive.Get();
    const VehicleHealth* health = seat ? seat->Health() : nullptr;
    return health && health->CurrentHP() <= 0;
}

void TrafficVehicleDriverAgent::OnBandChanged(int band) {
    if (engine::TrafficSystem* traffic = engine::TrafficSystem::Instance()) traffic->SetBand(&GetGameObject(), band);
    // Only band -1 starts the countdown; other bands stop it and refill the time. With life 30, a
    // copy that was out of range for 20 seconds and comes back has the full 30 again.
    if (band == -1) {
        onLifeTimeCount = true;
    } else {
        currentLifeTime = life;
        onLifeTimeCount = false;
    }
}

void TrafficVehicleDriverAgent::OnDoneTransferEvtCallback(engine::GameObject*) {
    // Removes this object whatever the event passes, as the argument is unused.
    if (engine::TrafficSystem* traffic = engine::TrafficSystem::Instance()) traffic->RemoveVehicle(&GetGameObject());
}

void TrafficVehicleDriverAgent::FixedUpdate() {
    LifeTimeStep(engine::Time::DeltaTime());
}

void TrafficVehicleDriverAgent::LifeTimeStep(float dt) {
    const VehicleInteractive* seat = _vehicleInteractive.Get();
    // A copy that is driven, local or still in traffic keeps its remaining time; the countdown
    // pauses and does not restart.
    if (seat && (seat->IsHavingDriver() || seat->IsLocal || seat->IsTrafficVehicle())) return;
    if (!useLifeTime_ || !onLifeTimeCount) return;
    // Also covers a copy that has not yet had a band other than -1: its time is still the initial
    // 0, so it is not put away.
    if (currentLifeTime <= 0) return;
    currentLifeTime -= dt;
    // Landing exactly on 0 expires the copy too; it would otherwise stay for good.
    if (currentLifeTime <= 0) {
        currentLifeTime = 0;
        // Inactive is the state TrafficVehicleSystem looks for when it hands out a copy again.
        GetGameObject().SetActive(false);
    }
}

void TrafficVehicleDriverAgent::OnDisable() {
    VehicleInteractive* seat = _vehicleInteractive.Get();
    if (!_isInitTraffic || !seat || !seat->IsTrafficVehicle()) return;
    const engine::Transform* sit = seat->SitPoint.Get();
    // The seat is intact only with a driver entity and exactly one child under the sit point.
    // None, or a second one, leads to clearing and reseating.
    const bool normal = seat->DriverEntity() && sit && sit->ChildCount() == 1;
    if (normal) return;
    // Back with a fresh driver next time it drives.
    seat->ClearSitPoint();
    // Has to follow the clearing, or the new driver would join what was left under the sit point.
    if (ITrafficDriverSeating* seating = ITrafficDriverSeating::Instance()) seating->OnVehicleSpawnCallback(seat);
}

// Undoes both subscriptions from InitializeTrafficComponent, so neither event keeps a handler
// bound to a destroyed object.
void TrafficVehicleDriverAgent::OnDestroy() {
    if (VehicleInteractive* seat = _vehicleInteractive.Get())
        seat->OnDoneTransferEvt.Remove(this, &TrafficVehicleDriverAgent::OnDoneTransferEvtCallback);
    if (ImplCullableObject* cullable = implCullableObject.Get())
        cullable->OnLODChangedEvt.Remove(this, &TrafficVehicleDriverAgent::OnBandChanged);
}
