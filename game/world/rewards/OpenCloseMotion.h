#pragma once

// The shared timing of doors and windows: a toggle starts one move of interactTime seconds, and
// each frame of it gives the progress toward the target state.
namespace open_close {

// False (and nothing changes) while a move runs: an act during the movement is ignored.
inline bool Toggle(bool& isOpen, float& currentTime, float& currentDelta, float interactTime) {
    if (currentTime > 0) return false;
    isOpen = !isOpen;
    // A time of 0 or less still moves, in a single step.
    currentTime = interactTime > 0 ? interactTime : 1e-6f;
    currentDelta = 0;
    return true;
}

// One frame of a running move: counts down, advances the progress and returns it clamped to
// [0, 1]; -1 when nothing moves. The time left never stays below 0.
inline float Advance(float& currentTime, float& currentDelta, float interactTime, float dt) {
    if (currentTime <= 0) return -1;
    currentTime -= dt;
    currentDelta = interactTime > 0 ? currentDelta + dt / interactTime : 1;
    if (currentTime <= 0) {
        currentTime = 0;
        // The last step lands on the target even when the frame times sum short of 1.
        currentDelta = 1;
    }
    return currentDelta < 0 ? 0 : currentDelta > 1 ? 1 : currentDelta;
}

}  // namespace open_close
