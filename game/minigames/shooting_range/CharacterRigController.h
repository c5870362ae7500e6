/*
 * Declares the component that drives the aim constraints. Its LateUpdate places the target and
 * offsets by itself, while the weight changes only through calls to EnableAimRig.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/ComponentGraphic.h"

namespace engine {
class MultiAimConstraint;
class RigBuilder;
}  // namespace engine
class CharacterAnimator;

namespace ShootingChallenge {

class Character;

// Turns the shooter's head and upper body toward its aim point, with the weapon's offsets.
class CharacterRigController : public ComponentGraphic {
    GT_TYPE(CharacterRigController, ComponentGraphic)
public:
    engine::Ref<engine::MultiAimConstraint> headConstraint;
    engine::Ref<engine::MultiAimConstraint> bodyConstraint;
    // Weight change per second: at 4 a full fade takes about a quarter of a second.
    float targetSpeedChange = 4;
    bool _enableRig = true;
    engine::Ref<engine::Transform> targetAim;
    engine::Ref<engine::RigBuilder> _rigBuilder;
    bool isGeneric = false;
    engine::Ref<Character> character;
    engine::Ref<CharacterAnimator> animator;
    // Stops the target and offset updates in LateUpdate; EnableAimRig does not look at it.
    bool EnableLogic = true;

    void EnableAimRig(bool enabled);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Routine RigBuilderInit();
};

}  // namespace ShootingChallenge
