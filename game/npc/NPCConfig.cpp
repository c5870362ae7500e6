/*
 * Registers the config's fields and applies its attributes to a character, each acting on what
 * earlier ones left.
 */
#include "game/npc/NPCConfig.h"

GT_DEFINE_TYPE(NPCConfig, "NPCConfig") {
    t.Field("InitState", &NPCConfig::InitState).Field("Attributes", &NPCConfig::Attributes);
}

void NPCConfig::ApplyAttributes(Character& target) const {
    for (const auto& attribute : Attributes)
        if (attribute) attribute->ApplyAttribute(target);
}
