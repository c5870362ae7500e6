/*
 * Registers the display person's record and the asset that lists them, naming each field for the
 * type system; the order of People is the order ExhibitionController places them in.
 */
#include "game/npc/pedestrians/ExhibitionData.h"

#include "engine/anim/AnimatorController.h"

GT_DEFINE_TYPE(PedestrianExhibitionData, "PedestrianExhibitionData") {
    t.Field("GraphicIndex", &PedestrianExhibitionData::GraphicIndex)
        .Field("Position", &PedestrianExhibitionData::Position)
        .Field("Rotation", &PedestrianExhibitionData::Rotation)
        .Field("TargetController", &PedestrianExhibitionData::TargetController);
}

GT_DEFINE_TYPE(ExhibitionData, "ExhibitionData") {
    t.Field("People", &ExhibitionData::People);
}
