/*
 * Registers the holder's two fields and looks up the scene's instance through SceneSingleton.
 */
#include "game/npc/special/SpawnNPC.h"

#include "engine/core/Singleton.h"
#include "game/characters/NPCGraphicData.h"

GT_DEFINE_TYPE(SpawnNPC, "SpawnNPC") {
    t.Field("agentTemplate", &SpawnNPC::agentTemplate).Field("NPCData", &SpawnNPC::NPCData);
}

SpawnNPC* SpawnNPC::Instance() {
    return engine::SceneSingleton<SpawnNPC>::Instance();
}
