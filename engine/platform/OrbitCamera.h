#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// Orbits its object around a point: drag with the left or right mouse button (or A/D and W/S,
// arrows) to turn, the wheel (or Q/E) to zoom, middle drag or Shift+WASD to move the point.
// A stand-in until the game's camera rig arrives.
class OrbitCamera : public Component {
    GT_TYPE(OrbitCamera, Component)
public:
    glm::vec3 target{0, 0.5f, 0};
    float distance = 10;
    float yaw = 20, pitch = 25;  // degrees
    float degreesPerPixel = 0.3f;
    float keyDegreesPerSecond = 90;
    float zoomPerNotch = 0.1f;  // of the distance
    float minDistance = 1.5f, maxDistance = 200;

    // Puts the object where yaw, pitch and distance say, looking at the target.
    void Apply();

protected:
    void Start() override { Apply(); }
    void LateUpdate() override;
};

}  // namespace engine
