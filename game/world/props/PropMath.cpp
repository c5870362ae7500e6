#include "game/world/props/PropMath.h"

#include <utility>

#include "engine/core/Log.h"

namespace props {

void OrderPushBounds(float& minPush, float& maxPush, const engine::Component& owner) {
    if (minPush <= maxPush) return;
    GT_LOG_OBJ_AT(::engine::LogLevel::Warning, owner,
                  "minPushForce " << minPush << " above maxPushForce " << maxPush << "; swapped");
    std::swap(minPush, maxPush);
}

}  // namespace props
