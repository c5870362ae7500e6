#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;

// The UI layout box of an object, beside its Transform (which it drives). Anchors are fractions
// of the parent's rect; the pivot is a fraction of this rect; anchoredPosition places the pivot
// relative to the anchors' reference point; sizeDelta is the size beyond the anchors' span.
// The Transform's local position is kept at the pivot, relative to the parent's pivot, so world
// positions under a screen-space canvas are screen pixels.
class RectTransform : public Component {
    GT_TYPE(RectTransform, Component)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    glm::vec2 pivot{0.5f, 0.5f};

    // The box in this object's local space: (-pivot * size, size).
    Rect GetRect() const;
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    // The parent's rect (its local space); a zero rect at the origin for a root.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    glm::vec2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& p);
    // z is the Transform's local z.
    glm::vec3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(const glm::vec3& p);
    void SetAnchorMin(const glm::vec2& a);
    void SetAnchorMax(const glm::vec2& a);
    void SetSizeDelta(const glm::vec2& s);
    void SetPivot(const glm::vec2& p);
    // The lower-left corner relative to the lower-left anchor / upper-right to upper-right.
    glm::vec2 GetOffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 GetOffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
    void SetOffsetMin(const glm::vec2& v);
    void SetOffsetMax(const glm::vec2& v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, inset from it, with that size along the edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // The four corners in world space (screen pixels under a screen-space canvas):
    // bottom left, top left, top right, bottom right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // The world corners' bounding box, in x and y.
    Rect WorldRect() const;

    // Puts the Transform's local position at the pivot (layout and setters call it).
    void SyncTransform();

    // The object's RectTransform, added when missing.
    static RectTransform& Of(GameObject& go);
};

// Screen-to-rect conversions. camera null: a screen-space overlay (a ray straight into the screen).
class RectTransformUtility {
public:
    // False when the ray misses the rect's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera = nullptr);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
};

}  // namespace engine
