/*
 * Turns the active root canvases into one flat, ordered list of CanvasEntry records.
 * ForceUpdateCanvases places each root, walks its object tree with Visit and sorts the resulting
 * layers by sorting order. On the way down Visit runs fitting, transform sync and layout, and
 * gives each enabled graphic the alpha, raycast, clip and stencil state gathered along the path
 * from the root. Canvases enter the registry in OnEnable and leave it in OnDisable; the finished
 * list is read through CanvasEntries until the next call rebuilds it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"

namespace engine {

GT_DEFINE_TYPE(Canvas, "Canvas") {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("overrideSorting", &Canvas::overrideSorting);
    t.Field("pixelPerfect", &Canvas::pixelPerfect);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.Field("planeDistance", &Canvas::planeDistance);
}

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> r;
    return r;
}
std::vector<CanvasEntry>& Entries() {
    static std::vector<CanvasEntry> e;
    return e;
}

struct Layer {
    int order;
    std::vector<CanvasEntry> items;
};

// Passed by value down the tree, so what an object changes reaches its descendants but not its
// siblings. The layer is an index rather than a pointer because nested canvases can grow the layer
// vector during the walk.
struct VisitState {
    size_t layer = 0;
    Canvas* canvas = nullptr;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    int stencilDepth = 0;  // stencil masks above; nested ones clip inside the outer shapes
};

// The UI types are told apart by their registered type chain: a few pointer compares, where a
// dynamic_cast across the shared libraries compares type names, eight lookups per object visited
// twice a frame. Every UI class registers its own type with its real base.
template <class T>
T* As(Component* c) {
    return c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
}
template <class T>
T* First(const std::vector<Component*>& comps) {
    for (Component* c : comps)
        if (T* t = As<T>(c)) return t;
    return nullptr;
}

void Visit(Transform& t, VisitState s, std::vector<Layer>& layers, bool isRoot) {
    GameObject& go = t.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    const std::vector<Component*> comps = go.GetComponents<Component>();
    RectTransform* rt = First<RectTransform>(comps);
    if (rt) {
        // Order matters: fitters run before this object's transform is synced and layout groups
        // after it, and all of them before the children are visited, so a child syncs after its
        // parent's layout has run. The root is not synced, since PlaceRoot handles its transform.
        for (Component* c : comps)
            if (auto* f = As<ContentSizeFitter>(c); f && f->IsEnabled()) f->Fit();
        if (!isRoot) rt->SyncTransform();
        for (Component* c : comps)
            if (auto* g = As<LayoutGroup>(c); g && g->IsEnabled()) g->SetLayout();
    }
    if (!isRoot) {
        if (Canvas* c = First<Canvas>(comps)) {
            // A disabled nested canvas drops its whole subtree from the list.
            if (!c->IsEnabled()) return;
            c->scaleFactor = s.canvas ? s.canvas->scaleFactor : 1;
            s.canvas = c;
            // Without overrideSorting a nested canvas keeps drawing in its parent's layer, in tree
            // order; with it, the subtree gets a layer sorted on its own.
            if (c->overrideSorting) {
                layers.push_back({c->sortingOrder, {}});
                s.layer = layers.size() - 1;
            }
        }
    }
    for (Component* comp : comps) {
        auto* g = As<CanvasGroup>(comp);
        if (!g || !g->IsEnabled()) continue;
        // The reset comes before this group's own values are applied. Under a parent alpha of 0.5,
        // a group with alpha 0.8 yields 0.4, or 0.8 when it ignores its parents.
        if (g->ignoreParentGroups) {
            s.alpha = 1;
            s.blocks = true;
        }
        s.alpha *= g->alpha;
        s.blocks = s.blocks && g->blocksRaycasts;
    }
    Mask* mask = First<Mask>(comps);
    if (mask && !mask->IsEnabled()) mask = nullptr;
    RectMask2D* rectMask = First<RectMask2D>(comps);
    if (rectMask && !rectMask->IsEnabled()) rectMask = nullptr;
    const bool stencilMask = mask && mask->useStencil;
    const size_t layer = s.layer;
    std::vector<CanvasEntry> clears;
    for (Component* comp : comps) {
        auto* g = As<Graphic>(comp);
        if (!g || !g->IsEnabled()) continue;
        CanvasEntry e;
        e.graphic = g;
        e.canvas = s.canvas;
        e.alpha = s.alpha;
        // A stencil mask's graphic stays visible even when it should not be shown, because its
        // shape must still be written; maskGraphicShown carries that choice. For a rectangular
        // mask the graphic is simply hidden.
        e.visible = stencilMask || !(mask && !mask->showMaskGraphic);
        e.blocksRaycasts = s.blocks;
        e.clipped = s.clipped;
        e.clip = s.clip;
        if (stencilMask) {
            e.stencil = CanvasEntry::StencilPass::Write;
            // An outermost mask writes depth 1 and its content tests 1; a mask nested inside it
            // writes 2 and its content tests 2.
            e.stencilDepth = s.stencilDepth + 1;
            e.maskGraphicShown = mask->showMaskGraphic;
            CanvasEntry clear = e;
            clear.stencil = CanvasEntry::StencilPass::Clear;
            clears.push_back(std::move(clear));
        } else if (s.stencilDepth > 0) {
            e.stencil = CanvasEntry::StencilPass::Test;
            e.stencilDepth = s.stencilDepth;
        }
        layers[s.layer].items.push_back(std::move(e));
    }
    if (stencilMask) {
        // With no enabled graphic on the mask object no shape was written, so the depth stays put
        // and the children are not tested against a missing one.
        if (!clears.empty()) ++s.stencilDepth;
    } else if ((mask || rectMask) && rt) {
        const Rect r = rt->WorldRect();
        // Applied after this object's own entries were made, so a mask clips its descendants and
        // not its own graphics. Nested masks narrow the area: x from 0 to 100 and 50 to 150 leave
        // 50 to 100.
        s.clip = s.clipped ? s.clip.Intersect(r) : r;
        s.clipped = true;
    }
    for (Transform* c : t.Children()) Visit(*c, s, layers, false);
    // Added after the children so that, within this layer, the shape is cleared only once the
    // content tested against it has been listed.
    for (CanvasEntry& e : clears) layers[layer].items.push_back(std::move(e));
}
}  // namespace

void detail::RegisterCanvas(Canvas* c) {
    Registry().emplace_back(c);
}
void detail::UnregisterCanvas(Canvas* c) {
    // Also drops references whose canvas is already gone.
    std::erase_if(Registry(), [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}
const std::vector<CanvasEntry>& detail::CanvasEntries() {
    return Entries();
}

void Canvas::OnEnable() {
    detail::RegisterCanvas(this);
}
void Canvas::OnDisable() {
    detail::UnregisterCanvas(this);
}

bool Canvas::IsRootCanvas() const {
    for (Transform* p = GetTransform().GetParent(); p; p = p->GetParent())
        if (p->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Climbs to the top without stopping at the first hit, so the outermost canvas wins; with none
    // above, it is this one.
    for (Transform* p = GetTransform().GetParent(); p; p = p->GetParent())
        if (auto* c = p->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

// Null for an overlay canvas and for a camera canvas with no camera set. Only a world-space canvas
// falls back to the main camera.
const Camera* Canvas::EventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera) return nullptr;
    return worldCamera ? worldCamera.Get() : Camera::Main();
}

void Canvas::PlaceRoot() {
    if (!IsRootCanvas()) return;
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    scaleFactor = (scaler && scaler->IsEnabled()) ? scaler->ComputeScale(screen) : 1.0f;
    // A world-space canvas keeps its own placement; just its scaleFactor is refreshed.
    if (renderMode == RenderMode::WorldSpace) return;
    RectTransform& rt = GetRectTransform();
    const float s = scaleFactor;
    rt.anchorMin = rt.anchorMax = glm::vec2(0);
    rt.pivot = glm::vec2(0.5f);
    // The rect is sized in canvas units and scaled back up by the transform. On a 1920x1080 screen
    // with scale 1.5 it is 1280x720, centred at (960, 540).
    rt.sizeDelta = screen / s;
    rt.anchoredPosition = screen * 0.5f;
    Transform& t = GetTransform();
    const glm::vec3 pos(screen * 0.5f, 0);
    Transform* parent = t.GetParent();
    if (!parent) {
        if (t.GetLocalScale() != glm::vec3(s)) t.SetLocalScale(glm::vec3(s));
        if (t.GetLocalRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        if (t.GetLocalPosition() != pos) t.SetLocalPosition(pos);
        return;
    }
    // A screen canvas kept under a world object (a shop's screen inside its set) still covers the
    // screen: undo the parent's placement. Near-equal values are left alone so a turned parent's
    // rounding does not mark the canvas changed every frame.
    const glm::vec3 ps = parent->GetLossyScale();
    // Dividing out the parent's scale leaves s overall: with s of 1.5 under a parent scaled by 2,
    // the local scale is 0.75. A parent axis scaled to about zero counts as 1 to avoid dividing by
    // zero.
    auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 1.0f; };
    const glm::vec3 scale(s * inv(ps.x), s * inv(ps.y), s * inv(ps.z));
    auto near = [](const glm::vec3& a, const glm::vec3& b, float eps) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps))); };
    if (!near(t.GetLocalScale(), scale, 1e-5f)) t.SetLocalScale(scale);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    if (std::fabs(std::fabs(glm::dot(t.GetRotation(), glm::quat(1, 0, 0, 0))) - 1.0f) > 1e-6f) t.SetRotation(glm::quat(1, 0, 0, 0));
    if (!near(t.GetPosition(), pos, 1e-3f)) t.SetPosition(pos);
}

void Canvas::ForceUpdateCanvases() {
    // Copied out of the registry first, so a canvas enabled or disabled during the walk cannot
    // disturb the iteration; one destroyed meanwhile is skipped below.
    std::vector<Ref<Canvas>> roots;
    for (const Ref<Canvas>& r : Registry())
        if (r && r->IsActiveAndEnabled() && r->IsRootCanvas()) roots.push_back(r);
    std::vector<Layer> layers;
    for (const Ref<Canvas>& r : roots) {
        Canvas* c = r.Get();
        if (!c) continue;
        c->PlaceRoot();
        layers.push_back({c->sortingOrder, {}});
        VisitState s;
        s.layer = layers.size() - 1;
        s.canvas = c;
        Visit(c->GetTransform(), s, layers, true);
    }
    // Must be stable: layers with equal sorting order keep the order they were created in, which
    // follows registration for roots and tree order for nested canvases.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
    auto& entries = Entries();
    entries.clear();
    for (auto& l : layers)
        for (auto& e : l.items) entries.push_back(std::move(e));
}

}  // namespace engine
