#pragma once
#include "engine/core/Routine.h"

struct Helpers {
    // A wait for `time` scaled seconds. Waits are plain values here, so there is nothing to share.
    static engine::WaitForSeconds GetWait(float time) { return engine::WaitForSeconds(time); }
};
