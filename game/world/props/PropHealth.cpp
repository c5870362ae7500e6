/*
 * Supplies the owner's Id as the health's ID and writes the warning about an unusable maximum.
 */
#include "game/world/props/PropHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/props/DestructibleObject.h"

GT_DEFINE_TYPE(PropHealth, "PropHealth") {}

int PropHealth::ID() const {
    const DestructibleObject* owner = Owner();
    // Without an owner the ID is 0.
    return owner ? owner->Id() : 0;
}

void PropHealth::LogBadMax(double value) const {
    GT_LOG_WARNING("PropHealth: '" << GetGameObject().GetName() << "' has maxHP " << value << "; 1 is used");
}
