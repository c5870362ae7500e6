#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/ComponentGraphic.h"

class CharacterAnimator;
class IMovementBehaviour;

// Follows the movement: world velocity into the locomotion blend axes, grounded, sprint and
// jump state into the animator, and the pace of footsteps.
class CharacterMovementGraphic : public ComponentGraphic {
    GT_TYPE(CharacterMovementGraphic, ComponentGraphic)
public:
    static constexpr float kStepSpeedThreshold = 0.2f;

    engine::Ref<IMovementBehaviour> movementBehaviour;
    engine::Ref<CharacterAnimator> animator;
    engine::Event<> OnDisableEvent;
    // The movement's input magnitude.
    engine::Event<float> OnPlayMoveSound;
    float moveTimer = 0;
    engine::Ref<engine::Transform> cacheTransform;
    float targetNormalizeTime = 0;

    // Off while the character is culled: nothing happens after the frame's updates.
    bool EnableLogic = true;

    // Seconds between footsteps at an input magnitude.
    static float StepInterval(float speed) { return 0.35f / (0.5f + 0.5f * speed); }

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
};
