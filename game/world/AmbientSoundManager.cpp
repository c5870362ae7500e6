/*
 * Registers the manager's type without content fields and looks up the scene's instance.
 */
#include "game/world/AmbientSoundManager.h"

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(AmbientSoundManager, "AmbientSoundManager") {}

AmbientSoundManager* AmbientSoundManager::Instance() {
    return engine::SceneSingleton<AmbientSoundManager>::Instance();
}
