#pragma once
#include <functional>

#include "engine/core/Event.h"

// What the in-game event blockers read from libraries above the world library; each installs
// its hook when it loads. Unset or null, the blocker reads "not blocking".
struct IngameEventHooks {
    // The player spawner's despawn and respawn events; null without a spawner.
    static inline std::function<engine::Event<>*()> despawnPlayerEvent;
    static inline std::function<engine::Event<>*()> spawnPlayerEvent;
    // Whether the side-mission service has a mission running.
    static inline std::function<bool()> hasActiveMission;
    // The police rating as stars: NONE gives 0 ... WANTED 5; 0 without a police manager.
    static inline std::function<int()> starCount;
    // Offers the daily reward when the scene has its screen; false without one.
    static inline std::function<bool()> showDailyReward;
};
