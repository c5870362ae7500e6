#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CharacterAnimator;

// Base of the presentation components that mirror a character's logic: they read it and drive
// the animator, visuals and effects, and never write back into it.
class ComponentGraphic : public engine::Component {
    GT_TYPE(ComponentGraphic, engine::Component)
public:
    // The object carrying the character's animator; this object when empty.
    engine::Ref<engine::Transform> _objectAnimator;

    bool IsInitialized() const { return isInitialized_; }

protected:
    engine::GameObject& AnimatorObject() const;
    CharacterAnimator* FindAnimator() const;
    void SetInitialized(bool value) { isInitialized_ = value; }

private:
    bool isInitialized_ = false;
};
