#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

// Routes the mouse (pointer -1, left button) and every touch (pointer = finger id) to the UI:
// each frame in the input phase, after the InputSystem, it raycasts the canvases' graphics
// (the topmost raycast target whose canvas groups block raycasts), then sends enter/exit, down,
// begin drag/drag, up, click and end drag, and scroll-wheel events. Also tracks the selected
// object (input fields take keyboard text while selected).
class EventSystem : public WorldSystem {
public:
    EventSystem();
    ~EventSystem() override;
    static EventSystem* Current();

    void OnInput() override;

    // Pixels a pressed pointer moves before a drag begins.
    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

    // Hits at a screen point, topmost first; pass an empty list.
    void RaycastAll(glm::vec2 screenPosition, std::vector<RaycastResult>& out) const;
    // The mouse pointer, or any live touch, is over a UI raycast target.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);
    // The last pointer state, or null when unknown (tests, debugging).
    const PointerEventData* GetPointer(int pointerId) const;

    // Processes one pointer now (the frame's routing uses it for the mouse and each touch).
    void ProcessPointer(int pointerId, glm::vec2 position, bool pressed, bool released,
                        glm::vec2 scroll = {});
    // Forgets a pointer (a touch ended): exits what it was over.
    void RemovePointer(int pointerId);

private:
    PointerEventData& Pointer(int id);
    void HandleEnterExit(PointerEventData& e, GameObject* newEnter);
    void Press(PointerEventData& e);
    void Release(PointerEventData& e);
    void Drag(PointerEventData& e);

    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine
