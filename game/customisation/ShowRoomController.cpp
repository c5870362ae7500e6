#include "game/customisation/ShowRoomController.h"

GT_DEFINE_TYPE(ShowRoomController, "ShowRoomController") {}
