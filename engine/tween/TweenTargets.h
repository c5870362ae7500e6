#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// What a component implements to be faded (canvas groups, images, text, sprite renderers).
// Implementers derive from engine::Object too (any component), so a fade ends with them.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

// A tinted element (image, text, sprite renderer).
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

// A rect transform's anchored position.
class IAnchoredPositionTarget {
public:
    virtual ~IAnchoredPositionTarget() = default;
    virtual glm::vec2 GetAnchoredPosition() const = 0;
    virtual void SetAnchoredPosition(const glm::vec2& position) = 0;
};

// Shortcut tweens; each takes its target as the tween's target, so Tweens::Kill(&target)
// ends them and the target's destruction ends them silently.
Tween LocalMove(Transform& t, const glm::vec3& end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);
Tween Move(Transform& t, const glm::vec3& end, float duration);
Tween Scale(Transform& t, const glm::vec3& end, float duration);
Tween Scale(Transform& t, float end, float duration);
// Shortest-path rotation to the given local Euler angles (degrees).
Tween LocalRotate(Transform& t, const glm::vec3& endEulerDegrees, float duration);
Tween Fade(IAlphaTarget& t, float endAlpha, float duration);
Tween ColorTo(IColorTarget& t, const Color& end, float duration);
Tween AnchorPos(IAnchoredPositionTarget& t, const glm::vec2& end, float duration);
Tween AnchorPosX(IAnchoredPositionTarget& t, float end, float duration);
Tween AnchorPosY(IAnchoredPositionTarget& t, float end, float duration);

}  // namespace engine
