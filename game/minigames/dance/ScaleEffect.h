#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"

// A ping-pong scale pulse that switches its object off once it swells back to its start size.
class ScaleEffect : public engine::Component {
    GT_TYPE(ScaleEffect, engine::Component)
public:
    engine::AnimationCurve scaleCurve;
    float duration = 1;
    float startScale = 1;
    float endScale = 0.5f;
    engine::Ref<engine::Transform> rectTransform;
    glm::vec3 initialScale{1};
    float elapsedTime = 0;

    bool isMoving() const { return GetGameObject().ActiveSelf(); }

protected:
    void OnEnable() override;
    void Update() override;
};
