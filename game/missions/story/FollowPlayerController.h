#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MissionSystem;

// Keeps its object on the player (a ring around the player in a mission scene).
class FollowPlayerController : public engine::Component {
    GT_TYPE(FollowPlayerController, engine::Component)
public:
    bool isFollow = true;
    engine::Ref<MissionSystem> _missionSystem;

protected:
    void Update() override;
};
