#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

// The story mission service, as the lower subsystems use it: its player, set by the spawner.
class MissionSystem : public engine::Component {
    GT_TYPE(MissionSystem, engine::Component)
public:
    engine::Ref<engine::Transform> player;
    engine::Event<> OnTutorialCompleted;

    // The player character's entity id; -1 when there is none.
    int playerID() const;
};
