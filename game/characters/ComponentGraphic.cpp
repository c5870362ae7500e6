/*
 * Finds the object whose animator a graphic drives: the one set in _objectAnimator, or the
 * component's own when that is empty. FindAnimator returns null if that object has no
 * CharacterAnimator.
 */
#include "game/characters/ComponentGraphic.h"

#include "engine/core/GameObject.h"
#include "game/characters/CharacterAnimator.h"

GT_DEFINE_TYPE(ComponentGraphic, "ComponentGraphic") {
    t.Field("_objectAnimator", &ComponentGraphic::_objectAnimator);
}

engine::GameObject& ComponentGraphic::AnimatorObject() const {
    if (engine::Transform* t = _objectAnimator.Get()) return t->GetGameObject();
    return GetGameObject();
}

CharacterAnimator* ComponentGraphic::FindAnimator() const {
    return AnimatorObject().GetComponent<CharacterAnimator>();
}
