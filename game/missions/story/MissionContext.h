#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class MissionSystem;

// Stores the end of the gameplay tutorial in the tutorial-progress record.
class MissionContext : public engine::Component {
    GT_TYPE(MissionContext, engine::Component)
protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Subscribe();
    void OnTutorialCompleted();
    engine::Ref<MissionSystem> service_;
};
