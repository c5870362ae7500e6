/*
 * Lets character and input code work with vehicles through two hooks, FindSeat and TargetVehicle.
 * FindSeat wraps a seat in a SeatView, through which the character reads positions, opens doors
 * and subscribes to events. TargetVehicle points the camera, the driving controller and a control
 * profile at a vehicle, according to the controller component it carries. PresetDriver skips both
 * hooks and writes the driver into the seat itself.
 */
#include "game/vehicles/VehicleSeatLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/VehicleInput.h"
#include "game/framework/CameraManager.h"
#include "game/vehicles/CarControllerKit.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleInteractive.h"

// The character and input libraries sit below this one; what they need of a vehicle seat and of
// the driving controller is installed here when the library loads.
namespace {

// Refers to the seat by handle and does not own it. SeatEntity passes an empty handle on as null;
// the other methods need the seat to exist.
class SeatView final : public IControlSeat {
public:
    explicit SeatView(VehicleInteractive* seat) : seat_(seat) {}
    Entity* SeatEntity() const override { return seat_.Get(); }
    engine::Transform* EnterPos() const override { return seat_->EnterPos.Get(); }
    engine::Transform* SitPoint() const override { return seat_->SitPoint.Get(); }
    float InteractTime() const override { return seat_->InteractTime(); }
    bool IsBike() const override { return seat_->isBike; }
    bool IsHavingDriver() const override { return seat_->IsHavingDriver(); }
    bool IsTrafficVehicle() const override { return seat_->IsTrafficVehicle(); }
    void OpenDoor() override { seat_->OpenDoor(); }
    void CloseDoor() override { seat_->CloseDoor(); }
    void ForceDriverOut(int nextDriverId) override { seat_->ForceDriverOut(nextDriverId); }
    // Events are returned by reference, so a subscription made through a short-lived view lands on
    // the seat and outlasts the view.
    engine::Event<float>& OnStartReleaseControl() override { return seat_->OnStartReleaseControl; }
    engine::Event<>& OnForceReleaseControlEvt() override { return seat_->OnForceReleaseControlEvt; }
    engine::Event<>& OnReleaseControlEvt() override { return seat_->OnReleaseControlEvt; }
    IVehicleController* Controller() const override {
        return seat_->GetGameObject().GetComponent<IVehicleController>();
    }

private:
    engine::Ref<VehicleInteractive> seat_;
};

// Tries the controller stored on the input, then one on the same object, then adds one. A stored
// object of another type counts as missing. The result is written back, so later calls stop at the
// first step.
PlayerCarController* DrivingController(VehicleInput& input) {
    auto* controller = dynamic_cast<PlayerCarController*>(input.playerCarController.Get());
    if (!controller) controller = input.GetComponent<PlayerCarController>();
    if (!controller) {
        // A scene that placed no driving controller still lets the player drive.
        GT_LOG_INFO("VehicleInput on '" << input.GetGameObject().GetName()
                                        << "': adding a PlayerCarController");
        controller = input.GetGameObject().AddComponent<PlayerCarController>();
    }
    input.playerCarController = controller;
    return controller;
}

// The order of the tests matters: a vehicle with both a VehicleController and a kit controller is
// handled as the former.
void TargetVehicle(VehicleInput& input, Entity& entity) {
    engine::GameObject& vehicle = entity.GetGameObject();
    PlayerCarController* driving = DrivingController(input);
    CameraManager* cameras = CameraManager::Instance();
    if (VehicleController* controller = vehicle.GetComponent<VehicleController>()) {
        if (cameras) cameras->SetVehicleTarget(&vehicle.GetTransform());
        driving->SetVehicleTarget(controller);
        // Bikes on our physics controller too: their wheelie is the car controls' special action.
        input.CarProfile.SetActive(true);
        return;
    }
    VehicleInteractive* seat = vehicle.GetComponent<VehicleInteractive>();
    // Also selects the profile below, so an object carrying both kit controllers gets the
    // motorbike one.
    const bool kitBike = vehicle.GetComponent<KitBikeController>() != nullptr;
    if (kitBike || vehicle.GetComponent<KitCarController>()) {
        // The kit's vehicles drive themselves; the camera follows them and the seat is kept so
        // the exit input can leave them.
        if (cameras) cameras->SetVehicleTarget(&vehicle.GetTransform());
        if (seat) driving->SetVehicleTarget(seat);
        (kitBike ? input.MotorbikeProfile : input.CarProfile).SetActive(true);
        return;
    }
    // With neither kind of controller, camera and profiles stay as they are. The seat may be null
    // here; the pointer's type still selects the seat overload.
    driving->SetVehicleTarget(seat);
}

struct Install {
    Install() {
        // An object without a seat gives null. Otherwise each call makes a new view, owned by the
        // caller.
        CharacterControlEntity::FindSeat = [](engine::GameObject& go) -> std::unique_ptr<IControlSeat> {
            VehicleInteractive* seat = go.GetComponent<VehicleInteractive>();
            if (!seat) return nullptr;
            return std::make_unique<SeatView>(seat);
        };
        VehicleInput::TargetVehicle = &TargetVehicle;
    }
};
// Constructing this object is what assigns the hooks. Nothing refers to it by name, so the file
// has to be linked in even where PresetDriver is not used.
const Install install;

}  // namespace

// The seat's driver fields are filled before the character is switched, so whatever those two
// calls set off already finds the seat taken. Without an Entity component the fields stay as
// ForceInit left them, yet the switch still happens.
void PresetDriver(VehicleInteractive& seat, CharacterControlEntity& controlEntity) {
    seat.ForceInit(true);
    if (Entity* driver = controlEntity.GetComponent<Entity>()) {
        seat._driverEntity = driver;
        seat._driverId = driver->id;
        // The vehicle takes over the driver's local flag as it is at this moment.
        seat.IsLocal = driver->IsLocal;
    }
    controlEntity.ForceRequestSwitch(&seat);
    controlEntity.ForceVehicleControl(&seat);
}
