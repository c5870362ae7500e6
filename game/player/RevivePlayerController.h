#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class DollyCart;
}
class EntityHealth;
class PlayerSpawner;

// On the spawner's object: at the player's death shows the death camera, takes the money
// penalty, removes the body and has the spawner respawn the player near where they died.
class RevivePlayerController : public engine::Component {
    GT_TYPE(RevivePlayerController, engine::Component)
public:
    engine::Ref<EntityHealth> currentPlayer;
    engine::Ref<PlayerSpawner> _playerSpawner;
    std::function<void(float)> currentTickDelayRespawn;
    // The death camera's dolly cart; its object is switched on while the player is dead.
    engine::Ref<engine::DollyCart> CamDeath;
    // The death camera's anchor, moved to the player.
    engine::Ref<engine::GameObject> ObjCam;

    // Watches the registry's local character; subscribed exactly once.
    void Initialize();
    void RevivePlayer();
    void TestTicking(float tick);
    // The amount the last death took.
    float LastPenalty() const { return penalty_; }

private:
    engine::Routine DeathSequence(engine::Ref<EntityHealth> dead);
    float TakePenalty();
    void SetDeathCamera(bool on);

    float penalty_ = 0;
    bool penaltyTaken_ = false;
};
