#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/RequestSwitchControl.h"

namespace engine {
class VehicleStandardInput;
}
class BikeWheelieComponent;
class IVehicleInput;
class VehicleController;
class VehicleInput;
class VehicleInteractive;

// Drives the player's vehicle from the driving source: feeds the vehicle's standard input, leaves
// the vehicle on the exit input, passes the special action to a bike's wheelie, and turns the
// seat's switch-back request into an input switch.
class PlayerCarController : public engine::Component {
    GT_TYPE(PlayerCarController, engine::Component)
public:
    // When set, the exit input is ignored (missions that keep the player driving).
    bool BlockExitCar = false;

    void SetVehicleTarget(VehicleController* controller);
    // A vehicle without the physics controller: only its seat is followed.
    void SetVehicleTarget(VehicleInteractive* seat);
    // Asks the seat to let the driver out; refused during the seat's entry.
    void ExitCar();
    void LockExitCar(bool value) { BlockExitCar = value; }
    // Holds the vehicle (steer 0, throttle 0, brake 1, handbrake 1) while set.
    void IsForceStop(bool value);
    engine::VehicleStandardInput* GetVehicleStandardInput() const { return vehicleStandardInput.Get(); }
    void Initialize();

    VehicleController* Target() const { return target_.Get(); }
    VehicleInteractive* Seat() const { return _vehicleInteractive.Get(); }
    bool IsStopped() const;
    // The driven vehicle's signed forward speed, m/s (negative reversing); 0 without a vehicle.
    float CurrentSpeed() const;
    bool IsListeningToSeat() const { return seatSubscribed_; }

    void OnSeatSwitchRequest(const RequestSwitchControl& request);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SubscribeSeat(VehicleInteractive* seat);
    void DropSeatSubscription();
    void Feed(const VehicleInput* source);

    engine::Ref<engine::VehicleStandardInput> vehicleStandardInput;
    engine::Ref<VehicleController> target_;
    engine::Ref<IVehicleInput> _input;
    engine::Ref<VehicleInteractive> _vehicleInteractive;
    engine::Ref<BikeWheelieComponent> _bikeWheelieComponent;
    // The seat whose RequestSwitchEvt carries our handler.
    engine::Ref<VehicleInteractive> subscribedSeat_;
    bool seatSubscribed_ = false;
    bool _onSetBlockControl = false;
};
