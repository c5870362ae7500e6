#pragma once
// Lookups shared by the vehicle's presentation: its parts sit on the vehicle's root object or on
// children of it, so they search upward.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/framework/entity/IVehicleController.h"

namespace vehicle_lookup {

// The nearest T from the parent upward (inactive ones included), else on this object.
template <class T>
T* InParents(engine::Component& c) {
    engine::Transform* parent = c.GetTransform().GetParent();
    if (T* found = parent ? parent->GetGameObject().GetComponentInParent<T>(true) : nullptr) return found;
    return c.GetComponent<T>();
}

// The first vehicle controller view from `from` upward, and the component that carries it
// (kept as a handle by callers, since the view itself cannot be).
inline IVehicleController* ControllerFrom(const engine::Transform* from, engine::Component** owner = nullptr) {
    for (const engine::Transform* t = from; t; t = t->GetParent())
        for (engine::Component* c : t->GetGameObject().GetComponents<engine::Component>())
            if (auto* vc = dynamic_cast<IVehicleController*>(c)) {
                if (owner) *owner = c;
                return vc;
            }
    if (owner) *owner = nullptr;
    return nullptr;
}

// The first vehicle controller view on this object only.
inline IVehicleController* ControllerOn(const engine::GameObject& go) {
    for (engine::Component* c : go.GetComponents<engine::Component>())
        if (auto* vc = dynamic_cast<IVehicleController*>(c)) return vc;
    return nullptr;
}

}  // namespace vehicle_lookup
