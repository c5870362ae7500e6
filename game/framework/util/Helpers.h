#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Routine.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

struct Helpers {
    // The main camera, looked up on first use and again once the cached one is destroyed.
    static engine::Camera* Camera();
    // A wait for `time` scaled seconds. Waits are plain values here, so there is nothing to share.
    static engine::WaitForSeconds GetWait(float time) { return engine::WaitForSeconds(time); }
    // True when some UI element lies under the pointer (the mouse, or the first touch).
    static bool IsOverUI();
    // The element's position taken as a screen point, on the element's plane as seen through
    // Camera(); x and y of that world point. Zero without a camera or when the plane is missed.
    static glm::vec2 GetWorldPositionOfCanvasElement(const engine::RectTransform& element);
};
