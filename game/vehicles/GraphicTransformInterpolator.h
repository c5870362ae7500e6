#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Draws a graphic child between the body's poses at the last two physics steps.
class GraphicTransformInterpolator : public engine::Component {
    GT_TYPE(GraphicTransformInterpolator, engine::Component)
public:
    engine::Ref<engine::Transform> cacheTransform;
    engine::Ref<engine::Transform> interpolatorTarget;
    glm::vec3 currentWorldPos{0};
    glm::quat currentRotation{1, 0, 0, 0};
    glm::vec3 targetWorldPos{0};
    glm::quat targetRotation{1, 0, 0, 0};
    float fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float errorPosCorrection = 0.5f;
    bool FlagUpdateInterpolator = true;
    bool ForceUpdateInterpolator = false;
    bool previousDataFlag = false;

    void ResetTransform();
    // The blend factor for a frame at `frameTime`, clamped to 0..1.
    float BlendAt(float frameTime) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // The graphic sits on the body's resting pose: nothing to write until the body moves again.
    bool settled_ = false;
};
