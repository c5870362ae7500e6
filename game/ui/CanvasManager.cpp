/*
 * Registers a component type that has no fields to list.
 */
#include "game/ui/CanvasManager.h"

GT_DEFINE_TYPE(CanvasManager, "CanvasManager") {}
