/*
 * Finds a vehicle's cullable object and its band event, so callers need not include its type.
 */
#include "game/vehicles/VehicleCullBand.h"

#include "engine/core/GameObject.h"
#include "game/render_tools/ImplCullableObject.h"

ImplCullableObject* FindImplCullableObject(const engine::GameObject& go) {
    return go.GetComponent<ImplCullableObject>();
}

engine::Component* FindCullableComponent(const engine::GameObject& go) {
    return FindImplCullableObject(go);
}

// The pointer leads into the component, so it must not outlive it.
engine::Event<int>* FindLODChangedEvent(const engine::GameObject& go) {
    ImplCullableObject* c = FindImplCullableObject(go);
    return c ? &c->OnLODChangedEvt : nullptr;
}
