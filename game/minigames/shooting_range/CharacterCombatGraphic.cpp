/*
 * Animates the shooter on two layers: the idle clip on layer 0 and the weapon's aim, attack and
 * reload clips on layer 1. OnEnable finds the player and the hand bones, then InitCombatAnim sets
 * the starting pose. From then on LateUpdate follows the flags of CharacterWeaponControl and
 * changes the upper clip when they change. The clips are looked up afresh from the handler's
 * chosen weapon, so a new choice needs no copying here.
 */
#include "game/minigames/shooting_range/CharacterCombatGraphic.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AvatarMask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/framework/AnimationData.h"
#include "game/framework/items/WeaponData.h"
#include "game/minigames/shooting_range/CharacterWeaponControl.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingCharacter.h"

GT_DEFINE_TYPE(ShootingChallenge::CharacterCombatGraphic, "ShootingChallenge.CharacterCombatGraphic") {
    using G = ShootingChallenge::CharacterCombatGraphic;
    t.Field("character", &G::character)
        .Field("upperMask", &G::upperMask)
        .Field("idleClip", &G::idleClip)
        .Field("animationPlayer", &G::animationPlayer)
        .Field("isGeneric", &G::isGeneric)
        .Field("_LHand", &G::_LHand)
        .Field("_RHand", &G::_RHand);
}

namespace ShootingChallenge {

void CharacterCombatGraphic::OnEnable() {
    if (!animationPlayer) animationPlayer = GetGameObject().GetComponent<engine::AnimationPlayer>();
    if (engine::AnimationPlayer* player = animationPlayer.Get()) {
        player->ReserveLayers(2);
        // The hands are the rig's own bones unless the template names others.
        if (!_RHand) _RHand = player->FindBone("RightHand");
        if (!_LHand) _LHand = player->FindBone("LeftHand");
    }
    InitCombatAnim();
}

// Gives null when the handler, the weapon or its data is missing, or when the animation data is of
// another type; callers have to check.
const WeaponAnimationData* CharacterCombatGraphic::Clips() const {
    ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
    const WeaponWholeData* weapon = handler ? handler->WeaponWholeData() : nullptr;
    const WeaponData* data = weapon ? weapon->GetWeaponData() : nullptr;
    return data ? dynamic_cast<const WeaponAnimationData*>(data->HumanoidAnimationData.get()) : nullptr;
}

void CharacterCombatGraphic::PlayUpper(const std::string& clip, bool fromStart) {
    engine::AnimationPlayer* player = animationPlayer.Get();
    if (!player || clip.empty()) return;
    _attackAnimState = player->CrossFade(1, clip, DefaultTransitionTime);
    // Rewinds the state so that the clip plays from its first frame instead of from wherever the
    // state stood.
    if (fromStart && _attackAnimState) _attackAnimState->SetNormalizedTime(0);
}

void CharacterCombatGraphic::InitCombatAnim() {
    engine::AnimationPlayer* player = animationPlayer.Get();
    const WeaponAnimationData* clips = Clips();
    if (!player) return;
    // The mask limits layer 1 to its own part of the body, so the idle on layer 0 still shows on
    // the rest.
    player->SetLayerMask(1, upperMask);
    if (!idleClip.empty()) _baseAnimState = player->CrossFade(0, idleClip, DefaultTransitionTime);
    if (clips) PlayUpper(clips->AimClip);
}

void CharacterCombatGraphic::LateUpdate() {
    ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
    Character* shooter = character.Get();
    CharacterWeaponControl* weapon = shooter ? shooter->WeaponControl() : nullptr;
    const WeaponAnimationData* clips = Clips();
    if (!handler || !handler->IsInitialized || !weapon || !clips) return;
    if (isLocalAttacking) {
        // Reloading also holds the attack flag, so when a shot leads into a reload the aim clip is
        // not started over the reload clip.
        if (!weapon->IsShooting && !weapon->IsRecharging) {
            isLocalAttacking = false;
            PlayUpper(clips->AimClip);
        }
    } else if (weapon->IsShooting) {
        isLocalAttacking = true;
        // Without attack clips the empty name makes PlayUpper return early, and the current pose
        // stays.
        PlayUpper(clips->AttackClips.empty() ? std::string() : clips->AttackClips[0], true);
    }
    if (isLocalRecharging) {
        if (!weapon->IsRecharging) {
            isLocalRecharging = false;
            PlayUpper(clips->AimClip);
        }
    } else if (weapon->IsRecharging) {
        isLocalRecharging = true;
        PlayUpper(clips->RechargeClip);
    }
}

void CharacterCombatGraphic::ClearWeaponHolder() {
    engine::Transform* hand = _RHand.Get();
    if (!hand) return;
    // Counts down because each detach shortens the child list: with three children the indices are
    // 2, 1, 0. Counting up would skip some.
    for (size_t i = hand->ChildCount(); i-- > 0;) {
        engine::GameObject& child = hand->GetChild(i)->GetGameObject();
        child.GetTransform().SetParent(nullptr, false);  // out of the hand now, gone at the frame's end
        engine::World::Destroy(&child);
    }
}

}  // namespace ShootingChallenge
