#include "game/ui/MissionDetailsUIController.h"

GT_DEFINE_TYPE(MissionDetailsUIController, "MissionDetailsUIController") {}
