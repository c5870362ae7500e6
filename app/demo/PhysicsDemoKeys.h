#pragma once
#include "app/demo/DemoCarDriver.h"
#include "engine/cinema/VehicleFollowCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gridtown {

// The physics demo's own keys: Interact (E or F) takes the wheel of the car or gets back on foot,
// switching the control rig and the chase camera with it; R puts the car back on its wheels.
class PhysicsDemoKeys : public engine::Component {
    GT_TYPE(PhysicsDemoKeys, engine::Component)
public:
    engine::Ref<DemoCarDriver> car;
    engine::Ref<engine::VehicleFollowCamera> chaseCamera;
    bool startDriving = false;

    bool IsDriving() const { return driving_; }
    void SetDriving(bool on);

protected:
    void Start() override;
    void Update() override;

private:
    bool driving_ = false;
};

}  // namespace gridtown
