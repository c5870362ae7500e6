#pragma once
#include "engine/core/Component.h"

// Marks the result screen's root; it has no behaviour of its own.
class ShootingResultUI : public engine::Component {
    GT_TYPE(ShootingResultUI, engine::Component)
};
