/*
 * Registers the engine type of RecordingGraphic under a name, listing no fields.
 */
#include "tests/game/world/PropTestUtil.h"

GT_DEFINE_TYPE(props_test::RecordingGraphic, "props_test.RecordingGraphic") {}
