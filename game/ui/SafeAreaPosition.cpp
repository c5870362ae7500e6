/*
 * Stores the inset before raising the event, so a handler that reads currentTopHeight sees the new
 * value.
 */
#include "game/ui/SafeAreaPosition.h"

float SafeAreaPosition::currentTopHeight = 0;
engine::Event<float> SafeAreaPosition::OnTopHeightUpdated;

void SafeAreaPosition::SetTopHeight(float height) {
    currentTopHeight = height;
    OnTopHeightUpdated.Raise(height);
}
