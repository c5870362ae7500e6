#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column, with spacing. With childControlWidth/Height the group sets the
// children's sizes from their layout sizes (min, preferred, flexible); childForceExpand gives
// every child a flexible share of the space left over.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    GT_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand, float& min,
                       float& pref, float& flex) const;
    float totals_[2][3] = {};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    GT_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInput() override;
    void SetLayout() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    GT_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInput() override;
    void SetLayout() override;
};

}  // namespace engine
