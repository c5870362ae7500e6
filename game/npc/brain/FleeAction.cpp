/*
 * Makes an NPC sprint round a path from point to point. While the transition time runs, each step
 * without a route tries to find the nearest path; after that the NPC follows the stored points and
 * wraps at the end. Route, index and countdown live in the brain's status state, which Execute
 * copies and stores again after changing it.
 */
#include "game/npc/brain/FleeAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/pedestrians/PathSystem.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(FleeAction, "FleeAction") {}

namespace {
constexpr float kFleeSpeed = 4.0f;

// FoundPath is set last, after both lookups succeed, so a failed try leaves it false and the next
// transition step searches again.
void FindFleePath(NPCBrainStateMachine& brain, MachineStatusState& state) {
    PathSystem* paths = PathSystem::Instance();
    glm::vec3 closest{0};
    if (!paths || !paths->TryFindClosest(brain.GetTransform().GetPosition(), closest)) return;
    int pathIndex = 0, positionIndex = 0;
    if (!paths->GetPathAndIndex(closest, pathIndex, positionIndex)) {
        GT_LOG_ERROR("dont find the target index");
        return;
    }
    state.FleeIndex = positionIndex;
    SharedArray<glm::vec3> points;
    if (!paths->TryGetPathByIndex(pathIndex, points)) {
        GT_LOG_ERROR("Dont find the flee positions");
        return;
    }
    state.FleePositions = points;
    state.FoundPath = true;
}
}  // namespace

void FleeAction::Execute(IStateMachine& machine, float delta) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    BotMovementController* move = brain->MoveSystem();
    NPCNavmeshSystem* nav = brain->NavigationSystem();
    if (!move || !nav) {
        LogMissingOnce(*this, *brain, "BotMovementController or NPCNavmeshSystem");
        return;
    }
    // Switches to slot 0 unless the NPC already counts as hand melee.
    if (CharacterInventory* inventory = brain->InventorySystem(); inventory && !inventory->IsHandMelee())
        inventory->SwitchIndex(0);
    CharacterReaction* reaction = brain->ReactionSystem();
    if (EntityHealth* health = brain->HealthSystem()) {
        engine::GameObject* attacker = nullptr;
        switch (LookupEntity(health->LastAttackerId, attacker)) {
            case EntityLookup::Gone:
                brain->SetCurrentState(brain->InitialState());
                brain->GetGameObject().SetActive(false);
                break;
            case EntityLookup::Found:
            case EntityLookup::Inactive:
                // Stress holds while it runs; the escape's reset starts the countdowns again.
                if (reaction) reaction->isInternalUpdate = false;
                break;
            case EntityLookup::NotRegistered:
                break;
        }
    }
    // Copied only after the attacker check, since SetCurrentState may have changed the status and
    // an older copy would undo that when stored.
    MachineStatusState state = brain->StatusState();
    if (NPCTrafficDriver* driver = brain->TrafficDriver()) driver->PlayArgueState(false);
    if (state.CurrentTransitionTime > 0) {
        state.CurrentTransitionTime -= delta;
        if (!state.FoundPath) FindFleePath(*brain, state);
        brain->SetStatusState(state);
        return;
    }
    const size_t count = state.FleePositions.Length();
    // The search belongs to the transition, so without a route by now the step ends before
    // movement is touched.
    if (!state.FoundPath || count == 0) return;
    // Brings an index outside the stored path back to the first point, as the lookups below do not
    // check it.
    if (state.FleeIndex < 0 || static_cast<size_t>(state.FleeIndex) >= count) state.FleeIndex = 0;
    if (move->IsAtDestination(state.FleePositions[static_cast<size_t>(state.FleeIndex)])) {
        // With five points, 3 leads to 4 and 4 wraps to 0, so the flight goes on until the brain
        // leaves this state.
        state.FleeIndex = static_cast<size_t>(state.FleeIndex) + 1 < count ? state.FleeIndex + 1 : 0;
        brain->SetStatusState(state);
    }
    move->Stop(false);
    move->SetIsSprint(true);
    move->_speed = kFleeSpeed;
    if (reaction) reaction->SetIsSkipReaction(true);
    nav->SetTargetPosition(state.FleePositions[static_cast<size_t>(state.FleeIndex)], true);
}

}  // namespace Core::AI::Implementation
