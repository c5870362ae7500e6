#pragma once

namespace Core::AI {

// The commands' timer: a value above 0 runs down by delta; it fires while below 0, so 0 never
// fires and a negative value fires at once.
inline bool CountDown(float& value, float delta) {
    if (value > 0) value -= delta;
    return value < 0;
}

}  // namespace Core::AI
