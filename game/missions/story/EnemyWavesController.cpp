/*
 * Works out the place on every call, so a target that moves or is replaced is followed at once.
 */
#include "game/missions/story/EnemyWavesController.h"

GT_DEFINE_TYPE(EnemyWavesController, "EnemyWavesController") {
    t.Field("targetDefend", &EnemyWavesController::targetDefend);
}

glm::vec3 EnemyWavesController::posTarget() const {
    const engine::Transform* target = targetDefend.Get();
    return target ? target->GetPosition() : GetTransform().GetPosition();
}
