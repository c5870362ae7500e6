/*
 * Plays the driver's animation at Start, searching the children when the field was left empty; if
 * none is found, nothing happens.
 */
#include "game/npc/NPCDriverAvatar.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(NPCDriverAvatar, "NPCDriverAvatar") {
    t.Field("_animation", &NPCDriverAvatar::_animation);
}

void NPCDriverAvatar::Start() {
    if (!_animation) _animation = GetGameObject().GetComponentInChildren<engine::LegacyAnimation>();
    if (engine::LegacyAnimation* animation = _animation.Get()) animation->Play();
}
