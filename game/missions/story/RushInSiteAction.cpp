/*
 * Drives an NPC brain toward a mission's defended position. Both actions resolve the brain, see to
 * its weapon, read posTarget from a cached tracker and hand it to RushToward, which sets
 * destination, speed and facing. RushInSiteAction gives up the tick in which it has to search for
 * its tracker, while the tutorial variant moves in that same tick.
 */
#include "game/missions/story/RushInSiteAction.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterInventory.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(RushInSiteAction, "RushInSiteAction") {}
GT_DEFINE_TYPE(RushInSiteForTutorialAction, "RushInSiteForTutorialAction") {}

namespace {
template <class T>
T* FindTracker(engine::Ref<T>& cached) {
    // A cached tracker that has gone null leads to a new search of the world, repeated on each
    // call until one is found.
    if (T* t = cached.Get()) return t;
    engine::World* world = engine::World::Current();
    T* found = world ? world->FindObjectOfType<T>() : nullptr;
    cached = found;
    return found;
}
}  // namespace

void RushToward(NPCBrainStateMachine& brain, const glm::vec3& T, float delta) {
    BotMovementController* move = brain.MoveSystem();
    NPCNavmeshSystem* nav = brain.NavigationSystem();
    if (!move || !nav) return;
    if (move->IsAtDestination(T)) {
        move->Stop(true);
        return;
    }
    // Lifts the stop set by an earlier arrival, so the NPC can run again if the target moves away.
    move->Stop(false);
    nav->SetTargetPosition(T, true);
    move->stopDist = 0;
    move->_speed = 3;
    engine::Transform& self = brain.GetTransform();
    glm::vec3 F = SafeNormalize(T - self.GetPosition());
    // Flattened after normalizing and not normalized again, so a steep target gives a shorter
    // vector: (0.6, 0.8, 0) becomes (0.6, 0, 0).
    F.y = 0;
    // The facing moves by at most 4 * delta per tick, so with a delta of 0.02 the step is 0.08 and
    // the NPC turns gradually instead of snapping round.
    const glm::vec3 forward = MoveTowards(self.Forward(), F, 4 * delta);
    // A vector near zero gives no direction to face, so the old heading is kept for that tick.
    if (glm::length(forward) > 1e-5f) self.SetForward(forward);
    brain.SetStatusState(brain.StatusState());
}

void RushInSiteAction::Execute(IStateMachine& machine, float delta) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    if (CharacterInventory* inventory = brain->InventorySystem()) DrawWeaponIfMelee(*inventory);
    SurvivalTracker* tracker = _survivalTracker.Get();
    if (!tracker) {
        // Found now, used from the next tick.
        FindTracker(_survivalTracker);
        return;
    }
    RushToward(*brain, tracker->posTarget(), delta);
}

void RushInSiteForTutorialAction::Execute(IStateMachine& machine, float delta) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    if (CharacterInventory* inventory = brain->InventorySystem()) DrawWeaponIfMelee(*inventory);
    EnemyWavesController* tracker = FindTracker(_survivalTracker);
    if (!tracker) return;
    RushToward(*brain, tracker->posTarget(), delta);
}

}  // namespace Core::AI::Implementation
