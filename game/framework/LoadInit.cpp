/*
 * Registers the scene name as a field and hands it to the scene loader unchanged.
 */
#include "game/framework/LoadInit.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

GT_DEFINE_TYPE(LoadInit, "LoadInit") {
    t.Field("NameSceneMainMenu", &LoadInit::NameSceneMainMenu);
}

void LoadInit::Initialize() {
    engine::World::Get().Scenes().LoadScene(NameSceneMainMenu);
}
