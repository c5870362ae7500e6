#include "game/framework/ActivitySystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "game/framework/Character.h"

GT_DEFINE_TYPE(ActivitySystem, "ActivitySystem") {
    t.Field("missionSystem", &ActivitySystem::missionSystem);
}

GT_DEFINE_TYPE(MissionSystem, "MissionSystem") {}

ActivitySystem* ActivitySystem::Instance() {
    return engine::SceneSingleton<ActivitySystem>::Instance();
}

int MissionSystem::playerID() const {
    const engine::Transform* t = player.Get();
    const Character* character = t ? t->GetGameObject().GetComponent<Character>() : nullptr;
    return character ? character->id : -1;
}
