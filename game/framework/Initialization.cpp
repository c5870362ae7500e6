/*
 * Brings up the profile through the progress manager, or does nothing without one.
 */
#include "game/framework/Initialization.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(Initialization, "Initialization") {
    t.Field("progressManager", &Initialization::progressManager)
        .Field("itemManager", &Initialization::itemManager);
}

void Initialization::Initialize() {
    ProgressManager* pm = progressManager.Get();
    if (!pm) return;
    if (!pm->IsLoaded()) pm->Load();
    // Runs also when Load was skipped.
    pm->LoadNotification();
}
