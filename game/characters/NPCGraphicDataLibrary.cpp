/*
 * Registers the look list as asset data and finds an avatar's fall sound key by a linear scan that
 * skips null entries.
 */
#include "game/characters/NPCGraphicDataLibrary.h"

GT_DEFINE_TYPE(NPCGraphicDataLibrary, "NPCGraphicDataLibrary") {
    t.Field("data", &NPCGraphicDataLibrary::data);
}

std::string NPCGraphicDataLibrary::helperGetKeyFallNPC(const std::string& idNPC) const {
    for (const auto& look : data) {
        if (!look || look->AvatarID != idNPC) continue;
        return look->characterSoundKey ? look->characterSoundKey->fallKey : std::string();
    }
    return {};
}
