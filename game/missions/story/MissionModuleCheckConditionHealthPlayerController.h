#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MissionSystem;
class EntityHealth;

// Asks for the running mission's end (failed) when the player dies.
class MissionModuleCheckConditionHealthPlayerController : public engine::Component {
    GT_TYPE(MissionModuleCheckConditionHealthPlayerController, engine::Component)
public:
    engine::Ref<MissionSystem> _missionSystem;
    engine::Ref<EntityHealth> _characterHealth;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerDeath();
    uint64_t deathToken_ = 0;
};
