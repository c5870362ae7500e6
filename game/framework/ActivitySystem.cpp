/*
 * Registers the mission system reference and finds the component through the scene singleton
 * helper.
 */
#include "game/framework/ActivitySystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(ActivitySystem, "ActivitySystem") {
    t.Field("missionSystem", &ActivitySystem::missionSystem);
}

ActivitySystem* ActivitySystem::Instance() {
    return engine::SceneSingleton<ActivitySystem>::Instance();
}
