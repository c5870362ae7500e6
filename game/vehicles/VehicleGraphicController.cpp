/*
 * Shows the visible side of a vehicle: the driver's door, the detail level and the wheel targets.
 * Seat events start a door swing that Update advances, and band events choose which detail profile
 * is active. The graphic can also move to another host, in which case its seat subscriptions,
 * parent, wheel targets and health link are handed over together. The local player's vehicle shows
 * LOD0 whatever the band.
 */
#include "game/vehicles/VehicleGraphicController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/framework/entity/IVehicleController.h"
#include "game/vehicles/VehicleCullBand.h"
#include "game/vehicles/VehicleGraphicInterpolator.h"
#include "game/vehicles/VehicleHealthGraphic.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/vehicles/VehicleLookup.h"

GT_DEFINE_TYPE(VehicleGraphicController, "VehicleGraphicController") {
    t.Field("_targetTime", &VehicleGraphicController::_targetTime)
        .Field("_driverDoor", &VehicleGraphicController::_driverDoor)
        .Field("_openEulerAngle", &VehicleGraphicController::_openEulerAngle)
        .Field("_closeEulerAngle", &VehicleGraphicController::_closeEulerAngle)
        .Field("profiles", &VehicleGraphicController::profiles)
        .Field("isTrafficVehicle", &VehicleGraphicController::isTrafficVehicle)
        .Field("wheelFRs", &VehicleGraphicController::wheelFRs)
        .Field("wheelFLs", &VehicleGraphicController::wheelFLs)
        .Field("wheelBLs", &VehicleGraphicController::wheelBLs)
        .Field("wheelBRs", &VehicleGraphicController::wheelBRs)
        .Field("trafficLODrenderers", &VehicleGraphicController::trafficLODrenderers);
}

void VehicleGraphicController::Start() {
    BindSeat(vehicle_lookup::InParents<VehicleInteractive>(*this));
    if (engine::Event<int>* band = FindLODChangedEvent(GetGameObject())) {
        cullableObject = FindCullableComponent(GetGameObject());
        band->Add(this, &VehicleGraphicController::OnLODChanged);
    }
    vehicleHealthGraphic = GetComponent<VehicleHealthGraphic>();
    LODDictionary.clear();
    // The map holds raw pointers into profiles, so that vector must not grow, shrink or be
    // reassigned after this. If two profiles have the same type, the last one wins.
    for (LODProfile& p : profiles) LODDictionary[p.LODType()] = &p;
    graphicInterpolator = vehicle_lookup::InParents<VehicleGraphicInterpolator>(*this);
    // Needs graphicInterpolator, so it has to follow the lookup above.
    GiveWheelTargets();
    if (VehicleHealthGraphic* hg = vehicleHealthGraphic.Get())
        hg->OnResetGraphicEvt.Add(this, &VehicleGraphicController::ForceResetCulling);
    isInited = true;
}

void VehicleGraphicController::OnDestroy() {
    if (VehicleHealthGraphic* hg = vehicleHealthGraphic.Get())
        hg->OnResetGraphicEvt.Remove(this, &VehicleGraphicController::ForceResetCulling);
}

// A null seat is stored too; the door then has no interaction time and does not swing.
void VehicleGraphicController::BindSeat(VehicleInteractive* seat) {
    _vehicleInteractive = seat;
    if (!seat) return;
    seat->OnOpenDoorEvt.Add(this, &VehicleGraphicController::Entrance);
    seat->OnCloseDoorEvt.Add(this, &VehicleGraphicController::Exit);
}

// Must name the same handlers as BindSeat, or the old seat would go on moving this door.
void VehicleGraphicController::UnbindSeat(VehicleInteractive* seat) {
    if (!seat) return;
    seat->OnOpenDoorEvt.Remove(this, &VehicleGraphicController::Entrance);
    seat->OnCloseDoorEvt.Remove(this, &VehicleGraphicController::Exit);
}

// Hands each wheel list to the interpolator's matching wheel. Without an interpolator nothing
// happens, and HostGraphicTransfer calls this again once it has a new one.
void VehicleGraphicController::GiveWheelTargets() {
    VehicleGraphicInterpolator* gi = graphicInterpolator.Get();
    if (!gi) return;
    if (auto* w = gi->WheelBL()) w->SetTarget(wheelBLs);
    if (auto* w = gi->WheelBR()) w->SetTarget(wheelBRs);
    if (auto* w = gi->WheelFL()) w->SetTarget(wheelFLs);
    if (auto* w = gi->WheelFR()) w->SetTarget(wheelFRs);
}

// Only arms the swing; UpdateProcess does the turning. Resetting _currentDelta lets a swing that
// interrupts another start gently from wherever the door now stands.
void VehicleGraphicController::Entrance() {
    VehicleInteractive* seat = _vehicleInteractive.Get();
    _currentUpdateTime = seat ? seat->InteractTime() : 0;
    _targetEulerAngle = _openEulerAngle;
    _currentDelta = 0;
}

void VehicleGraphicController::Exit() {
    VehicleInteractive* seat = _vehicleInteractive.Get();
    _currentUpdateTime = seat ? seat->InteractTime() : 0;
    _targetEulerAngle = _closeEulerAngle;
    _currentDelta = 0;
}

void VehicleGraphicController::Update() {
    UpdateProcess(engine::Time::DeltaTime());
}

void VehicleGraphicController::UpdateProcess(float delta) {
    // Zero marks an idle door, so its rotation is left alone between swings.
    if (_currentUpdateTime <= 0) {
        _currentUpdateTime = 0;
        return;
    }
    _currentUpdateTime -= delta;
    // A _targetTime of zero or less adds 1 at once, so the door snaps to its goal in a single
    // update.
    _currentDelta += _targetTime > 0 ? delta / _targetTime : 1;
    if (engine::Transform* door = _driverDoor.Get()) {
        const glm::quat goal = engine::math::FromEulerDegrees(_targetEulerAngle);
        // Blends from the door's present rotation, not from where the swing began, so the fraction
        // compounds. With _targetTime 1 and steps of 0.1, the angle left is 0.9 of the start, then
        // 0.9 * 0.8 = 0.72, then 0.72 * 0.7 = 0.504. The goal is met when the sum reaches 1,
        // provided the seat's interaction time lasts that long.
        door->SetLocalRotation(
            engine::math::Lerp(door->GetLocalRotation(), goal, std::clamp(_currentDelta, 0.0f, 1.0f)));
    }
}

void VehicleGraphicController::ShowLOD0() {
    auto it = LODDictionary.find(CustomLODGroup::LOD0);
    if (it != LODDictionary.end()) it->second->SetActive(true);
}

// Turns everything off first and then enables what the band calls for, so two detail levels do not
// show together. Without profiles it leaves the traffic renderers alone as well.
void VehicleGraphicController::OnLODChanged(int band) {
    if (profiles.empty()) return;
    for (auto& r : trafficLODrenderers)
        if (r) r->SetEnabled(false);
    for (LODProfile& p : profiles) p.SetActive(false);
    VehicleInteractive* seat = _vehicleInteractive.Get();
    engine::Transform* sit = seat ? seat->SitPoint.Get() : nullptr;
    // The local player's own vehicle ignores the band, so it cannot be culled or simplified while
    // in use.
    if (seat && seat->IsLocal) {
        if (sit) sit->GetGameObject().SetActive(true);
        ShowLOD0();
        return;
    }
    // Bands are limited to -1 through 3, so a band of 5 uses the profile for 3.
    currentLOD_ = static_cast<CustomLODGroup>(std::clamp(band, -1, 3));
    if (sit) sit->GetGameObject().SetActive(band == 0);
    // When culled, all renderers and profiles stay off as set above.
    if (band < 0) return;
    // A near traffic vehicle shows its own renderer list in place of the LOD0 profile.
    if (band == 0 && seat && seat->IsTrafficVehicle()) {
        for (auto& r : trafficLODrenderers)
            if (r) r->SetEnabled(true);
        return;
    }
    auto it = LODDictionary.find(currentLOD_);
    // A band without a profile shows nothing.
    if (it != LODDictionary.end()) it->second->SetActive(true);
}

// Moves this graphic to another vehicle's seat, health and interpolator; each may be null. Without
// a graphic root it stays under its present parent.
void VehicleGraphicController::HostGraphicTransfer(VehicleHealth* vehicleHealth,
                                                   VehicleInteractive* vehicleInteractive,
                                                   VehicleGraphicInterpolator* interpolator) {
    IVehicleController* controller =
        vehicleInteractive ? vehicle_lookup::ControllerOn(vehicleInteractive->GetGameObject()) : nullptr;
    // Must run before BindSeat replaces _vehicleInteractive, since the old seat could not be found
    // afterwards. It also prevents a double subscription when the same seat is passed again.
    UnbindSeat(_vehicleInteractive.Get());
    BindSeat(vehicleInteractive);
    graphicInterpolator = interpolator;
    if (interpolator && interpolator->GraphicRoot()) {
        GetTransform().SetParent(interpolator->GraphicRoot(), false);
        // Zero offset and identity rotation (glm takes w first) put the graphic exactly on the new
        // root.
        GetTransform().SetLocalPosition(glm::vec3(0));
        GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    GiveWheelTargets();
    if (VehicleHealthGraphic* hg = vehicleHealthGraphic.Get()) hg->HostTransform(vehicleHealth);
    if (vehicleInteractive && vehicleInteractive->IsLocal) {
        ShowLOD0();
        if (engine::Transform* sit = vehicleInteractive->SitPoint.Get()) sit->GetGameObject().SetActive(true);
        return;
    }
    // Treats the new host as near until its next band event.
    OnLODChanged(0);
    // Raised last, when seat, parent and wheels already belong to the new host. The controller is
    // null if no seat was given, and VehicleAudioHandler then stops feeding its sound.
    OnHostSwitchEvt.Raise(controller);
}
