/*
 * Turns mouse and touch input into calls on handler components. Each frame OnInput updates the
 * canvases, then sends the active pointers through ProcessPointer, which finds the topmost graphic
 * under the pointer, sends exit and enter, and then handles press, drag and release in that order.
 * The state that links these steps lives in one PointerEventData per pointer: Press records which
 * objects took the press and may be dragged, and Drag and Release act on them. Targets are kept as
 * Ref, since a handler may remove an object between two events.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
EventSystem* g_current = nullptr;
constexpr int kMouseId = -1;
constexpr float kDoubleClickSeconds = 0.3f;

bool IsAncestorOrSelf(GameObject* ancestor, GameObject* of) {
    for (Transform* t = of ? &of->GetTransform() : nullptr; t; t = t->GetParent())
        if (&t->GetGameObject() == ancestor) return true;
    return false;
}
}  // namespace

EventSystem::EventSystem() {
    g_current = this;
}
EventSystem::~EventSystem() {
    if (g_current == this) g_current = nullptr;
}
EventSystem* EventSystem::Current() {
    return g_current;
}

PointerEventData& EventSystem::Pointer(int id) {
    auto& p = pointers_[id];
    if (!p) {
        p = std::make_unique<PointerEventData>();
        p->pointerId = id;
    }
    return *p;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

void EventSystem::OnInput() {
    // Brings layout and the entry list up to date first, since the raycasts below read both.
    Canvas::ForceUpdateCanvases();
    // The mouse takes part once it has moved or clicked, so a resting cursor at the origin
    // hovers nothing.
    const bool mouseActive = Input::MouseDelta() != glm::vec2(0) || Input::GetMouseButtonDown(0) ||
                             Input::GetMouseButtonUp(0) || Input::GetMouseButton(0) ||
                             Input::MouseScrollDelta() != glm::vec2(0);
    // Once its pointer exists, the mouse is processed even at rest, so hover follows graphics that
    // move under it.
    if (mouseActive || pointers_.count(kMouseId))
        ProcessPointer(kMouseId, Input::MousePosition(), Input::GetMouseButtonDown(0),
                       Input::GetMouseButtonUp(0), Input::MouseScrollDelta());

    std::vector<int> seen;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // A negative id could collide with the mouse's -1 in pointers_.
        if (t.fingerId < 0) continue;
        const bool began = t.phase == TouchPhase::Began;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer(t.fingerId, t.position, began, ended);
        if (ended)
            RemovePointer(t.fingerId);
        else
            seen.push_back(t.fingerId);
    }
    // Ids are gathered first because RemovePointer erases from the map being walked. The mouse's
    // id is below 0, so its pointer stays.
    std::vector<int> gone;
    for (const auto& [id, p] : pointers_)
        if (id >= 0 && std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
    for (int id : gone) {
        PointerEventData& e = Pointer(id);
        // The finger vanished without an ended phase, so its press is closed here and handlers
        // still get their up and end-drag events.
        if (e.pressed_) Release(e);
        RemovePointer(id);
    }
}

void EventSystem::RaycastAll(glm::vec2 screenPosition, std::vector<RaycastResult>& out) const {
    const auto& entries = detail::CanvasEntries();
    int index = 0;
    // Entries are in drawing order, so walking them backwards yields the topmost hit first, with
    // index 0.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        Canvas* c = it->canvas.Get();
        if (!g || !c || !g->raycastTarget || !it->blocksRaycasts || !g->IsActiveAndEnabled() ||
            !c->IsActiveAndEnabled())
            continue;
        // The Clear entry repeats the mask's graphic, which would otherwise be hit twice.
        if (it->stencil == CanvasEntry::StencilPass::Clear) continue;
        if (it->clipped && !it->clip.Contains(screenPosition)) continue;
        if (!g->Raycast(screenPosition, c->RootCanvas()->EventCamera())) continue;
        RaycastResult r;
        r.gameObject = &g->GetGameObject();
        r.graphic = g;
        r.screenPosition = screenPosition;
        r.index = index++;
        out.push_back(r);
    }
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, p] : pointers_)
        if (p->pointerCurrentRaycast.IsValid()) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointer(pointerId);
    return p && p->pointerCurrentRaycast.IsValid();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Calls made from inside OnSelect or OnDeselect are ignored, so the two cannot recurse.
    if (selecting_ || selected_.Get() == go) return;
    selecting_ = true;
    Ref<GameObject> old = selected_;
    selected_ = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old.Get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::ProcessPointer(int pointerId, glm::vec2 position, bool pressed, bool released,
                                 glm::vec2 scroll) {
    PointerEventData& e = Pointer(pointerId);
    // A pointer seen for the first time has no earlier position, so its delta is 0 rather than a
    // jump from the origin.
    e.delta = e.seen_ ? position - e.position : glm::vec2(0);
    e.seen_ = true;
    e.position = position;
    std::vector<RaycastResult> hits;
    RaycastAll(position, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    HandleEnterExit(e, e.pointerCurrentRaycast.gameObject.Get());
    // In this order, a press and release within one frame still gives a full click.
    if (pressed) Press(e);
    Drag(e);
    if (released && e.pressed_) Release(e);
    if (scroll != glm::vec2(0) && e.pointerCurrentRaycast.IsValid()) {
        e.scrollDelta = scroll;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(e.pointerCurrentRaycast.gameObject.Get(),
                                                        [&](IScrollHandler& h) { h.OnScroll(e); });
        e.scrollDelta = glm::vec2(0);
    }
}

void EventSystem::RemovePointer(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    HandleEnterExit(*it->second, nullptr);
    pointers_.erase(it);
}

// Moving from child A to child B of a panel sends exit to A and enter to B, and nothing to the
// panel. With no old target, the new one and all its parents are entered.
void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
    GameObject* old = e.pointerEnter.Get();
    if (old == newEnter) return;
    // The first ancestor of the old target that also holds the new one gets neither event.
    GameObject* common = nullptr;
    for (Transform* t = old ? &old->GetTransform() : nullptr; t && newEnter; t = t->GetParent())
        if (IsAncestorOrSelf(&t->GetGameObject(), newEnter)) {
            common = &t->GetGameObject();
            break;
        }
    std::vector<Ref<GameObject>> exits, enters;
    for (Transform* t = old ? &old->GetTransform() : nullptr; t && &t->GetGameObject() != common;
         t = t->GetParent())
        exits.emplace_back(&t->GetGameObject());
    for (Transform* t = newEnter ? &newEnter->GetTransform() : nullptr; t && &t->GetGameObject() != common;
         t = t->GetParent())
        enters.emplace_back(&t->GetGameObject());
    e.pointerEnter = newEnter;
    for (auto& go : exits)
        ExecuteEvents::Execute<IPointerExitHandler>(go.Get(),
                                                    [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto& go : enters)
        ExecuteEvents::Execute<IPointerEnterHandler>(go.Get(),
                                                     [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::Press(PointerEventData& e) {
    e.pressed_ = true;
    e.eligibleForClick = true;
    e.delta = glm::vec2(0);
    e.dragging = false;
    // Reset on each press, since OnInitializePotentialDrag may have turned it off for the last
    // one.
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    // Stays at the press position until a drag begins. With a threshold of 10, a press at x 100
    // and moves to 106 and 112, the drag starts at 112 and its first delta is 12.
    e.lastDragPosition_ = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    GameObject* hit = e.pointerCurrentRaycast.gameObject.Get();

    // A press outside the selected object, or on nothing, clears the selection. This comes before
    // OnPointerDown, so a down handler can select anew.
    if (selected_ && ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.Get())
        SetSelectedGameObject(nullptr);

    const float now = static_cast<float>(Time::RealtimeSinceStartup());
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles only clicks can still take the press.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (press && press == e.pointerPress.Get() && now - e.clickTime < kDoubleClickSeconds)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now > 0 ? now : 1e-6f;
    e.pointerPress = press;
    e.rawPointerPress = hit;
    // Looked up on its own, so a parent can be dragged while a child holds the press.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (e.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            e.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Drag(PointerEventData& e) {
    if (!e.pressed_ || !e.pointerDrag || e.position == e.lastDragPosition_) return;
    if (!e.dragging) {
        const float moved = glm::length(e.position - e.pressPosition);
        if (e.useDragThreshold && moved < static_cast<float>(pixelDragThreshold)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag.Get(),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // A drag taken by another object (a scroll view under a button) cancels the press.
        if (e.pointerPress && e.pointerPress != e.pointerDrag) {
            ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(),
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // Release then finds neither a press object nor eligibility, so no second up and no
            // click follow. When one object is both pressed and dragged, it keeps its press and
            // can still get a click.
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
    }
    // The handlers above may have removed the drag target.
    if (!e.pointerDrag) return;
    const glm::vec2 frameDelta = e.delta;
    // OnDrag sees the motion since the last drag event; the frame's delta is put back afterwards.
    e.delta = e.position - e.lastDragPosition_;
    e.lastDragPosition_ = e.position;
    ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
    e.delta = frameDelta;
}

void EventSystem::Release(PointerEventData& e) {
    GameObject* hit = e.pointerCurrentRaycast.gameObject.Get();
    if (e.pointerPress)
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the release to land on the same object as the press. If a child took the press
    // through its down handler alone, a click handler on its parent gets nothing.
    if (e.pointerPress && e.pointerPress.Get() == clickHandler && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.pointerDrag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared after the events, so the handlers can still read the press and drag state.
    e.pressed_ = false;
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
}

}  // namespace engine
