/*
 * Registers HitDetector's host reference and hit part as named fields.
 */
#include "game/minigames/shooting_range/HitDetector.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(HitDetector, "HitDetector") {
    t.Field("HitHost", &HitDetector::hitHost).Field("Part", &HitDetector::part);
}
