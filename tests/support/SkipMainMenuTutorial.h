#pragma once
// Menu tests that are not about the shop tutorial take it out of the way once the menu is up:
// its component goes, the overlay with it, and the menu behaves as for a returning player.
#include "engine/core/World.h"
#include "game/tutorials/mainmenu/MainMenuTutorial.h"

namespace gridtown::testing {

inline void SkipMainMenuTutorial(engine::World& world) {
    if (MainMenuTutorial* tutorial = world.FindObjectOfType<MainMenuTutorial>(true))
        engine::World::DestroyImmediate(tutorial);
}

}  // namespace gridtown::testing
