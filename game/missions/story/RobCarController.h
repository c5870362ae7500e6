#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MissionSystem;
class CharacterControlEntity;
class CharacterInteractor;
namespace engine {
class GameObject;
}

// Steal-the-car goal: the mission is complete once the player is within 3 m of the marker.
class RobCarController : public engine::Component {
    GT_TYPE(RobCarController, engine::Component)
public:
    static constexpr float kReach = 3;

    engine::Ref<engine::GameObject> HUD;
    engine::Ref<MissionSystem> _missionSystem;
    engine::Ref<CharacterControlEntity> player;
    engine::Ref<CharacterInteractor> characterInteractor;
    bool flagInit = false;
    bool flag = false;

protected:
    void Update() override;
};
