#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DefendMissionUIController;
class EnemyWavesController;

// Scene references of a defence, kept together for the scene's bindings.
class WapperDefendMission : public engine::Component {
    GT_TYPE(WapperDefendMission, engine::Component)
public:
    engine::Ref<DefendMissionUIController> _uIController;
    engine::Ref<EnemyWavesController> _enemyWavesController;
};
