/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a rect and a Transform position, and
 * maps screen points onto that rect. Nothing is cached: each rect is worked out from the nearest
 * ancestor's rect, which is worked out the same way up to the root. The setters end in
 * SyncTransform, which copies the resulting pivot position to the Transform. Code that writes the
 * public fields directly has to call SyncTransform itself, or world positions stay at the old
 * layout.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

GT_DEFINE_TYPE(RectTransform, "RectTransform") {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("pivot", &RectTransform::pivot);
}

RectTransform& RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

// Ancestors without a RectTransform are skipped, so the result may be further up than the direct
// parent.
RectTransform* RectTransform::ParentRectTransform() const {
    for (Transform* p = GetTransform().GetParent(); p; p = p->GetParent())
        if (auto* rt = p->GetGameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

namespace {
struct Placement {
    glm::vec2 pivotPosition;  // in the parent's local space
    glm::vec2 size;
};

// The shared step behind GetRect and SyncTransform, so size and position come from the same
// numbers. With a parent spanning x -100 to 100, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the
// width is 200 - 20 = 180 and the pivot lands at x 0.
Placement Place(const RectTransform& rt, const Rect& parent) {
    const glm::vec2 lo = parent.Min() + parent.Size() * rt.anchorMin;
    const glm::vec2 hi = parent.Min() + parent.Size() * rt.anchorMax;
    Placement p;
    p.size = hi - lo + rt.sizeDelta;
    p.pivotPosition = lo + (hi - lo) * rt.pivot + rt.anchoredPosition;
    return p;
}
}  // namespace

Rect RectTransform::GetRect() const {
    const Placement p = Place(*this, ParentRect());
    // The local origin is the pivot, so a width of 180 with pivot 0.5 starts at x -90.
    // anchoredPosition moves the Transform and does not show here.
    return {-pivot.x * p.size.x, -pivot.y * p.size.y, p.size.x, p.size.y};
}

void RectTransform::SyncTransform() {
    const Placement p = Place(*this, ParentRect());
    Transform& t = GetTransform();
    const glm::vec3 current = t.GetLocalPosition();
    // Layout owns x and y only; the current z is carried over.
    const glm::vec3 wanted(p.pivotPosition, current.z);
    if (current != wanted) t.SetLocalPosition(wanted);
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
    anchoredPosition = p;
    SyncTransform();
}

glm::vec3 RectTransform::GetAnchoredPosition3D() const {
    return {anchoredPosition, GetTransform().GetLocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& p) {
    anchoredPosition = glm::vec2(p);
    Transform& t = GetTransform();
    glm::vec3 lp = t.GetLocalPosition();
    // z has to reach the Transform before SyncTransform, which keeps whatever z it finds there.
    lp.z = p.z;
    t.SetLocalPosition(lp);
    SyncTransform();
}

void RectTransform::SetAnchorMin(const glm::vec2& a) {
    anchorMin = a;
    SyncTransform();
}
void RectTransform::SetAnchorMax(const glm::vec2& a) {
    anchorMax = a;
    SyncTransform();
}
void RectTransform::SetSizeDelta(const glm::vec2& s) {
    sizeDelta = s;
    SyncTransform();
}
void RectTransform::SetPivot(const glm::vec2& p) {
    pivot = p;
    SyncTransform();
}

void RectTransform::SetOffsetMin(const glm::vec2& v) {
    // Moves the lower-left corner and leaves the upper-right one where it is. With pivot 0.5,
    // sizeDelta 100 and position 0, the offsets are -50 and 50; setting the minimum to -30 gives
    // delta 20, sizeDelta 80 and position 10, so the maximum is still 10 + 40 = 50.
    const glm::vec2 delta = v - GetOffsetMin();
    sizeDelta -= delta;
    anchoredPosition += delta * (glm::vec2(1) - pivot);
    SyncTransform();
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    // The mirror of SetOffsetMin: growth is shifted by the pivot's share, which holds the
    // lower-left corner still.
    const glm::vec2 delta = v - GetOffsetMax();
    sizeDelta += delta;
    anchoredPosition += delta * pivot;
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRect();
    // Takes off what the anchors already span. For a size of 150 in a parent 200 wide, anchors 0
    // and 1 need sizeDelta -50, while equal anchors need 150.
    sizeDelta[i] = size - parent.Size()[i] * (anchorMax[i] - anchorMin[i]);
    SyncTransform();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float a = end ? 1.0f : 0.0f;
    anchorMin[i] = a;
    anchorMax[i] = a;
    sizeDelta[i] = size;
    // The inset runs inwards, so it is negative from the top and right edges. Right edge, inset
    // 10, size 40, pivot 0.5 gives -10 - 20 = -30, which puts the box's right side 10 inside the
    // parent.
    anchoredPosition[i] = end ? -inset - size * (1 - pivot[i]) : inset + size * pivot[i];
    SyncTransform();
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    out[0] = t.TransformPoint({r.XMin(), r.YMin(), 0});
    out[1] = t.TransformPoint({r.XMin(), r.YMax(), 0});
    out[2] = t.TransformPoint({r.XMax(), r.YMax(), 0});
    out[3] = t.TransformPoint({r.XMax(), r.YMin(), 0});
}

Rect RectTransform::WorldRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint, const Camera* camera,
                                                              glm::vec3& worldPoint) {
    glm::vec3 origin, dir;
    if (camera) {
        const Ray ray = camera->ScreenPointToRay({screenPoint, 0});
        origin = ray.origin;
        dir = ray.direction;
    } else {
        origin = {screenPoint, -100000.0f};
        dir = {0, 0, 1};
    }
    const Transform& t = rect.GetTransform();
    const glm::vec3 normal = t.Forward();
    const float denom = glm::dot(normal, dir);
    // A ray almost parallel to the plane would make the division below blow up; worldPoint is then
    // left unwritten.
    if (std::fabs(denom) < 1e-6f) return false;
    const float dist = glm::dot(t.GetPosition() - origin, normal) / denom;
    worldPoint = origin + dir * dist;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint, const Camera* camera,
                                                              glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // Local space has its origin at the pivot, as GetRect does, so the two can be compared
    // directly.
    localPoint = glm::vec2(rect.GetTransform().InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.GetRect().Contains(local);
}

}  // namespace engine
