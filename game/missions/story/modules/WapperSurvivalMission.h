#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DefendMissionUIController;
class EnemyWavesController;
class TicksController;

// Scene references of a holdout: the waves, their countdown and the survival HUD. The scene has
// no other binding, so this starts the countdown with the waves and shows it on the HUD.
class WapperSurvivalMission : public engine::Component {
    GT_TYPE(WapperSurvivalMission, engine::Component)
public:
    engine::Ref<DefendMissionUIController> _uIController;
    engine::Ref<EnemyWavesController> _enemyWavesController;
    engine::Ref<TicksController> _ticksController;

protected:
    void Update() override;

private:
    void OnSecondsLeft(float seconds);
    void OnNewWave(bool coming, float secondsLeft);
    bool bound_ = false;
    int waves_ = 0;
};
