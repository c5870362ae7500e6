#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"

namespace engine {

// What a virtual camera asks of the rendered camera's lens.
struct LensSettings {
    GT_RECORD(LensSettings)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

// The pose and lens a virtual camera (or a blend of two) produces for one frame.
struct CameraState {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    LensSettings lens;
    // Clear settings travel only when the camera carries them.
    bool hasClear = false;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    // t in [0, 1]; rotation along the shortest arc. Clear flags switch to b's once it carries them.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
