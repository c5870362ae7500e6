#pragma once
#include "engine/core/Component.h"

// Marks a canvas of the game's interface.
class CanvasManager : public engine::Component {
    GT_TYPE(CanvasManager, engine::Component)
};
