/*
 * Registers the type under its name, with no fields exposed.
 */
#include "game/framework/Interactor.h"

GT_DEFINE_TYPE(Interactor, "Interactor") {}
