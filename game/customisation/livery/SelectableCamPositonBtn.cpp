/*
 * Registers the button's camera angle as the named field "_cameraAngle".
 */
#include "game/customisation/livery/SelectableCamPositonBtn.h"

GT_DEFINE_TYPE(SelectableCamPositonBtn, "SelectableCamPositonBtn") {
    t.Field("_cameraAngle", &SelectableCamPositonBtn::_cameraAngle);
}
