/*
 * Keeps the state of a vehicle's driving seat in public fields, with inline getters over them and
 * events that other code subscribes to. The id alone decides whether the seat is taken; the driver
 * entity is a separate handle, so code that seats someone writes both, as PresetDriver does.
 * Whether an entry or exit is running is worked out from the two timers, not stored. Characters
 * reach the seat through the SeatView adapter in VehicleSeatLink.cpp, which forwards to these
 * methods and hands out these events.
 */
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/entity/Interactive.h"
#include "game/framework/entity/RequestSwitchControl.h"

namespace engine {
// Declarations are enough here because the members only hold handles or pointers to these types;
// code that follows one needs the full header.
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine
class InteractiveDriver;
class KitBikeController;
class KitCarController;
class VehicleHealth;

// The driver's seat of a car, motorbike or tank, and the entity that names the vehicle. Decides
// who drives, runs the entry and exit timers, throws drivers out and kills them with the wreck.
class VehicleInteractive : public Interactive {
    GT_TYPE(VehicleInteractive, Interactive)
public:
    static constexpr float kHijackExtraTime = 1.0f;

    float interactTime = 0;
    engine::Ref<engine::Rigidbody> carRigidbody;
    engine::Event<> OnReleaseControlEvt;
    engine::Event<float> OnStartReleaseControl;
    engine::Event<> OnForceReleaseControlEvt;
    engine::Ref<engine::Transform> EnterPos;
    engine::Ref<engine::Transform> SitPoint;
    // -1: no driver.
    int _driverId = -1;
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;
    std::vector<engine::Ref<engine::Transform>> _crouchPoints;
    // Keyed by the point's handle, so a point maps to at most one object.
    std::unordered_map<engine::Ref<engine::Transform>, engine::Ref<engine::GameObject>> _usedCrouchPointDict;
    float _currentInteractTime = 0;
    float _currentReleaseControlTime = 0;
    bool _onReleaseControl = false;
    // Set apart from _driverId: IsHavingDriver looks at the id alone, so DriverEntity() can be
    // null while the seat still counts as taken.
    engine::Ref<Entity> _driverEntity;
    engine::Ref<InteractiveDriver> _interactiveDriver;
    engine::Event<engine::GameObject*> OnSetDriverEntityEvt;
    OnSwitchControlRequest RequestSwitchEvt;
    engine::Event<> OnOpenDoorEvt;
    engine::Event<> OnCloseDoorEvt;
    bool _isOpen = false;
    // Characters see this flag through SeatView. TargetVehicle does not read it: it picks the
    // motorbike controls by looking for a KitBikeController component.
    bool isBike = false;
    engine::Ref<engine::Collider> _collider;
    std::vector<std::string> assignAvatars;
    engine::Ref<KitCarController> _carController;
    engine::Ref<KitBikeController> bikeController;
    engine::Ref<VehicleHealth> vehicleHealth;
    bool isTrafficVehicle = false;
    bool debugMode = false;
    std::string trafficID;
    engine::Event<engine::GameObject*> OnDoneTransferEvt;
    // Content field "TargetAvatar"; read and written through TargetAvatar().
    std::string targetAvatar_;

    engine::GameObject* DummySitPos() const { return dummySitPos_.Get(); }
    void SetDummySitPos(engine::GameObject* value) { dummySitPos_ = value; }
    const std::string& TargetAvatar() const { return targetAvatar_; }
    void SetTargetAvatar(std::string value) { targetAvatar_ = std::move(value); }

    float ContactVelocity() const;
    // Gives the fixed figure, not the running _currentInteractTime that IsInTransition tests.
    float InteractTime() const override { return interactTime; }
    bool IsInteractable() const override;
    // Either timer above 0 is enough: 0.4 and 0 give true, 0 and 0 give false. A timer that has
    // run below 0 also counts as finished.
    bool IsInTransition() const { return _currentInteractTime > 0 || _currentReleaseControlTime > 0; }
    int DriverId() const { return _driverId; }
    // Id 0 is a valid driver; -1 is the one value that means free.
    bool IsHavingDriver() const { return _driverId != -1; }
    Entity* DriverEntity() const { return _driverEntity.Get(); }
    VehicleHealth* Health() const { return vehicleHealth.Get(); }
    bool IsTrafficVehicle() const { return isTrafficVehicle; }
    const std::string& TrafficID() const { return trafficID; }
    // Empty with fewer than two entries, else any entry.
    std::string AssignAvatar() const;

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity* targetEntity) override;
    void OnSpawned(int newId) override { id = newId; }
    void OnInteract(Interactor* interactor) override;

    // Safe to repeat: each handler stays bound once.
    void ForceInit(bool requestID);
    void SetReleaseDriverState();
    // Null frees the seat's id only.
    void SetDriver(InteractiveDriver* driver);
    void ForceDriverOut(int nextDriverId);
    // Accepted only once the entry timer is exactly 0; OnSuccess may be empty.
    void ReleaseControl(const std::function<void(bool)>& OnSuccess);
    void ForceReleaseControl();
    void OnCrashCallback();
    void OnDeath();
    void KillDriver();
    void OpenDoor();
    void CloseDoor();
    // Transforms come back through the caller's vector as plain pointers that own nothing, so a
    // caller that keeps them longer should hold them as handles.
    void GetSpawnPoints(std::vector<engine::Transform*>& spawnPoints) const;
    void GetAvailableCrouchPoints(std::vector<engine::Transform*>& crouchPointList) const;
    void ClearSitPoint();
    void TransferDriverDummy(VehicleInteractive* vehicleInteractive);
    void OnSetTrafficID(const std::string& value) { trafficID = value; }
    engine::Routine OurTraffic(float time);
    void ProcessUpdate(float delta);

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Release();

    engine::Ref<engine::GameObject> dummySitPos_;
    // Storage behind OnRemoveRequestEvt(), which returns it by reference so that subscribers bind
    // to this very event.
    engine::Event<int> onRemoveRequestEvt_;
};
