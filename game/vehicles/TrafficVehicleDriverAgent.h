#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/traffic/ITrafficVehicleListener.h"

namespace engine {
class GameObject;
}
class IVehicleController;
class ImplCullableObject;
class VehicleInteractive;

// The glue of a traffic car, or of its drivable copy, with the traffic layer and the culling:
// seats the car's NPC driver when the traffic layer makes it, passes the car's band on, has the
// car removed from traffic when its seat is done with it, and puts away a copy nobody uses.
class TrafficVehicleDriverAgent : public engine::Component, public engine::ITrafficVehicleListener {
    GT_TYPE(TrafficVehicleDriverAgent, engine::Component)
public:
    engine::Ref<VehicleInteractive> _vehicleInteractive;
    engine::Ref<ImplCullableObject> implCullableObject;
    bool _isInitTraffic = false;
    float life = 30;
    float currentLifeTime = 0;
    bool onLifeTimeCount = false;
    // Content field "UseLifeTime"; read and written through UseLifeTime().
    bool useLifeTime_ = false;

    bool UseLifeTime() const { return useLifeTime_; }
    void SetUseLifeTime(bool value) { useLifeTime_ = value; }
    IVehicleController* VehicleController() const;

    virtual void InitializeTrafficComponent();
    // The traffic layer made this car for its pool.
    void Initialize() override;
    bool IsWrecked() const override;
    void OnBandChanged(int band);
    void OnDoneTransferEvtCallback(engine::GameObject* vehicle);
    // One physics step of the copy's lifetime countdown.
    void LifeTimeStep(float dt);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Component> controller_;
};
