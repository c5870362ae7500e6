/*
 * Runs the driver's seat of a vehicle: who drives, how long entering and leaving take, and what
 * becomes of the driver when the vehicle is wrecked. OnInteract and SetDriver fill the driver
 * fields and start the entry timer. ReleaseControl starts a timed exit that ProcessUpdate
 * completes, while Release, used for crashes and forced exits, raises the release event at once.
 * SetReleaseDriverState listens to that event and clears the fields, so anything that needs the
 * driver must read it earlier. TransferID hands driver, avatar and sitting dummy to another seat.
 */
#include "game/vehicles/VehicleInteractive.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/RagdollActivator.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/Interactor.h"
#include "game/vehicles/CarControllerKit.h"
#include "game/vehicles/InteractiveDriver.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleHealth.h"

GT_DEFINE_TYPE(VehicleInteractive, "VehicleInteractive") {
    t.Field("interactTime", &VehicleInteractive::interactTime)
        .Field("EnterPos", &VehicleInteractive::EnterPos)
        .Field("SitPoint", &VehicleInteractive::SitPoint)
        .Field("_driverId", &VehicleInteractive::_driverId)
        .Field("_spawnPoints", &VehicleInteractive::_spawnPoints)
        .Field("_crouchPoints", &VehicleInteractive::_crouchPoints)
        .Field("_driverEntity", &VehicleInteractive::_driverEntity)
        .Field("_interactiveDriver", &VehicleInteractive::_interactiveDriver)
        .Field("isBike", &VehicleInteractive::isBike)
        .Field("_collider", &VehicleInteractive::_collider)
        .Field("assignAvatars", &VehicleInteractive::assignAvatars)
        .Field("TargetAvatar", &VehicleInteractive::targetAvatar_)
        .Field("isTrafficVehicle", &VehicleInteractive::isTrafficVehicle)
        .Field("debugMode", &VehicleInteractive::debugMode)
        .Field("trafficID", &VehicleInteractive::trafficID);
}

namespace {
// NPC interactors belong to the NPC subsystem; they are known by their registered type.
bool IsNpcInteractor(const Interactor& interactor) {
    // The lookup gives null when the type is not registered; every interactor then counts as not
    // being an NPC.
    const engine::TypeInfo* npc = engine::TypeRegistry::Find("NPCInteractor");
    return npc && interactor.GetType().IsA(*npc);
}

// Gives null both without a registry and for an unknown id, so callers need only one check.
engine::GameObject* FindObject(int entityId) {
    EntityManager* registry = EntityManager::Instance();
    engine::GameObject* target = nullptr;
    if (!registry || !registry->TryGetObjectById(entityId, target)) return nullptr;
    return target;
}
}  // namespace

void VehicleInteractive::Awake() {
    vehicleHealth = GetComponent<VehicleHealth>();
    // Without debugMode, ForceInit must be called from elsewhere before the body, the controllers
    // and the release handler are in place.
    if (debugMode) ForceInit(true);
    if (VehicleHealth* health = vehicleHealth.Get()) {
        health->OnDeathEvt().Remove(this, &VehicleInteractive::OnDeath);
        health->OnDeathEvt().Add(this, &VehicleInteractive::OnDeath);
    } else {
        GT_LOG_ERROR(GetGameObject().GetName()
                     << ": VehicleInteractive without a VehicleHealth; it cannot be entered");
    }
}

void VehicleInteractive::OnDisable() {
    // A traffic car reports itself when switched off, whatever the cause, so listeners must expect
    // an object that is going inactive.
    if (isTrafficVehicle) OnDoneTransferEvt.Raise(&GetGameObject());
}

void VehicleInteractive::Update() {
    ProcessUpdate(engine::Time::DeltaTime());
}

// Can be called repeatedly: each handler is removed before it is added. With requestID false the
// seat keeps the id it has and only looks up its components again.
void VehicleInteractive::ForceInit(bool requestID) {
    if (requestID) {
        if (EntityManager* registry = EntityManager::Instance()) {
            int newId = 0;
            if (registry->RequestID(&GetGameObject(), newId)) OnSpawned(newId);
        } else {
            GT_LOG_ERROR(GetGameObject().GetName() << ": no EntityManager to give the seat an id");
        }
    }
    carRigidbody = GetComponent<engine::Rigidbody>();
    OnReleaseControlEvt.Remove(this, &VehicleInteractive::SetReleaseDriverState);
    OnReleaseControlEvt.Add(this, &VehicleInteractive::SetReleaseDriverState);
    // The controller found below may differ from the one of an earlier call, so the old one is let
    // go first.
    if (KitBikeController* bike = bikeController.Get())
        bike->OnCrashEvt.Remove(this, &VehicleInteractive::OnCrashCallback);
    bikeController = GetComponent<KitBikeController>();
    _carController = GetComponent<KitCarController>();
    if (KitBikeController* bike = bikeController.Get()) {
        bike->OnCrashEvt.Remove(this, &VehicleInteractive::OnCrashCallback);
        bike->OnCrashEvt.Add(this, &VehicleInteractive::OnCrashCallback);
    }
    _collider = GetGameObject().GetComponentInChildren<engine::Collider>();
}

// Runs as a listener of OnReleaseControlEvt and may run twice for one exit, which does no harm
// because it only sets the fields to empty.
void VehicleInteractive::SetReleaseDriverState() {
    _driverId = -1;
    _driverEntity.Reset();
    _interactiveDriver.Reset();
    IsLocal = false;
}

float VehicleInteractive::ContactVelocity() const {
    const engine::Rigidbody* rb = carRigidbody.Get();
    return rb ? glm::length(rb->GetVelocity()) : 0.0f;
}

// An occupied vehicle still counts as interactable, which leaves room for a hijack. One whose exit
// is still counting down does not.
bool VehicleInteractive::IsInteractable() const {
    const VehicleHealth* health = vehicleHealth.Get();
    return !_onReleaseControl && health && health->CurrentHP() > 0;
}

std::string VehicleInteractive::AssignAvatar() const {
    // One entry is not enough for a choice: the result is then an empty string, not that entry.
    if (assignAvatars.size() < 2) return {};
    return assignAvatars[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(assignAvatars.size())))];
}

void VehicleInteractive::OnInteract(Interactor* interactor) {
    if (!interactor || IsNpcInteractor(*interactor)) return;
    if (const VehicleHealth* health = vehicleHealth.Get(); health && health->CurrentHP() <= 0) return;
    // A traffic car is swapped for its drivable copy by the copy pool; without one the entry
    // runs on this seat.
    const int driverId = interactor->Id();
    engine::GameObject* driver = FindObject(driverId);
    if (!driver) return;
    _driverEntity = driver->GetComponent<Entity>();
    // A hijack takes kHijackExtraTime longer. The driver check comes before the new id is stored.
    _currentInteractTime = InteractTime() + (IsHavingDriver() ? kHijackExtraTime : 0.0f);
    _driverId = driverId;
    IsLocal = _driverEntity ? _driverEntity->IsLocal : false;
    OnSetDriverEntityEvt.Raise(driver);
    if (KitCarController* car = _carController.Get()) car->ControlBlocked = false;
}

void VehicleInteractive::SetDriver(InteractiveDriver* driver) {
    // Id -1 must stay unknown to the registry: a null driver is turned back by the lookup below,
    // before driver is used.
    _driverId = driver ? driver->DriverID() : -1;
    engine::GameObject* driverObject = FindObject(_driverId);
    if (!driverObject) return;
    _driverEntity = driverObject->GetComponent<Entity>();
    _currentInteractTime = InteractTime();
    OnSetDriverEntityEvt.Raise(driverObject);
    if (KitCarController* car = _carController.Get()) car->ControlBlocked = false;
    _interactiveDriver = driver;
    // Called last, so the driver finds the seat's fields already filled in.
    driver->OnSetDriverToVehicle(this);
}

void VehicleInteractive::ForceDriverOut(int nextDriverId) {
    InteractiveDriver* driver = _interactiveDriver.Get();
    engine::Transform* enter = EnterPos.Get();
    engine::Transform* sit = SitPoint.Get();
    if (!driver) return;
    // The vector runs from the seat to the entry point and keeps its length: a seat at (0,0,0) and
    // an entry at (-2,0,0) give (-2,0,0). If either point is missing, it is zero.
    const glm::vec3 direction = enter && sit ? enter->GetPosition() - sit->GetPosition() : glm::vec3(0);
    driver->OnReleaseDriver(direction, nextDriverId);
}

void VehicleInteractive::ReleaseControl(const std::function<void(bool)>& OnSuccess) {
    // Leaving is refused while entry is still running. The exact comparison works because
    // ProcessUpdate sets an expired timer to exactly 0.
    if (_currentInteractTime != 0) {
        if (OnSuccess) OnSuccess(false);
        return;
    }
    OnStartReleaseControl.Raise(interactTime);
    _currentReleaseControlTime = interactTime;
    RequestSwitchEvt.Raise(RequestSwitchControl{DetectionType::CHARACTER, _driverEntity});
    // From here the seat refuses entry, but the driver fields stay filled until ProcessUpdate
    // raises OnReleaseControlEvt at the end of the countdown.
    _onReleaseControl = true;
    if (VehicleController* controller = GetComponent<VehicleController>()) controller->ResetInput();
    if (OnSuccess) OnSuccess(true);
}

// Unlike ReleaseControl, this does not wait for a running entry and cannot be refused.
void VehicleInteractive::Release() {
    // The driver handle is read before the release handler below clears it.
    const engine::Ref<Entity> driver = _driverEntity;
    RequestSwitchEvt.Raise(RequestSwitchControl{DetectionType::CHARACTER, driver});
    OnForceReleaseControlEvt.Raise();
    OnReleaseControlEvt.Raise();
    // The seat stays closed for interactTime. ProcessUpdate then raises OnReleaseControlEvt a
    // second time, so its listeners must cope with a repeat.
    _onReleaseControl = true;
    IsLocal = false;
    _currentReleaseControlTime = interactTime;
}

void VehicleInteractive::ForceReleaseControl() {
    Release();
}

void VehicleInteractive::OnCrashCallback() {
    Release();
}

void VehicleInteractive::OnDeath() {
    // Must come first: it needs _driverId, and it takes the body out from under the seat point
    // before that is switched off.
    KillDriver();
    if (engine::Transform* sit = SitPoint.Get())
        if (&sit->GetGameObject() != &GetGameObject()) sit->GetGameObject().SetActive(false);
    _driverId = -1;
    _driverEntity.Reset();
    _interactiveDriver.Reset();
    onRemoveRequestEvt_.Raise(id);
}

void VehicleInteractive::KillDriver() {
    engine::GameObject* driver = FindObject(_driverId);
    if (!driver) return;
    EntityHealth* health = driver->GetComponent<EntityHealth>();
    if (!health) {
        // A driver without its own EntityHealth may still have one that its Character refers to.
        if (auto* character = driver->GetComponent<Character>()) health = character->CharacterHealth();
    }
    // A dead driver (already thrown out and killed) stays where it lies, switched off or not.
    if (!health || !health->IsAlive()) return;
    if (engine::Transform* sit = SitPoint.Get()) {
        // The seat point is switched off with the wreck, and the wreck itself later: the body
        // must lie in the world, not under either.
        engine::Transform& body = driver->GetTransform();
        // The body is detached only if it hangs under this vehicle; a driver parented elsewhere
        // keeps its parent.
        if (body.IsChildOf(&GetTransform())) body.SetParent(nullptr, true);
        driver->GetTransform().SetPosition(sit->GetPosition());
        driver->GetTransform().SetRotation(engine::math::LookRotation(sit->Forward()));
    }
    // The driver may be switched off while seated, so it is switched on before the kill for the
    // body to be seen.
    driver->SetActive(true);
    RagdollActivator* ragdoll = health->activator.Get();
    if (!ragdoll) ragdoll = driver->GetComponent<RagdollActivator>();
    // Set before the kill, so that whatever the death sets off already finds the avatar.
    if (ragdoll) ragdoll->RagdollID = targetAvatar_;
    health->KillInstantly();
}

void VehicleInteractive::OpenDoor() {
    if (_isOpen) return;
    // _isOpen changes only after the event, so a listener that called OpenDoor from here would
    // raise it again without end.
    OnOpenDoorEvt.Raise();
    _isOpen = true;
}

void VehicleInteractive::CloseDoor() {
    if (!_isOpen) return;
    OnCloseDoorEvt.Raise();
    _isOpen = false;
}

// Adds to the caller's list without clearing it. An unset point goes in as null, so callers must
// check each entry.
void VehicleInteractive::GetSpawnPoints(std::vector<engine::Transform*>& spawnPoints) const {
    for (const auto& p : _spawnPoints) spawnPoints.push_back(p.Get());
}

void VehicleInteractive::GetAvailableCrouchPoints(std::vector<engine::Transform*>& crouchPointList) const {
    for (const auto& p : _crouchPoints)
        if (!_usedCrouchPointDict.contains(p)) crouchPointList.push_back(p.Get());
}

void VehicleInteractive::ClearSitPoint() {
    engine::Transform* sit = SitPoint.Get();
    if (!sit) return;
    // Loops over a copy, because destroying a child can change the list of children during the
    // loop.
    for (engine::Transform* child : std::vector<engine::Transform*>(sit->Children()))
        engine::World::Destroy(&child->GetGameObject());
}

// The target must be a different seat, since this one's driver references are cleared after the
// handover. On false, neither seat has been changed.
bool VehicleInteractive::TransferID(Entity* targetEntity) {
    if (!targetEntity) return false;
    auto* target = dynamic_cast<VehicleInteractive*>(targetEntity);
    if (!target) {
        GT_LOG_ERROR(GetGameObject().GetName()
                     << ": TransferID to " << targetEntity->GetName() << ", which is not a vehicle seat");
        return false;
    }
    target->_driverEntity = _driverEntity;
    target->_driverId = _driverId;
    // SetDriver takes the id from the driver again, restarts the target's entry timer and tells
    // its listeners about the new driver.
    target->SetDriver(_interactiveDriver.Get());
    target->targetAvatar_ = targetAvatar_;
    _driverEntity.Reset();
    _interactiveDriver.Reset();
    TransferDriverDummy(target);
    target->GetTransform().SetPositionAndRotation(GetTransform().GetPosition(), GetTransform().GetRotation());
    return true;
}

void VehicleInteractive::TransferDriverDummy(VehicleInteractive* vehicleInteractive) {
    if (!vehicleInteractive) return;
    vehicleInteractive->dummySitPos_ = dummySitPos_;
    engine::GameObject* dummy = dummySitPos_.Get();
    engine::Transform* sit = vehicleInteractive->SitPoint.Get();
    if (!dummy || !sit) return;
    engine::Transform& t = dummy->GetTransform();
    // The local pose is read before the parent changes and written back after, so the dummy sits
    // at the same offset in the new seat as in the old one.
    const glm::vec3 localPosition = t.GetLocalPosition();
    const glm::quat localRotation = t.GetLocalRotation();
    t.SetParent(sit, false);
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
}

// Reports the car after the wait whether or not it is still in use. A traffic car also raises this
// event from OnDisable, so listeners may get it twice.
engine::Routine VehicleInteractive::OurTraffic(float time) {
    co_await engine::WaitForSeconds(time);
    OnDoneTransferEvt.Raise(&GetGameObject());
}

// Counts down entry and exit separately. With interactTime 1 and a delta of 0.4, the exit timer
// goes 0.6, 0.2, -0.2, and the third update raises the release event. An interactTime of 0 ends
// the exit on the next update.
void VehicleInteractive::ProcessUpdate(float delta) {
    if (_currentInteractTime > 0) _currentInteractTime -= delta;
    if (_currentInteractTime < 0) _currentInteractTime = 0;
    if (!_onReleaseControl) return;
    if (_currentReleaseControlTime > 0) _currentReleaseControlTime -= delta;
    if (_currentReleaseControlTime <= 0) {
        OnReleaseControlEvt.Raise();
        // Cleared after the event, so IsInteractable() is still false while the listeners run.
        _onReleaseControl = false;
        _currentReleaseControlTime = 0;
    }
}
