/*
 * Copies the target's position onto this object at each update; with no target to resolve, the
 * object keeps its last position.
 */
#include "game/framework/PointTrafficFollow.h"

#include "engine/core/Transform.h"

GT_DEFINE_TYPE(PointTrafficFollow, "PointTrafficFollow") {
    t.Field("PointFollow", &PointTrafficFollow::PointFollow);
}

void PointTrafficFollow::Update() {
    if (engine::GameObject* target = PointFollow.Get())
        GetTransform().SetPosition(target->GetTransform().GetPosition());
}
