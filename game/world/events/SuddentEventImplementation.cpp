/*
 * Defines the popup interface's static instance reference and registers the component type.
 */
#include "game/world/events/SuddentEventImplementation.h"

engine::Ref<ISuddentEventImplementation> ISuddentEventImplementation::instance_;

GT_DEFINE_TYPE(SuddentEventImplementation, "SuddentEventImplementation") {}
