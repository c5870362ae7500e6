/*
 * Lets the mission list reach one shared pool through Instance() and draw reusable rows from
 * ItemUI.
 */
#pragma once
#include "engine/core/Component.h"
#include "game/missions/ui/PoolElementMission.h"

// The scene's pool of mission rows.
class CreatePoolingMissionController : public engine::Component {
    GT_TYPE(CreatePoolingMissionController, engine::Component)
public:
    static CreatePoolingMissionController* Instance();
    PoolElementMission ItemUI;
};
