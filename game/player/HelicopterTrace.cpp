// The helicopter's member of the frame trace (null without one in the scene):
//   "helicopter": {"altitude": m, "lift": N, "weight": N, "velocity": [x, y, z], "onSurface": b}
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/HelicopterPhysics1.h"

namespace {

engine::Value HelicopterValue() {
    engine::World* world = engine::World::Current();
    const HelicopterPhysics1* heli = world ? FrameTrace::FindFirst<HelicopterPhysics1>(*world) : nullptr;
    if (!heli) return engine::Value();
    engine::Value v = engine::Value::MakeObject();
    v.Set("altitude", engine::Value(heli->GetTransform().GetPosition().y));
    v.Set("lift", engine::Value(heli->currentLift));
    v.Set("weight", engine::Value(heli->weightLift));
    engine::Value velocity = engine::Value::MakeArray();
    const engine::Rigidbody* body = heli->helicopter.Get();
    const glm::vec3 vel = body ? body->GetVelocity() : glm::vec3(0);
    for (int i = 0; i < 3; ++i) velocity.Push(engine::Value(vel[i]));
    v.Set("velocity", std::move(velocity));
    v.Set("onSurface", engine::Value(heli->onSurface));
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("helicopter", HelicopterValue), true);

}  // namespace
