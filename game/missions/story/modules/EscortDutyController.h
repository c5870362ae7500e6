#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/story/StoryMissionTypes.h"

class AddHUDForTargetController;
class CharacterInteractor;
class MissionSystem;

// The escort: interaction is locked while the player walks the target module's bot to the end of
// its route; there the bot waits, and the mission completes once the player is within 3 m.
class EscortDutyController : public engine::Component {
    GT_TYPE(EscortDutyController, engine::Component)
public:
    static constexpr float kArrived = 1.5f;
    static constexpr float kPlayerNear = 3;

    engine::Ref<AddHUDForTargetController> _botController;
    engine::Ref<CharacterInteractor> characterInteractor;
    engine::Ref<MissionSystem> _missionSystem;
    bool flag = false;
    bool setInitFlag = false;

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void RemoveBot(MissionEndType type);
    void Unlock();
    bool locked_ = false;
};
