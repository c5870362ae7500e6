/*
 * Drives a vehicle's sound component from its controller's acceleration, speed and top speed.
 * Start finds the collaborators and subscribes to the graphic's host switches and, where there is
 * a cullable object, to its distance bands. Those events then change the controller and the sound
 * switch that Tick reads on each update. Without a sound component, a graphic, a live controller
 * or a camera, a tick does nothing.
 */
#include "game/vehicles/VehicleAudioHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/IVehicleController.h"
#include "game/vehicles/CustomVehicleAudio.h"
#include "game/vehicles/VehicleCullBand.h"
#include "game/vehicles/VehicleGraphicController.h"
#include "game/vehicles/VehicleLookup.h"

GT_DEFINE_TYPE(VehicleAudioHandler, "VehicleAudioHandler") {
    t.Field("enableSound", &VehicleAudioHandler::enableSound)
        .Field("excludeFromCull", &VehicleAudioHandler::excludeFromCull);
}

void VehicleAudioHandler::Start() {
    vehicleAudio = GetComponent<CustomVehicleAudio>();
    vehicleGraphicController = GetComponent<VehicleGraphicController>();
    engine::Component* owner = nullptr;
    vehicleController = vehicle_lookup::ControllerFrom(&GetTransform(), &owner);
    controllerOwner_ = owner;
    if (VehicleGraphicController* g = vehicleGraphicController.Get())
        g->OnHostSwitchEvt.Add(this, &VehicleAudioHandler::OnHostSwitch);
    else
        GT_LOG_ERROR("VehicleAudioHandler on '" << GetGameObject().GetName()
                                                << "': no VehicleGraphicController on the object");
    cullable = FindCullableComponent(GetGameObject());
    // Without a cullable object no band event arrives, and enableSound keeps its configured value.
    if (engine::Event<int>* band = FindLODChangedEvent(GetGameObject()))
        band->Add(this, &VehicleAudioHandler::OnLODChanged);
}

void VehicleAudioHandler::OnDestroy() {
    if (VehicleGraphicController* g = vehicleGraphicController.Get())
        g->OnHostSwitchEvt.Remove(this, &VehicleAudioHandler::OnHostSwitch);
}

// A controller that is not an engine component leaves controllerOwner_ null, so Tick treats it as
// absent.
void VehicleAudioHandler::OnHostSwitch(IVehicleController* controller) {
    vehicleController = controller;
    controllerOwner_ = dynamic_cast<engine::Component*>(controller);
}

void VehicleAudioHandler::Update() {
    Tick();
}

bool VehicleAudioHandler::Tick() {
    CustomVehicleAudio* audio = vehicleAudio.Get();
    if (!audio || !vehicleGraphicController) return false;
    // vehicleController is a raw pointer, so the owner handle has to be tested before the calls
    // below; a destroyed controller would otherwise be dereferenced.
    if (!vehicleController || !controllerOwner_) return false;
    if (!enableSound && !excludeFromCull) return false;
    // No listener to measure against: starting sources at a guessed distance would be wrong.
    CameraManager* cameras = CameraManager::Instance();
    engine::Camera* cam = cameras ? cameras->mainCam() : nullptr;
    if (!cam) return false;
    // With a VehicleController, a throttle of -0.6 arrives here as acceleration 0.
    audio->SetInput(vehicleController->Acceleration(), vehicleController->CurrentSpeed(),
                    vehicleController->MaxSpeed());
    audio->UpdateSound(cam->GetTransform().GetPosition());
    return true;
}
