#pragma once
#include <functional>

namespace engine {
class Transform;
}

// What the spawner tells the city's pedestrians; the NPC library installs it when it loads.
// Unset, there are no pedestrians to tell.
struct PlayerPedestrianHooks {
    // Every spawn and respawn, with the new player's transform: the population restarts round it.
    static inline std::function<void(engine::Transform*)> resetPopulation;
};
