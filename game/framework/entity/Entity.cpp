/*
 * Registers the fields entities share, two of them under names that differ from their members.
 */
#include "game/framework/entity/Entity.h"

GT_DEFINE_TYPE(Entity, "Entity") {
    t.Field("id", &Entity::id)
        .Field("IsLocal", &Entity::IsLocal)
        .Field("DetectionType", &Entity::detectionType)
        .Field("Role", &Entity::role_);
}
