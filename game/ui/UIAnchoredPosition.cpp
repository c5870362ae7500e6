/*
 * Forwards the tween's position reads and writes to the RectTransform on the same object, looked
 * up on each call; without one, reads give (0, 0) and writes do nothing.
 */
#include "game/ui/UIAnchoredPosition.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

GT_DEFINE_TYPE(UIAnchoredPosition, "UIAnchoredPosition") {}

glm::vec2 UIAnchoredPosition::GetAnchoredPosition() const {
    const auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->GetAnchoredPosition() : glm::vec2(0);
}

void UIAnchoredPosition::SetAnchoredPosition(const glm::vec2& position) {
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(position);
}
