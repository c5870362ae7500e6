/*
 * Gives access to the main camera, tells whether the mouse is over UI and turns a canvas element's
 * position into a world position through that camera.
 */
#include "game/framework/util/Helpers.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

engine::Camera* Helpers::Camera() {
    // Shared by all calls and looked up again whenever the reference is empty.
    static engine::Ref<engine::Camera> cached;
    if (!cached) cached = engine::Camera::Main();
    return cached.Get();
}

bool Helpers::IsOverUI() {
    engine::EventSystem* events = engine::EventSystem::Current();
    // Without an event system nothing counts as UI.
    if (!events) return false;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(engine::Input::MousePosition(), hits);
    return !hits.empty();
}

// Takes the element's x and y as a screen point. A failed conversion gives (0, 0), which callers
// cannot tell from a real hit at the origin.
glm::vec2 Helpers::GetWorldPositionOfCanvasElement(const engine::RectTransform& element) {
    const glm::vec3 p = element.GetTransform().GetPosition();
    glm::vec3 world(0);
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(element, glm::vec2(p.x, p.y), Camera(),
                                                                         world))
        return glm::vec2(0);
    return glm::vec2(world.x, world.y);
}
