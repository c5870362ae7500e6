#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

// What an element asks of the layout groups above it. A negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Layout sizes set by hand; they win over what the other components report.
class LayoutElement : public UIBehaviour, public ILayoutElement {
    GT_TYPE(LayoutElement, UIBehaviour)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

// Reads an element's layout sizes: the highest-priority enabled ILayoutElement with an opinion
// wins (ties: the larger value). Axis 0 is horizontal.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);  // at least the min size
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // Active children that take part in layout (no LayoutElement with ignoreLayout).
    static bool TakesPartInLayout(const RectTransform& rect);
};

}  // namespace engine
