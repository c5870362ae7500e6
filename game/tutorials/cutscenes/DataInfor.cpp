/*
 * Registers the fields of Notice and DataInfor by name with the type system.
 */
#include "game/tutorials/cutscenes/DataInfor.h"

GT_DEFINE_TYPE(Notice, "Notice") {
    t.Field("name", &Notice::name).Field("description", &Notice::description);
}

GT_DEFINE_TYPE(DataInfor, "DataInfor") {
    t.Field("listNotice", &DataInfor::listNotice);
}
