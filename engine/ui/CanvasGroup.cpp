/*
 * Combines the enabled canvas groups on an object and its parents into one answer, with three
 * queries that share the ForGroups walk and differ only in the callback they pass it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(CanvasGroup, "CanvasGroup") {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Visits the nearest groups first. The walk ends when fn returns false or after a group with
// ignoreParentGroups, which itself still counts.
template <class F>
void ForGroups(const GameObject& go, F&& fn) {
    for (const Transform* t = &go.GetTransform(); t; t = t->GetParent()) {
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            if (!fn(*g) || g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1;
    ForGroups(go, [&](CanvasGroup& g) {
        // Alphas 0.5 and 0.8 on the chain give 0.4; no groups give 1.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForGroups(go, [&](CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForGroups(go, [&](CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
