/*
 * Registers the tuning fields of the navigation base class.
 */
#include "game/npc/NPCNavigation.h"

GT_DEFINE_TYPE(NPCNavigation, "NPCNavigation") {
    t.Field("nextWaypointDistance", &NPCNavigation::nextWaypointDistance)
        .Field("repathRate", &NPCNavigation::repathRate);
}
