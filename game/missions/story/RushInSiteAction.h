#pragma once
#include "engine/core/Ref.h"
#include "game/missions/side/SurvivalTracker.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/npc/brain/StateAction.h"

class NPCBrainStateMachine;

// The brain actions of mission attackers that run at a defended target without attacking. They
// live with the mission trackers they read.
namespace Core::AI::Implementation {

// Runs a brain toward T at speed 3 until its state changes; the stop distance is zeroed on the
// first moving tick, so the arrival test holds only for one already there.
void RushToward(NPCBrainStateMachine& brain, const glm::vec3& T, float delta);

// Rushes at the survival mission's defended target.
class RushInSiteAction : public StateAction {
    GT_TYPE(RushInSiteAction, StateAction)
public:
    // Found on first use and shared by every NPC of the asset.
    engine::Ref<SurvivalTracker> _survivalTracker;

    void Execute(IStateMachine& machine, float delta) override;
};

// Rushes at the enemy-waves controller's defended place, from the very first tick.
class RushInSiteForTutorialAction : public StateAction {
    GT_TYPE(RushInSiteForTutorialAction, StateAction)
public:
    engine::Ref<EnemyWavesController> _survivalTracker;

    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
