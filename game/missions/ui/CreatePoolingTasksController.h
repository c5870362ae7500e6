/*
 * Lets the task list reach one shared pool through Instance() and draw reusable rows from ItemUI.
 */
#pragma once
#include "engine/core/Component.h"
#include "game/missions/ui/PoolElementMission.h"

// The scene's pool of task rows.
class CreatePoolingTasksController : public engine::Component {
    GT_TYPE(CreatePoolingTasksController, engine::Component)
public:
    static CreatePoolingTasksController* Instance();
    PoolElementMission ItemUI;
};
