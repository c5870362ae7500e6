/*
 * Turns each listed part a step further on every call, by an angle taken from its speed, a
 * multiplier and the elapsed time.
 */
#include "game/vehicles/PartControllers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(Propellers, "Propellers") {
    t.Field("propellerObject", &Propellers::propellerObject)
        .Field("rotationAxis", &Propellers::rotationAxis)
        .Field("rotationSpeed", &Propellers::rotationSpeed);
}

GT_DEFINE_TYPE(PartControllers, "PartControllers") {
    t.Field("propellers", &PartControllers::propellers);
}

void PartControllers::Spin(float multiplier, float seconds) {
    for (const Propellers& p : propellers) {
        engine::GameObject* part = p.propellerObject.Get();
        if (!part || engine::math::SqrMagnitude(p.rotationAxis) == 0) continue;
        engine::Transform& t = part->GetTransform();
        // At 720 degrees per second, multiplier 0.5 and 0.02 s this is 7.2 degrees. Multiplying on
        // the right turns the part about its own axis, whatever its present rotation.
        const float degrees = p.rotationSpeed * multiplier * seconds;
        t.SetLocalRotation(t.GetLocalRotation() * engine::math::AngleAxis(degrees, p.rotationAxis));
    }
}
