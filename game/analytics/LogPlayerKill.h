#pragma once
#include "engine/core/Component.h"

// Kills by the player are not reported yet; the component holds the place in the scene.
class LogPlayerKill : public engine::Component {
    GT_TYPE(LogPlayerKill, engine::Component)
};
