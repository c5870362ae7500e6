#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/FXVisual.h"
#include "game/world/props/DestructibleGraphic.h"

// A broken hydrant sprays water for a while; its model stays.
class HydrantBroken : public DestructibleGraphic {
    GT_TYPE(HydrantBroken, DestructibleGraphic)
public:
    engine::Ref<engine::GameObject> targetGraphic;
    std::string hydrantWaterFx = "visual_hydrant_water_fx";
    float fxDuration = 5;
    float waitBeforeDestroy = 3;
    // The jet in use; run-time.
    engine::Ref<FXVisual> waterFx;

    void InitializeDestroyAnimation(const glm::vec3& hitPosition, std::function<void()> onComplete) override;
    void ResetGraphic() override;

protected:
    void Awake() override;

private:
    engine::Routine Spray(std::function<void()> onComplete);
    void StopWater();
};
