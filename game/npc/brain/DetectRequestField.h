#pragma once
#include "game/characters/CharacterDetection.h"

// The detection query as editor data of a brain asset.
struct DetectRequestField {
    GT_RECORD(DetectRequestField)
public:
    DetectionType Type = DetectionType::CHARACTER;
    float DetectionRange = 0;
    float ViewAngle = 0;
    int LayerMask = -1;

    CharacterDetection::DetectRequest ToRequest() const {
        return {Type, DetectionRange, ViewAngle, static_cast<uint32_t>(LayerMask)};
    }
};
