#pragma once
#include "engine/core/Component.h"
#include "game/framework/MissionSystem.h"

// The story mission entry; its missionSystem is the story mission service.
class ActivitySystem : public engine::Component {
    GT_TYPE(ActivitySystem, engine::Component)
public:
    static ActivitySystem* Instance();

    engine::Ref<MissionSystem> missionSystem;
};
