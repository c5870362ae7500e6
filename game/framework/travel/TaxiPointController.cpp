/*
 * Reads a taxi point's position from its transform at each call.
 */
#include "game/framework/travel/TaxiPointController.h"

#include "engine/core/Transform.h"

GT_DEFINE_TYPE(TaxiPointController, "TaxiPointController") {}

glm::vec3 TaxiPointController::PointPos() const {
    return GetTransform().GetPosition();
}
