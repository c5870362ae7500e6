#pragma once
#include <functional>

class Character;

// What the spawner tells the police; the police library installs these when it loads. Unset,
// the spawner has no police to tell.
struct PlayerPoliceHooks {
    // Every spawn and respawn, with the new player.
    static inline std::function<void(Character*)> resetRating;
    // Once, right after the first spawn.
    static inline std::function<void(Character*)> initialize;
};
