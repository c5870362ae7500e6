#pragma once
#include <vector>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Base of layout groups, custom ones included: derive, compute the group's own sizes in
// CalculateLayoutInput (SetLayoutInputForAxis) and place the children in SetLayout with
// SetChildAlongAxis. Layout runs every frame before input and before drawing, parents first;
// LayoutRebuilder::ForceRebuildLayoutImmediate runs it at once.
class LayoutGroup : public UIBehaviour, public ILayoutElement {
    GT_TYPE(LayoutGroup, UIBehaviour)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The group's own sizes, from its children.
    virtual void CalculateLayoutInput() = 0;
    // Places the children inside the group's rect.
    virtual void SetLayout() = 0;

    float MinWidth() const override;
    float PreferredWidth() const override;
    float FlexibleWidth() const override;
    float MinHeight() const override;
    float PreferredHeight() const override;
    float FlexibleHeight() const override;

    // Active children taking part, in sibling order (refreshed by CalculateLayoutInput callers).
    std::vector<RectTransform*> RectChildren() const;

protected:
    LayoutGroup() = default;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where content of this size (padding excluded) starts along an axis, by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the top-left of the group; pos is the inset from the left/top edge.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    mutable float total_[2][3] = {};  // min, preferred, flexible per axis
    void EnsureInput() const;
};

}  // namespace engine
