#include "game/missions/side/SurvivalTracker.h"

GT_DEFINE_TYPE(SurvivalTracker, "SurvivalTracker") {
    t.Field("targetDefend", &SurvivalTracker::targetDefend);
}

glm::vec3 SurvivalTracker::posTarget() const {
    const engine::Transform* target = targetDefend.Get();
    return target ? target->GetPosition() : GetTransform().GetPosition();
}
