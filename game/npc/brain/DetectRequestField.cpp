/*
 * Registers the detection query's fields under their own names, so brain assets can hold the query
 * as data.
 */
#include "game/npc/brain/DetectRequestField.h"

GT_DEFINE_TYPE(DetectRequestField, "CharacterDetection.DetectRequest") {
    t.Field("Type", &DetectRequestField::Type)
        .Field("DetectionRange", &DetectRequestField::DetectionRange)
        .Field("ViewAngle", &DetectRequestField::ViewAngle)
        .Field("LayerMask", &DetectRequestField::LayerMask);
}
