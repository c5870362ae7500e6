/*
 * Settles on one layout size for an object whose components may each report their own. The
 * LayoutUtility getters choose the member function for the axis, and Property calls it on the
 * components and weighs the answers.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

namespace engine {

GT_DEFINE_TYPE(LayoutElement, "LayoutElement") {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    t.Field("minWidth", &LayoutElement::minWidth);
    t.Field("minHeight", &LayoutElement::minHeight);
    t.Field("preferredWidth", &LayoutElement::preferredWidth);
    t.Field("preferredHeight", &LayoutElement::preferredHeight);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
    t.Field("layoutPriority", &LayoutElement::layoutPriority);
}

namespace {
float Property(const RectTransform& rect, float (ILayoutElement::*get)() const, float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    for (const auto& c : rect.GetGameObject().Components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->IsEnabled()) continue;
        const float v = (e->*get)();
        // Skipped before priorities are compared, so a LayoutElement that leaves a size at -1 does
        // not hide what a lower-priority component reports.
        if (v < 0) continue;
        const int p = e->LayoutPriority();
        // A higher priority wins even with a smaller value: 50 at priority 1 beats 80 at priority
        // 0, while at equal priority 80 wins.
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Property(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float pref =
        Property(rect, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0);
    // A minimum of 100 with a preferred size of 60 gives 100.
    return std::max(pref, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0);
}

bool LayoutUtility::TakesPartInLayout(const RectTransform& rect) {
    if (!rect.GetGameObject().ActiveInHierarchy()) return false;
    for (LayoutElement* e : rect.GetGameObject().GetComponents<LayoutElement>())
        if (e->IsEnabled() && e->ignoreLayout) return false;
    return true;
}

}  // namespace engine
