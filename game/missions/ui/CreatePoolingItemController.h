#pragma once
#include "engine/core/Component.h"
#include "game/missions/ui/PoolElementMission.h"

// Item rows behave like mission and task rows.
using PoolItems = PoolElementMission;

// The scene's pool of shop item rows.
class CreatePoolingItemController : public engine::Component {
    GT_TYPE(CreatePoolingItemController, engine::Component)
public:
    static CreatePoolingItemController* Instance();
    PoolItems ItemUI;
};
