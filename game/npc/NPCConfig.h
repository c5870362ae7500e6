#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "game/npc/NPCAttribute.h"
#include "game/npc/brain/AIState.h"

// A kind of NPC: the brain state it starts in and falls back to, and its attributes.
class NPCConfig : public engine::Asset {
    GT_TYPE(NPCConfig, engine::Asset)
public:
    std::shared_ptr<Core::AI::AIState> InitState;
    std::vector<std::shared_ptr<NPCAttribute>> Attributes;

    // Every attribute, in order; empty entries are skipped.
    void ApplyAttributes(Character& target) const;
};
