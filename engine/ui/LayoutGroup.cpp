/*
 * Gives layout groups their common parts: collecting children, holding the group's sizes and
 * placing a child along one axis. A size getter first runs the derived CalculateLayoutInput, which
 * stores its totals through SetLayoutInputForAxis, and then reads them from total_. Sizes are thus
 * worked out anew on each query.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void RegisterLayoutGroup(TypeBuilder<LayoutGroup>& t) {
    t.Custom(
        "padding",
        [](LayoutGroup& g, const Value& v, ReadContext& ctx) {
            glm::vec4 p(0);
            static const char* const n[] = {"left", "right", "top", "bottom"};
            // A failed read returns before padding is assigned, so the old padding stays.
            if (!detail::ReadFloats(v, &p.x, 4, n, ctx)) return false;
            // The casts drop fractions: 3.9 becomes 3.
            g.padding = {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z),
                         static_cast<int>(p.w)};
            return true;
        },
        [](const LayoutGroup& g, WriteContext& ctx) {
            const float p[4] = {float(g.padding.left), float(g.padding.right), float(g.padding.top),
                                float(g.padding.bottom)};
            static const char* const n[] = {"left", "right", "top", "bottom"};
            return detail::WriteFloats(p, 4, n, ctx);
        });
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}
}  // namespace

GT_DEFINE_TYPE(LayoutGroup, "LayoutGroup") {
    RegisterLayoutGroup(t);
}

// Looks at direct children only and builds a new list on each call.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : GetTransform().Children()) {
        auto* rt = c->GetGameObject().GetComponent<RectTransform>();
        if (rt && LayoutUtility::TakesPartInLayout(*rt)) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    total_[axis][0] = totalMin;
    total_[axis][1] = totalPreferred;
    total_[axis][2] = totalFlexible;
}

// CalculateLayoutInput must not call this group's own size getters, as they come back here and
// would recurse without end.
void LayoutGroup::EnsureInput() const {
    const_cast<LayoutGroup*>(this)->CalculateLayoutInput();
}

float LayoutGroup::MinWidth() const {
    EnsureInput();
    return total_[0][0];
}
float LayoutGroup::PreferredWidth() const {
    EnsureInput();
    return total_[0][1];
}
float LayoutGroup::FlexibleWidth() const {
    EnsureInput();
    return total_[0][2];
}
float LayoutGroup::MinHeight() const {
    EnsureInput();
    return total_[1][0];
}
float LayoutGroup::PreferredHeight() const {
    EnsureInput();
    return total_[1][1];
}
float LayoutGroup::FlexibleHeight() const {
    EnsureInput();
    return total_[1][2];
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // Columns run along the remainder and rows along the quotient: value 5 gives 1 horizontally
    // (right) and 0.5 vertically (middle).
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = GetRectTransform().GetRect().Size()[axis];
    // In a group 200 wide with padding 10 left and 20 right, content of 100 leaves a surplus of
    // 70, so centred content starts at 10 + 35 = 45. Content that is too large makes the surplus
    // negative, and centring then spreads the overflow over both sides.
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    // Passes sizeDelta on as the size, which fits a child whose anchors coincide on this axis.
    SetChildAlongAxis(child, axis, pos, child.sizeDelta[axis]);
}

}  // namespace engine
