#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    glm::vec2 screenPosition{0};
    int index = 0;  // 0 is the topmost
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

// One pointer (the mouse, id -1, or a finger by its id) as the handlers see it.
class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    glm::vec2 position{0};
    // Pointer motion this frame; inside a drag event, the motion since the previous drag event.
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    glm::vec2 scrollDelta{0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the object the pointer is over
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // what was hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // the object being dragged
    bool eligibleForClick = false;
    bool dragging = false;
    // A potential-drag handler may turn the threshold off so dragging starts at the first motion.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    // Set by a handler to mark the event as handled (informational).
    bool used = false;

    bool IsPointerMoving() const { return delta != glm::vec2(0); }
    bool IsPressed() const { return pressed_; }

private:
    friend class EventSystem;
    bool pressed_ = false;
    bool seen_ = false;
    glm::vec2 lastDragPosition_{0};
};

// Handlers: components implement these; events go to the first object with a handler from the
// hit object upward (enter and exit go to every object the pointer entered or left).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Sends events to handlers on objects.
class ExecuteEvents {
public:
    // Every active and enabled handler on the object; false when it has none.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go || !go->ActiveInHierarchy()) return false;
        bool any = false;
        // Copy first: a handler may add or remove components.
        std::vector<Ref<Component>> list;
        for (const auto& c : go->Components())
            if (dynamic_cast<H*>(c.get())) list.emplace_back(c.get());
        for (const Ref<Component>& c : list) {
            if (!c || !c->IsActiveAndEnabled()) continue;
            any = true;
            fn(*dynamic_cast<H*>(c.Get()));
        }
        return any;
    }
    // The first object from go upward with an active and enabled handler, or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->GetParent()) {
            GameObject& o = t->GetGameObject();
            if (!o.ActiveInHierarchy()) continue;
            for (const auto& c : o.Components())
                if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return &o;
        }
        return nullptr;
    }
    // Execute on GetEventHandler's object; returns it (null when none handled).
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }
};

}  // namespace engine
