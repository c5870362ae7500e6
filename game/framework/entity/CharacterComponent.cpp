/*
 * Registers the update switch that character components inherit.
 */
#include "game/framework/entity/CharacterComponent.h"

GT_DEFINE_TYPE(CharacterComponent, "CharacterComponent") {
    t.Field("isInternalUpdate", &CharacterComponent::isInternalUpdate);
}
