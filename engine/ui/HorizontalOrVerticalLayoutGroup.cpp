/*
 * Lays children out in a row or a column, handling width (axis 0) and height (axis 1) separately.
 * CalcAlongAxis gathers the children's minimum, preferred and flexible sizes into totals_ and
 * reports them; SetChildrenAlongAxis reads those totals to size and place the children. The totals
 * must therefore be current before placing, which is why both SetLayout methods recalculate first.
 * On the axis across the line, each child is fitted on its own instead of sharing the space.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GT_DEFINE_TYPE(HorizontalOrVerticalLayoutGroup, "HorizontalOrVerticalLayoutGroup") {
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}
GT_DEFINE_TYPE(HorizontalLayoutGroup, "HorizontalLayoutGroup") {}
GT_DEFINE_TYPE(VerticalLayoutGroup, "VerticalLayoutGroup") {}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool control,
                                                    bool forceExpand, float& min, float& pref,
                                                    float& flex) const {
    // A child the group does not control counts with its own size as both minimum and preferred,
    // so it cannot be squeezed.
    if (!control) {
        min = child.sizeDelta[axis];
        pref = min;
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1: a child with 0 gets 1, one with 3 keeps 3. For an
    // uncontrolled child this widens its slot, not the child itself.
    if (forceExpand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPref = pad, totalFlex = 0;
    // True on the axis across the line: height for a row, width for a column. There the largest
    // child decides the total; along the line the sizes add up.
    const bool alongOther = isVertical ^ (axis == 1);
    const auto children = RectChildren();
    for (RectTransform* c : children) {
        float mn, pf, fx;
        GetChildSizes(*c, axis, control, expand, mn, pf, fx);
        if (alongOther) {
            totalMin = std::max(mn + pad, totalMin);
            totalPref = std::max(pf + pad, totalPref);
            totalFlex = std::max(fx, totalFlex);
        } else {
            totalMin += mn + spacing;
            totalPref += pf + spacing;
            totalFlex += fx;
        }
    }
    // The loop added a spacing after each child, one too many: three children of 50 with spacing
    // 10 come to 180 - 10 = 170, plus padding.
    if (!alongOther && !children.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    // Keeps preferred at or above minimum, which the interpolation in SetChildrenAlongAxis relies
    // on.
    totalPref = std::max(totalMin, totalPref);
    totals_[axis][0] = totalMin;
    totals_[axis][1] = totalPref;
    totals_[axis][2] = totalFlex;
    SetLayoutInputForAxis(totalMin, totalPref, totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = GetRectTransform().GetRect().Size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float align = GetAlignmentOnAxis(axis);
    const bool alongOther = isVertical ^ (axis == 1);
    auto children = RectChildren();
    // Reverses a local copy, so only the placement order changes and the totals still hold.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (alongOther) {
        const float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* c : children) {
            float mn, pf, fx;
            GetChildSizes(*c, axis, control, expand, mn, pf, fx);
            // The child fills the inner space up to its preferred size, or without that limit if
            // it is flexible. With 180 inside, minimum 50 and preferred 100, it gets 100, or 180
            // when flexible. A minimum above the inner space wins, and the child sticks out.
            const float required = std::clamp(inner, mn, std::max(mn, fx > 0 ? size : pf));
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its slot.
                SetChildAlongAxis(*c, axis, start + (required - c->sizeDelta[axis]) * align);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    // Space beyond the preferred total. If no child is flexible, the whole block is moved by the
    // alignment; otherwise the surplus is divided by weight: 60 over weights 1 and 2 gives 20 and
    // 40.
    const float surplus = size - totals_[axis][1];
    if (surplus > 0) {
        if (totals_[axis][2] == 0)
            pos = GetStartOffset(axis,
                                 totals_[axis][1] - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else
            flexMultiplier = surplus / totals_[axis][2];
    }
    // How far the group is from its minimum (0) to its preferred size (1). With totals 100 and 200
    // and a size of 150 it is 0.5, so a child with minimum 20 and preferred 60 gets 40. Below the
    // minimum total it stays 0 and the children run past the end. Equal totals skip the division
    // by zero.
    float minMaxLerp = 0;
    if (totals_[axis][0] != totals_[axis][1])
        minMaxLerp = math::Clamp01((size - totals_[axis][0]) / (totals_[axis][1] - totals_[axis][0]));
    for (RectTransform* c : children) {
        float mn, pf, fx;
        GetChildSizes(*c, axis, control, expand, mn, pf, fx);
        const float childSize = mn + (pf - mn) * minMaxLerp + fx * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            SetChildAlongAxis(*c, axis, pos + (childSize - c->sizeDelta[axis]) * align);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children do not shift
        // their neighbours' slots.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInput() {
    CalcAlongAxis(0, false);
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayout() {
    CalculateLayoutInput();
    SetChildrenAlongAxis(0, false);
    SetChildrenAlongAxis(1, false);
}
void VerticalLayoutGroup::CalculateLayoutInput() {
    CalcAlongAxis(0, true);
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayout() {
    CalculateLayoutInput();
    SetChildrenAlongAxis(0, true);
    SetChildrenAlongAxis(1, true);
}

}  // namespace engine
