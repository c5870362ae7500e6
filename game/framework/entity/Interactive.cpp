/*
 * Binds the requireAction_ member to its content field, whose name drops the trailing underscore.
 */
#include "game/framework/entity/Interactive.h"

GT_DEFINE_TYPE(Interactive, "Interactive") {
    t.Field("RequireAction", &Interactive::requireAction_);
}
