#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomVehicleAudio;
class IVehicleController;
class VehicleGraphicController;

// Feeds the engine note from the vehicle's controller every frame while the vehicle is in the
// near band, with the main camera as the listener position.
class VehicleAudioHandler : public engine::Component {
    GT_TYPE(VehicleAudioHandler, engine::Component)
public:
    engine::Ref<CustomVehicleAudio> vehicleAudio;
    engine::Ref<VehicleGraphicController> vehicleGraphicController;
    IVehicleController* vehicleController = nullptr;
    engine::Ref<engine::Component> cullable;
    bool enableSound = true;
    bool excludeFromCull = false;

    void OnLODChanged(int band) { enableSound = band == 0; }
    void OnHostSwitch(IVehicleController* controller);
    // True when the frame fed the sound.
    bool Tick();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Keeps the controller's component so a destroyed one reads as absent.
    engine::Ref<engine::Component> controllerOwner_;
};
