#include "game/ui/TowUIContext.h"

GT_DEFINE_TYPE(TowUIContext, "TowUIContext") {}
