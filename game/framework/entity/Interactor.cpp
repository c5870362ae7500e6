/*
 * Defines the Interactor type without content fields; id_ is not bound here.
 */
#include "game/framework/entity/Interactor.h"

GT_DEFINE_TYPE(Interactor, "Interactor") {}
