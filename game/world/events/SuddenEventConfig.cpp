/*
 * Registers the abstract configuration type with an empty field list.
 */
#include "game/world/events/SuddenEventConfig.h"

GT_DEFINE_TYPE(SuddenEventConfig, "SuddenEventConfig") {}
