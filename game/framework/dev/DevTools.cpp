/*
 * Gates developer components: with the switch off it disables the caller and logs the hint for the
 * first one that asks.
 */
#include "game/framework/dev/DevTools.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

bool DevTools::Off(engine::Component& tool) {
    if (enabled_) return false;
    if (!reported_) {
        reported_ = true;
        GT_LOG_INFO("developer tools: hidden (start the game with --dev-tools to use them)");
    }
    tool.SetEnabled(false);
    return true;
}
