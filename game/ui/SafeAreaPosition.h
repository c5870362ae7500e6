#pragma once
#include "engine/core/Event.h"

// The top inset the advertising banner takes, in canvas units, as the banner policy last
// reported it. Global: it outlives scenes, and a screen made later applies it at once.
class SafeAreaPosition {
public:
    static float currentTopHeight;
    static engine::Event<float> OnTopHeightUpdated;

    static void SetTopHeight(float height);
};
