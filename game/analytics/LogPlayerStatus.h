#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class PlayerSpawner;

// Reports each spawn of the player's character after it starts listening (every respawn).
class LogPlayerStatus : public engine::Component {
    GT_TYPE(LogPlayerStatus, engine::Component)
public:
    engine::Ref<PlayerSpawner> playerSpawner;

    void PlayerReviceEvt();

protected:
    void Start() override;

private:
    engine::Routine AttachWhenReady();
};
