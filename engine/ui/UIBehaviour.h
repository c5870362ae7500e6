#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Base of the UI components: each lives on an object with a RectTransform (added when missing).
class UIBehaviour : public Component {
    GT_TYPE(UIBehaviour, Component)
public:
    RectTransform& GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

protected:
    UIBehaviour() = default;
    void Awake() override { RectTransform::Of(GetGameObject()); }
};

}  // namespace engine
