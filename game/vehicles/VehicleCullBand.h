#pragma once
#include "engine/core/Event.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
class ImplCullableObject;

// The vehicle's cullable object on this object, or null.
ImplCullableObject* FindImplCullableObject(const engine::GameObject& go);
// The same, as a component (for handles).
engine::Component* FindCullableComponent(const engine::GameObject& go);
// Its band event (-1 culled, 0 near, 1 far), or null.
engine::Event<int>* FindLODChangedEvent(const engine::GameObject& go);
