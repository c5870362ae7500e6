/*
 * Keeps the shooter's aim rig pointed and weighted. Awake collects the character, animator and rig
 * builder, and for a non-generic rig starts a routine that enables the builder a second later.
 * LateUpdate moves the aim target to the shooter's aim point and copies the chosen weapon's
 * offsets into the head and body constraints. EnableAimRig is separate and fades the body
 * constraint in or out.
 */
#include "game/minigames/shooting_range/CharacterRigController.h"

#include <cmath>

#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/RigBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterAnimator.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingCharacter.h"
#include "game/minigames/shooting_range/WeaponWholeData.h"

GT_DEFINE_TYPE(ShootingChallenge::CharacterRigController, "ShootingChallenge.CharacterRigController") {
    using R = ShootingChallenge::CharacterRigController;
    t.Field("headConstraint", &R::headConstraint)
        .Field("bodyConstraint", &R::bodyConstraint)
        .Field("targetSpeedChange", &R::targetSpeedChange)
        .Field("targetAim", &R::targetAim)
        .Field("isGeneric", &R::isGeneric);
}

namespace ShootingChallenge {

void CharacterRigController::Awake() {
    character = GetGameObject().GetComponentInParent<Character>();
    animator = GetGameObject().GetComponentInChildren<CharacterAnimator>();
    _rigBuilder = AnimatorObject().GetComponent<engine::RigBuilder>();
    // A generic rig skips the routine, so neither the builder nor the initialized flag is switched
    // on from here.
    if (!isGeneric) StartRoutine(RigBuilderInit());
}

engine::Routine CharacterRigController::RigBuilderInit() {
    co_await engine::WaitForSeconds(1);
    if (engine::RigBuilder* rig = _rigBuilder.Get()) rig->SetEnabled(true);
    SetInitialized(true);
}

void CharacterRigController::LateUpdate() {
    if (!EnableLogic) return;
    Character* shooter = character.Get();
    if (!isGeneric && shooter)
        if (engine::Transform* aim = targetAim.Get()) aim->SetPosition(shooter->AimPost());
    ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
    const WeaponWholeData* weapon = handler ? handler->WeaponWholeData() : nullptr;
    if (!weapon) return;
    if (engine::MultiAimConstraint* head = headConstraint.Get()) head->SetOffset(weapon->DefaultHeadConstraint);
    if (engine::MultiAimConstraint* body = bodyConstraint.Get()) body->SetOffset(weapon->DefaultAimOffset);
}

// Each call moves the body weight by one step only, so it has to be called every frame until the
// fade is done. At speed 4 and dt 0.02 a step is 0.08: from 0, twelve calls reach 0.96 and the
// thirteenth sets exactly 1.
void CharacterRigController::EnableAimRig(bool enabled) {
    _enableRig = enabled;
    const float target = enabled ? 1.0f : 0.0f;
    if (engine::MultiAimConstraint* body = bodyConstraint.Get()) {
        const float step = engine::Time::DeltaTime() * targetSpeedChange;
        const float gap = target - body->GetWeight();
        // A gap smaller than one step goes straight to the target; stepping on would overshoot and
        // swing around it.
        body->SetWeight(std::fabs(gap) < step ? target : body->GetWeight() + (gap > 0 ? step : -step));
    }
    if (CharacterAnimator* a = animator.Get()) a->SetTargetLayerWeight(5, target);
}

}  // namespace ShootingChallenge
