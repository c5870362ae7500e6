/*
 * Records the object's position at start and snaps it back once the straight-line distance reaches
 * the limit; a limit of 0 holds it at its start.
 */
#include "game/framework/ResetPosition.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(ResetPosition, "ResetPosition") {
    t.Field("distanceToReset", &ResetPosition::distanceToReset);
}

void ResetPosition::Start() {
    startPosition = GetTransform().GetPosition();
}

void ResetPosition::Update() {
    if (engine::math::Distance(startPosition, GetTransform().GetPosition()) >= distanceToReset)
        GetTransform().SetPosition(startPosition);
}
