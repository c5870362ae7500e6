/*
 * Registers the profile's fields and switches its live renderers on or off together.
 */
#include "game/vehicles/LODProfile.h"

GT_DEFINE_TYPE(LODProfile, "LODProfile") {
    t.Field("LODGroup", &LODProfile::LODGroup).Field("renderers", &LODProfile::renderers);
}

void LODProfile::SetActive(bool isActive) {
    for (auto& r : renderers)
        if (r) r->SetEnabled(isActive);
}
