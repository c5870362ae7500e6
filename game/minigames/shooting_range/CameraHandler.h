#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class VirtualCamera;
}

// The range camera: the look axes turn the aim target within its limits.
class CameraHandler : public engine::Component {
    GT_TYPE(CameraHandler, engine::Component)
public:
    engine::Ref<engine::VirtualCamera> virtualCamera;
    engine::Ref<engine::Transform> aimTarget;
    float sensitivity = 60;
    float maxHorizontalRotation = 60;
    float minHorizontalRotation = -60;
    float maxVerticalRotation = 30;
    float minVerticalRotation = -30;
    float xInput = 0;
    float yInput = 0;
    bool isInitialized = false;

    engine::VirtualCamera* VirtualCamera() const { return virtualCamera.Get(); }
    // One turn by the look axes (the after-frame update calls it).
    void Turn(float mouseX, float mouseY, float dt);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Routine WaitToStart();
};
