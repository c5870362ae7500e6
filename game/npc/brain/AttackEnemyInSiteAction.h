#pragma once
#include "game/npc/brain/DetectRequestField.h"
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// A hostile NPC that goes for the player once the player comes within its detection range and
// never gives up until the player is dead.
class AttackEnemyInSiteAction : public StateAction {
    GT_TYPE(AttackEnemyInSiteAction, StateAction)
public:
    struct MovementProfile {
        GT_RECORD(MovementProfile)
    public:
        float Radius = 0;
        float ResetTime = 0;
        float RatioToAttackDistance = 0;
    };

    float distanceToAttack = 0;
    float attackError = 0;
    float errorRadius = 2;
    MovementProfile _movementProfile;
    DetectRequestField _characterDetection;
    // Rewritten by every tick; shared by every NPC of the asset.
    int playerId = 0;

    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
