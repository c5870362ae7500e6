#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// Lets the bot pool switch a pooled agent's graphic root back on.
class AutoTurnOnGraphicNPC : public engine::Component {
    GT_TYPE(AutoTurnOnGraphicNPC, engine::Component)
public:
    engine::Ref<engine::GameObject> GraphicNPC;

    void TurnOnGraphic();
};
