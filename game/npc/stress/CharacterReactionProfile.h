#pragma once
#include "engine/core/Fields.h"

// One distance band of an NPC's reaction: events closer than DistanceRange add StatusPoint.
struct CharacterReactionProfile {
    GT_RECORD(CharacterReactionProfile)
public:
    float ReactionTime = 0;
    float DistanceRange = 0;
    int StatusPoint = 0;
};
