/*
 * Sizes rects to their content and runs layout over a subtree from the top down, so that each
 * parent is handled before its children.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

GT_DEFINE_TYPE(ContentSizeFitter, "ContentSizeFitter") {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit() {
    RectTransform& rt = GetRectTransform();
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // Width goes first, so a height that depends on the width is asked for after the new width is
    // set.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                           : LayoutUtility::GetPreferredSize(rt, axis);
        rt.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
    }
}

namespace {
void Rebuild(Transform& t) {
    GameObject& go = t.GetGameObject();
    // An inactive object ends the walk for its whole subtree.
    if (!go.ActiveInHierarchy()) return;
    if (auto* rt = go.GetComponent<RectTransform>()) {
        for (ContentSizeFitter* f : go.GetComponents<ContentSizeFitter>())
            if (f->IsEnabled()) f->Fit();
        // The fitters have just changed the size, and the groups below start from the updated
        // rect.
        rt->SyncTransform();
        for (LayoutGroup* g : go.GetComponents<LayoutGroup>())
            if (g->IsEnabled()) g->SetLayout();
    }
    for (Transform* c : t.Children()) Rebuild(*c);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // Climbs to the top to size the root canvas first, since the rects below it are laid out
    // within it.
    for (Transform* t = &root.GetTransform(); t; t = t->GetParent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsRootCanvas()) c->PlaceRoot();
    Rebuild(root.GetTransform());
}

}  // namespace engine
