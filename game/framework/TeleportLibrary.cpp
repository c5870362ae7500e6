/*
 * Exposes the list of teleport entries to the field system.
 */
#include "game/framework/TeleportLibrary.h"

GT_DEFINE_TYPE(TeleportLibrary, "TeleportLibrary") {
    t.Field("datas", &TeleportLibrary::datas);
}
