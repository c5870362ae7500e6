#pragma once
#include "engine/core/Component.h"

// Puts the story service's player at this object's position and rotation when its scene starts.
class SetPlayerPositionStartController : public engine::Component {
    GT_TYPE(SetPlayerPositionStartController, engine::Component)

protected:
    void Start() override;
};
