#pragma once
#include "engine/core/Component.h"

// A marker the developers' scene carries; it does nothing.
class TrafficData : public engine::Component {
    GT_TYPE(TrafficData, engine::Component)
};
