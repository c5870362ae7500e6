/*
 * Registers the lesson record, and the library that lists such records, with the engine's type
 * system, each field under its member's name.
 */
#include "game/tutorials/overlay/TutorialSystemData.h"

#include "engine/ui/Sprite.h"

GT_DEFINE_TYPE(TutorialSystemData, "TutorialSystemData") {
    // holdTime and waitTime are starting values: the overlay copies them when a lesson opens and
    // counts down its own copies, so showing a lesson does not use up its data.
    t.Field("IDTutorial", &TutorialSystemData::IDTutorial)
        .Field("type", &TutorialSystemData::type)
        .Field("size", &TutorialSystemData::size)
        .Field("position", &TutorialSystemData::position)
        .Field("text", &TutorialSystemData::text)
        .Field("textBoxSize", &TutorialSystemData::textBoxSize)
        .Field("textBoxPosition", &TutorialSystemData::textBoxPosition)
        .Field("clickCount", &TutorialSystemData::clickCount)
        .Field("holdTime", &TutorialSystemData::holdTime)
        .Field("waitTime", &TutorialSystemData::waitTime)
        .Field("hintPosition", &TutorialSystemData::hintPosition)
        .Field("hintRotation", &TutorialSystemData::hintRotation)
        .Field("iconUnit", &TutorialSystemData::iconUnit)
        .Field("sizeIcon", &TutorialSystemData::sizeIcon);
}

GT_DEFINE_TYPE(TutorialDataLibrary, "TutorialDataLibrary") { t.Field("data", &TutorialDataLibrary::data); }
