#pragma once
#include <cstdint>

#include "engine/core/Fields.h"
#include "game/framework/entity/DetectionType.h"

// One entry of an interactor's search order.
struct DetectionPriority {
    GT_RECORD(DetectionPriority)
public:
    uint32_t TargetLayerMask = 0xFFFFFFFFu;
    DetectionType Type = DetectionType::CHARACTER;
};
