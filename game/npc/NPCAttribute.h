#pragma once
#include "engine/core/Asset.h"

class Character;

// One change to a character (weapons, equipment), applied by whoever places the NPC after it
// reset the inventory and before it activates the NPC.
class NPCAttribute : public engine::Asset {
    GT_TYPE(NPCAttribute, engine::Asset)
public:
    virtual void ApplyAttribute(Character& target) = 0;
};
