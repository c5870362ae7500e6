#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// The gameplay scene's owner of the player's view. Until the camera rig exists it keeps the
// values it would hand to the main camera and the orbit camera.
class CameraManager : public engine::Component {
    GT_TYPE(CameraManager, engine::Component)
public:
    static CameraManager* Instance();

    // The orbit camera's horizontal axis (degrees) and vertical axis (0..1).
    float tpsAxisX = 0;
    float tpsAxisY = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    engine::Color backgroundColor{0, 0, 0, 1};

    // A fixed pose of the orbit camera.
    void CustomSetPosCamTPS(float x, float y);
    // Always resets the background to opaque black.
    void SetCameraClearFlag(CameraClearFlags flags);
};
