/*
 * Forwards its flag once on start, where true pauses despite the name; a scene without a manager
 * is left alone.
 */
#include "game/world/AmbientSoundCommand.h"

#include "game/world/AmbientSoundManager.h"

GT_DEFINE_TYPE(AmbientSoundCommand, "AmbientSoundCommand") {
    t.Field("activeAmbientSound", &AmbientSoundCommand::activeAmbientSound);
}

void AmbientSoundCommand::Start() {
    if (AmbientSoundManager* ambient = AmbientSoundManager::Instance())
        ambient->PauseAmbient(activeAmbientSound);
}
