/*
 * Logs an error against the given component and returns false, which callers pass on as their own
 * refusal.
 */
#include "game/world/rewards/RefuseIdTransfer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

bool RefuseIdTransfer(const engine::Component& self) {
    GT_LOG_OBJ_AT(::engine::LogLevel::Error, self, "cannot transfer its id");
    return false;
}
