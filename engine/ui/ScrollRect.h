#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Moves its content inside the viewport (itself when unset) by dragging and the scroll wheel.
// Clamped keeps the content covering the viewport; Elastic lets it overshoot while dragged and
// springs back; inertia keeps it gliding after a release. Runs in unscaled time.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    GT_TYPE(ScrollRect, UIBehaviour)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 velocity{0};

    // 0..1 per axis: 0 shows the content's left / bottom edge.
    glm::vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    void StopMovement() { velocity = glm::vec2(0); }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override { velocity = glm::vec2(0); }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform& View() const;
    // Content and viewport boxes in the viewport's local space.
    void Bounds(Rect& view, Rect& contentBox) const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);
    bool LocalPoint(const PointerEventData& e, glm::vec2& out) const;

    bool dragging_ = false;
    glm::vec2 pointerStart_{0}, contentStart_{0}, prevPosition_{0};
    bool hasPrev_ = false;
};

}  // namespace engine
