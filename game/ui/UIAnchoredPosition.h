#pragma once
#include "engine/core/Component.h"
#include "engine/tween/TweenTargets.h"

// Lets a TweenAnimation of type AnchorPos slide the RectTransform beside it.
class UIAnchoredPosition : public engine::Component, public engine::IAnchoredPositionTarget {
    GT_TYPE(UIAnchoredPosition, engine::Component)
public:
    glm::vec2 GetAnchoredPosition() const override;
    void SetAnchoredPosition(const glm::vec2& position) override;
};
