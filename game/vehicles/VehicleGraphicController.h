/*
 * Holds the state behind a car's visible parts: the door pose, the detail level, the wheel models
 * and the links to seat, health graphic and interpolator. HostGraphicTransfer takes a new health,
 * seat and interpolator in one call, so the three can change together. Other code can read the
 * detail level through currentLOD() but asks for a change with a band number through OnLODChanged.
 */
#pragma once
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/LODProfile.h"
#include "game/vehicles/VehicleAnimation.h"

class IVehicleController;
class ImplCullableObject;
class VehicleGraphicInterpolator;
class VehicleHealth;
class VehicleHealthGraphic;
class VehicleInteractive;

// A car's graphic: swings the driver's door on the seat's door events, switches the detail
// renderers by distance band (the player's car always shows LOD0) and feeds the wheel models.
class VehicleGraphicController : public VehicleAnimation {
    GT_TYPE(VehicleGraphicController, VehicleAnimation)
public:
    engine::Ref<VehicleInteractive> _vehicleInteractive;
    glm::vec3 _targetEulerAngle{0};
    float _currentDelta = 0;
    float _targetTime = 0.8f;
    engine::Ref<engine::Transform> _driverDoor;
    glm::vec3 _openEulerAngle{0}, _closeEulerAngle{0};
    engine::Ref<engine::Component> cullableObject;  // the ImplCullableObject
    std::vector<LODProfile> profiles;
    bool isTrafficVehicle = false;
    // The values are plain pointers, so the map does not keep its profiles alive. A pointer into a
    // vector such as profiles goes stale when that vector grows.
    std::map<CustomLODGroup, LODProfile*> LODDictionary;
    engine::Ref<VehicleGraphicInterpolator> graphicInterpolator;
    std::vector<engine::Ref<engine::Transform>> wheelFRs, wheelFLs, wheelBLs, wheelBRs;
    std::vector<engine::Ref<engine::Renderer>> trafficLODrenderers;
    engine::Ref<VehicleHealthGraphic> vehicleHealthGraphic;
    bool isInited = false;
    engine::Event<IVehicleController*> OnHostSwitchEvt;
    float _currentUpdateTime = 0;

    CustomLODGroup currentLOD() const { return currentLOD_; }
    void SetTargetTime(float time) { _targetTime = time; }

    void Entrance() override;
    void Exit() override;
    void UpdateProcess(float delta) override;
    void OnLODChanged(int band);
    // Asks for band 0 through the ordinary switch, so a reset takes the same path as any other
    // band change.
    void ForceResetCulling() { OnLODChanged(0); }
    void HostGraphicTransfer(VehicleHealth* vehicleHealth, VehicleInteractive* vehicleInteractive,
                             VehicleGraphicInterpolator* interpolator);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindSeat(VehicleInteractive* seat);
    void UnbindSeat(VehicleInteractive* seat);
    void GiveWheelTargets();
    void ShowLOD0();

    CustomLODGroup currentLOD_ = CustomLODGroup::LOD0;
};
