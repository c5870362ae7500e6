#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class FixedCamera;
class FreeLookCamera;
}  // namespace engine

// Tab switches the brain between an orbit camera (type 0) and a fixed one (type 1) by their
// priorities.
class VirtualCameraToggle : public engine::Component {
    GT_TYPE(VirtualCameraToggle, engine::Component)
public:
    static constexpr int kFront = 10, kBack = 9;

    int CameraType = 0;
    engine::Ref<engine::FixedCamera> virtualCameraBack;
    engine::Ref<engine::FreeLookCamera> freeLookCamera;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
