/*
 * Registers the effect's id and its template as named fields.
 */
#include "game/framework/FXVisualData.h"

GT_DEFINE_TYPE(FXVisualData, "FXVisualData") {
    t.Field("VisualID", &FXVisualData::VisualID).Field("VisualObject", &FXVisualData::VisualObject);
}
