#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventInterfaces.h"

// Orbits the show-room customise camera around the car: drag turns, pinch zooms (the mouse
// wheel stands in on desktop), the middle mouse pans, keys 1/2/3 snap to front, side and top.
// It moves the show room's follow point; the camera rig follows it.
class VehicleRotate : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
    GT_TYPE(VehicleRotate, engine::Component)
public:
    float distance = 5;
    float height = 5;
    float xSpeed = 120;
    float ySpeed = 120;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float distanceMin = 0.5f;
    float distanceMax = 15;
    float smoothTime = 2;
    float groundHitPos = -4.2f;

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> CameraMove;
    float rotationYAxis = 0;
    float rotationXAxis = 0;
    float velocityX = 0;
    float velocityY = 0;
    glm::vec3 position{0};
    bool snap1 = true, snap2 = true, snap3 = true;
    float smoothdist = 5;
    glm::quat toRotation{1, 0, 0, 0};
    glm::vec3 negDistance{0};
    float pan = 0;
    bool _isOnDrag = false;
    float InputX = 0;
    float InputY = 0;
    float startDistance = 0;

    // What one frame reads from the devices.
    struct FrameInput {
        int touches = 0;
        float fingerDistance = 0;  // between the first two touches, pixels
        int snapKey = 0;           // 1, 2, 3 pressed this frame, else 0
        bool middleMouse = false;
        float mouseX = 0, mouseY = 0;
    };

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    // Lowers the preset's flag for 0.5 s of game time; other presets do nothing.
    void SnappingTime(int preset);
    void Orbit(float dt, const FrameInput& in);

    static float ClampAngle(float angle, float min, float max);
    // The lowest pitch at a zoom distance, in degrees.
    static float LowerPitchLimit(float distance);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float snapLeft_[3] = {0, 0, 0};
};
