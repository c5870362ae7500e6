/*
 * Declares a break visual without motion: a single routine does the waiting, the hiding and the
 * report.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/world/props/DestructibleGraphic.h"

// The prop vanishes after a moment.
class DisappearGraphic : public DestructibleGraphic {
    GT_TYPE(DisappearGraphic, DestructibleGraphic)
public:
    engine::Ref<engine::GameObject> targetGraphic;
    // Seconds from the start of the break until the graphic is hidden and completion is reported.
    float waitBeforeDestroyed = 3;

    void InitializeDestroyAnimation(const glm::vec3& hitPosition, std::function<void()> onComplete) override;
    void ResetGraphic() override;

private:
    engine::Routine Vanish(std::function<void()> onComplete);
};
