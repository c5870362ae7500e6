/*
 * Registers the ragdoll id as this base's one data field.
 */
#include "game/characters/RagdollActivator.h"

GT_DEFINE_TYPE(RagdollActivator, "RagdollActivator") {
    t.Field("RagdollID", &RagdollActivator::RagdollID);
}
