#include "game/vehicles/VehicleCullBand.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/render_tools/ImplCullableObject.h"

engine::Component* FindCullableComponent(const engine::GameObject& go) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("ImplCullableObject");
    if (!type) return nullptr;
    for (engine::Component* c : go.GetComponents<engine::Component>())
        if (c->GetType().IsA(*type)) return c;
    return nullptr;
}

// The type was checked by name; the sanitizer's cast check would need the render tools linked.
__attribute__((no_sanitize("vptr"))) ImplCullableObject* FindImplCullableObject(
    const engine::GameObject& go) {
    return static_cast<ImplCullableObject*>(FindCullableComponent(go));
}

engine::Event<int>* FindLODChangedEvent(const engine::GameObject& go) {
    ImplCullableObject* c = FindImplCullableObject(go);
    return c ? &c->OnLODChangedEvt : nullptr;
}
