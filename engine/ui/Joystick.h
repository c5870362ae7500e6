#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// An on-screen stick: pressing or dragging inside its rect sets the touch-controls axes
// (horizontalAxis, verticalAxis) to the offset from the rect's centre over movementRange,
// clamped to the unit circle (values under deadZone read 0). The handle follows the pointer;
// a release or disabling lets go (axes 0). The mouse drives it like a finger.
class Joystick : public UIBehaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IDragHandler,
                 public IInitializePotentialDragHandler {
    GT_TYPE(Joystick, UIBehaviour)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float movementRange = 50;  // canvas units
    float deadZone = 0;
    Ref<RectTransform> handle;

    glm::vec2 Value() const { return value_; }
    bool IsHeld() const { return pointerId_ != kNone; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

protected:
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    void Move(glm::vec2 screen);
    void Send(glm::vec2 v);
    int pointerId_ = kNone;
    glm::vec2 value_{0};
};

}  // namespace engine
