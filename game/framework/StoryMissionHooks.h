#pragma once
#include <functional>

#include "engine/core/Event.h"

class Character;
namespace engine {
class Transform;
}

// What the lower libraries need of the story mission service; the missions library installs
// these when it loads. Unset (no missions library), there is no service to tell or ask.
struct StoryMissionHooks {
    // The spawner hands over each new player character.
    static inline std::function<void(Character*)> setPlayer;
    // The service's player transform, or null.
    static inline std::function<engine::Transform*()> player;
    // The service's tutorial-completed event, or null without a service.
    static inline std::function<engine::Event<>*()> tutorialCompleted;
    // Whether a gameplay tutorial is in the game to finish; the tutorial library installs it.
    // Unset, no tutorial will ever complete, so nothing waits for one.
    static inline std::function<bool()> tutorialPresent;
};
