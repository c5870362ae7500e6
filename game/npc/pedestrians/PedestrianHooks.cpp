// The pedestrians' part of the frame trace and of the player's spawn:
//   "pedestrians": records with a live agent, "pedestrianPool": pooled agents (null without a
//   pedestrian system).
#include "engine/core/Value.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/player/FrameTrace.h"
#include "game/player/PlayerPedestrianHooks.h"

namespace {

// Through the pool's static handle: no scene search per frame where there are no pedestrians.
const PedestrianSystem* TracedSystem() {
    const PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    return pool ? pool->GetComponent<PedestrianSystem>() : nullptr;
}

engine::Value LiveValue() {
    const PedestrianSystem* system = TracedSystem();
    return system ? engine::Value(system->LiveCount()) : engine::Value();
}

engine::Value PoolValue() {
    const PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    return pool ? engine::Value(pool->PoolSize()) : engine::Value();
}

// Agents first, so the records marked idle next are not still held by live agents.
void ResetPopulation(engine::Transform* player) {
    if (PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance()) pool->ResetSystem();
    PedestrianSystem* system = PedestrianSystem::Instance();
    if (!system) return;
    system->SetTarget(player);
    system->ResetPedestrianSystem();
}

[[maybe_unused]] const bool kInstalled =
    (FrameTrace::AddValue("pedestrians", LiveValue), FrameTrace::AddValue("pedestrianPool", PoolValue),
     PlayerPedestrianHooks::resetPopulation = ResetPopulation, true);

}  // namespace
