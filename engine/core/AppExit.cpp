/*
 * Holds one process-wide exit code that only rises (2, then 1, stays 2) and asks the current World
 * to quit.
 */
#include "engine/core/AppExit.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
int g_exitCode = 0;
}

void RequestAppExit(int code) {
    g_exitCode = std::max(g_exitCode, code);
    if (World* world = World::Current()) world->RequestQuit();
}

int RequestedAppExitCode() {
    return g_exitCode;
}

}  // namespace engine
