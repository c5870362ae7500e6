/*
 * Puts two push limits in ascending order in place, so 600 and 200 become 200 and 600, and logs
 * the swap.
 */
#include "game/world/props/PropMath.h"

#include <utility>

#include "engine/core/Log.h"

namespace props {

void OrderPushBounds(float& minPush, float& maxPush, const std::string& owner) {
    if (minPush <= maxPush) return;
    GT_LOG_WARNING("Props: '" << owner << "' has minPushForce " << minPush << " above maxPushForce " << maxPush
                              << "; swapped");
    std::swap(minPush, maxPush);
}

}  // namespace props
