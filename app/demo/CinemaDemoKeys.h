#pragma once
#include "engine/cinema/ImpulseSource.h"
#include "engine/cinema/VirtualCameraBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gridtown {

// The cinema demo's keys: C blends to the second camera and back, V to the dolly cart's camera and
// back, Space shakes the view. Each camera goes live by being enabled over the orbit camera
// (higher priority), so turning it off hands the view back through the brain's blend.
class CinemaDemoKeys : public engine::Component {
    GT_TYPE(CinemaDemoKeys, engine::Component)
public:
    engine::Ref<engine::VirtualCameraBase> secondCamera;
    engine::Ref<engine::VirtualCameraBase> dollyCamera;
    engine::Ref<engine::ImpulseSource> shaker;

    // Turns one of the cameras on (the other off) or, when it is on already, off.
    void Toggle(engine::VirtualCameraBase* camera);
    void Shake();

protected:
    void Update() override;
};

}  // namespace gridtown
