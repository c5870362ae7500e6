/*
 * Registers the holder's one editor field and, at start, takes the animator from the same object.
 */
#include "game/characters/CharacterRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RigBuilder.h"
#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(CharacterRenderer, "CharacterRenderer") {
    t.Field("highProfile", &CharacterRenderer::highProfile);
}

void CharacterRenderer::Start() {
    animator = GetComponent<engine::Animator>();
}
