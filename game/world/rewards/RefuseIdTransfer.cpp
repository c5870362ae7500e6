#include "game/world/rewards/RefuseIdTransfer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

bool RefuseIdTransfer(const engine::Component& self, const char* type) {
    GT_LOG_ERROR(type << ": '" << self.GetGameObject().GetName() << "' cannot transfer its id");
    return false;
}
