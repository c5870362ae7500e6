/*
 * Passes the stored localPosition and radius to SetLocalProperties, without computing a new
 * sphere.
 */
#include "game/render_tools/PredefineCullableObject.h"

GT_DEFINE_TYPE(PredefineCullableObject, "PredefineCullableObject") {
    t.Field("debugShow", &PredefineCullableObject::debugShow);
}

void PredefineCullableObject::OnPreAddObject() {
    SetLocalProperties(localPosition, radius);
}
