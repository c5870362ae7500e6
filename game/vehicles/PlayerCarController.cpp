#include "game/vehicles/PlayerCarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/VehicleStandardInput.h"
#include "game/characters/InputManager.h"
#include "game/characters/VehicleInput.h"
#include "game/vehicles/BikeWheelieComponent.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(PlayerCarController, "PlayerCarController") {
    t.Field("BlockExitCar", &PlayerCarController::BlockExitCar);
}

void PlayerCarController::Start() {
    Initialize();
}

void PlayerCarController::Initialize() {
    _input = GetComponent<IVehicleInput>();
    BlockExitCar = false;
}

void PlayerCarController::OnDestroy() {
    DropSeatSubscription();
}

void PlayerCarController::SubscribeSeat(VehicleInteractive* seat) {
    if (seat == subscribedSeat_.Get() && seatSubscribed_) return;
    DropSeatSubscription();
    if (!seat) return;
    seat->RequestSwitchEvt.AddOnce(this, &PlayerCarController::OnSeatSwitchRequest);
    subscribedSeat_ = seat;
    seatSubscribed_ = true;
}

void PlayerCarController::DropSeatSubscription() {
    if (VehicleInteractive* seat = subscribedSeat_.Get())
        seat->RequestSwitchEvt.Remove(this, &PlayerCarController::OnSeatSwitchRequest);
    subscribedSeat_.Reset();
    seatSubscribed_ = false;
}

void PlayerCarController::SetVehicleTarget(VehicleController* controller) {
    if (!controller) return;
    engine::GameObject& vehicle = controller->GetGameObject();
    engine::VehicleStandardInput* in = vehicle.GetComponent<engine::VehicleStandardInput>();
    if (!in) {
        GT_LOG_INFO(vehicle.GetName() << ": no standard input on the vehicle; adding one");
        in = vehicle.AddComponent<engine::VehicleStandardInput>();
    }
    // The vehicle left before keeps its last (holding) inputs, but no longer listens to ours.
    if (engine::VehicleStandardInput* old = vehicleStandardInput.Get(); old && old != in)
        old->SetEnabled(false);
    vehicleStandardInput = in;
    target_ = controller;
    in->SetEnabled(true);
    in->stop = false;
    // The player's vehicle simulates wherever it is; the culling glue may still switch it.
    controller->ActiveVehicle(true);
    _vehicleInteractive = vehicle.GetComponent<VehicleInteractive>();
    SubscribeSeat(_vehicleInteractive.Get());
    _bikeWheelieComponent = vehicle.GetComponent<BikeWheelieComponent>();
}

void PlayerCarController::SetVehicleTarget(VehicleInteractive* seat) {
    // A vehicle without our physics controller: the one driven before must stop listening to
    // us, and speed, target and wheelie must not keep reporting it.
    if (engine::VehicleStandardInput* old = vehicleStandardInput.Get()) old->SetEnabled(false);
    vehicleStandardInput.Reset();
    target_.Reset();
    _bikeWheelieComponent = seat ? seat->GetComponent<BikeWheelieComponent>() : nullptr;
    _vehicleInteractive = seat;
    // Without a subscription the exit would never switch the input back on foot.
    SubscribeSeat(seat);
}

void PlayerCarController::IsForceStop(bool value) {
    if (engine::VehicleStandardInput* in = vehicleStandardInput.Get()) in->stop = value;
}

bool PlayerCarController::IsStopped() const {
    const engine::VehicleStandardInput* in = vehicleStandardInput.Get();
    return in && in->stop;
}

float PlayerCarController::CurrentSpeed() const {
    const VehicleController* controller = target_.Get();
    return controller ? controller->CurrentSpeed() : 0.0f;
}

void PlayerCarController::ExitCar() {
    VehicleInteractive* seat = _vehicleInteractive.Get();
    if (!seat) return;
    seat->ReleaseControl([this](bool ok) {
        if (!ok) return;
        IsForceStop(true);
        DropSeatSubscription();
    });
}

void PlayerCarController::OnSeatSwitchRequest(const RequestSwitchControl& request) {
    if (request.DetectionType != DetectionType::CHARACTER) return;
    // Every release of the seat, normal or forced, ends our interest in it: a later driver of
    // the same seat (a traffic or police NPC) must never become the player's character.
    DropSeatSubscription();
    IsForceStop(true);
    if (InputManager* manager = InputManager::Instance())
        manager->SwitchInput(EntityInput::CHARACTER, request.TargetSwitch.Get());
}

void PlayerCarController::Feed(const VehicleInput* source) {
    engine::VehicleStandardInput* in = vehicleStandardInput.Get();
    if (!in) return;
    const VehicleInteractive* seat = _vehicleInteractive.Get();
    // No driving while the driver is still getting in.
    if (!source || (seat && seat->IsInTransition())) {
        in->steerInput = in->throttleInput = in->brakeInput = in->handbrakeInput = 0;
        return;
    }
    in->steerInput = source->Steering();
    in->throttleInput = source->DriveThrottle();
    in->brakeInput = 0;
    in->handbrakeInput = source->Handbrake();
}

void PlayerCarController::Update() {
    InputManager* manager = InputManager::Instance();
    IInput* current = manager ? manager->CurrentInput() : nullptr;
    auto* source = dynamic_cast<IVehicleInput*>(current);
    if (!source) return;
    Feed(dynamic_cast<VehicleInput*>(source));
    VehicleInteractive* seat = _vehicleInteractive.Get();
    if (seat && seat->IsInTransition()) {
        if (!_onSetBlockControl) {
            _onSetBlockControl = true;
            return;
        }
    } else {
        _onSetBlockControl = false;
    }
    _input = source;
    if (source->Exit() && !BlockExitCar) ExitCar();
    if (BikeWheelieComponent* wheelie = _bikeWheelieComponent.Get())
        wheelie->SetIsWheelie(source->SpecialAction());
}
