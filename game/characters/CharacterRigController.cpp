/*
 * Steers the aim constraint and the firing layer from the state of combat, movement, health and
 * ragdoll. Awake collects these components from the parents, and a delayed routine switches the
 * rig on for non-generic characters. A new weapon arrives through an event and supplies the aim
 * offset. LateUpdate then places the aim target and either moves the constraint weight gradually,
 * leaves it alone, or drops it to 0, depending on which of its early returns is reached.
 */
#include "game/characters/CharacterRigController.h"

#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/RigBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/RagdollActivator.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/entity/Entity.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/items/WeaponData.h"

GT_DEFINE_TYPE(CharacterRigController, "CharacterRigController") {
    t.Field("aimConstraint", &CharacterRigController::aimConstraint)
        .Field("targetSpeedChange", &CharacterRigController::targetSpeedChange)
        .Field("_enableRig", &CharacterRigController::_enableRig)
        .Field("targetAim", &CharacterRigController::targetAim)
        .Field("isGeneric", &CharacterRigController::isGeneric)
        .Field("PhoneObject", &CharacterRigController::PhoneObject)
        .Field("EnableLogic", &CharacterRigController::EnableLogic);
}

// Generic characters never start the routine, so this class neither enables their rig builder nor
// subscribes them to the phone or marks them initialized.
void CharacterRigController::Awake() {
    engine::GameObject& go = GetGameObject();
    entity = go.GetComponentInParent<Entity>(true);
    characterInventory = go.GetComponentInParent<CharacterInventory>(true);
    characterCombat = go.GetComponentInParent<CharacterCombat>(true);
    characterController = go.GetComponentInParent<CharacterController>(true);
    ragdollActivator = go.GetComponentInParent<RagdollActivator>(true);
    characterHealth = go.GetComponentInParent<EntityHealth>(true);
    if (CharacterCombat* combat = characterCombat.Get())
        combat->OnWeaponInstantiateEvt.Add(this, &CharacterRigController::OnWeaponInstantiate);
    animator = go.GetComponentInChildren<CharacterAnimator>(true);
    rigBuilder = AnimatorObject().GetComponent<engine::RigBuilder>();
    if (!isGeneric) StartRoutine(StartRig());
}

// Phone events are shared by the whole game, so only the local character listens. The flag records
// that the subscription was made, as the object may be destroyed during the delay.
engine::Routine CharacterRigController::StartRig() {
    co_await engine::WaitForSeconds(kStartDelay);
    if (IsLocal()) {
        PhoneEvent::OnPhoneOpen.Add(this, &CharacterRigController::OnPhoneOpen);
        PhoneEvent::OnPhoneClose.Add(this, &CharacterRigController::OnPhoneClose);
        phoneSubscribed_ = true;
    }
    if (engine::RigBuilder* builder = rigBuilder.Get()) builder->SetEnabled(true);
    SetInitialized(true);
}

void CharacterRigController::OnDestroy() {
    if (CharacterCombat* combat = characterCombat.Get())
        combat->OnWeaponInstantiateEvt.Remove(this, &CharacterRigController::OnWeaponInstantiate);
    if (phoneSubscribed_) {
        PhoneEvent::OnPhoneOpen.Remove(this, &CharacterRigController::OnPhoneOpen);
        PhoneEvent::OnPhoneClose.Remove(this, &CharacterRigController::OnPhoneClose);
    }
}

bool CharacterRigController::IsLocal() const {
    Entity* e = entity.Get();
    return e && e->IsLocal;
}

// Runs for each weapon created. A null result leaves the constraint at its last offset.
void CharacterRigController::OnWeaponInstantiate(const std::string& weaponId, engine::GameObject*) {
    DataManager* manager = DataManager::Instance();
    data = manager ? manager->GetWeaponById(weaponId) : nullptr;
}

void CharacterRigController::OnPhoneOpen() {
    isUsingPhone = true;
    if (engine::Transform* phone = PhoneObject.Get()) phone->GetGameObject().SetActive(true);
}

void CharacterRigController::OnPhoneClose() {
    isUsingPhone = false;
    if (engine::Transform* phone = PhoneObject.Get()) phone->GetGameObject().SetActive(false);
}

void CharacterRigController::SetFiringLayer(float weight) {
    if (CharacterAnimator* a = animator.Get()) a->UpdateLayerWeight(AnimationHelper::FIRING_LAYER, weight);
}

void CharacterRigController::SetConstraintWeight(float weight) {
    if (engine::MultiAimConstraint* c = aimConstraint.Get()) c->SetWeight(weight);
}

// Moves the weight by one frame's step, so it must be called every frame to arrive: at a speed of
// 4 and 0.02 s a frame the step is 0.08, and 0 to 1 takes 13 frames. The firing layer does not
// ease; it jumps to 1 or 0.
void CharacterRigController::EnableAimRig(bool isEnabled) {
    _enableRig = isEnabled;
    if (engine::MultiAimConstraint* c = aimConstraint.Get())
        c->SetWeight(engine::math::MoveTowards(c->GetWeight(), isEnabled ? 1.0f : 0.0f,
                                               targetSpeedChange * engine::Time::DeltaTime()));
    SetFiringLayer(isEnabled ? 1.0f : 0.0f);
}

void CharacterRigController::LateUpdate() {
    if (!EnableLogic) return;
    CharacterCombat* combat = characterCombat.Get();
    engine::Transform* aim = targetAim.Get();
    if (combat && !isGeneric && aim) aim->SetPosition(combat->AimPos());
    if (data)
        if (engine::MultiAimConstraint* c = aimConstraint.Get())
            c->SetOffset(isGeneric ? data->GenericOffsetAimPose : data->AimOffsetPose);
    const bool local = IsLocal();
    // An open phone freezes the local character's weights where they are. The aim target and
    // offset above are still updated.
    if (local && isUsingPhone) return;
    RagdollActivator* ragdoll = ragdollActivator.Get();
    EntityHealth* health = characterHealth.Get();
    // A missing ragdoll does not prevent aiming, but a missing health component does: control then
    // falls to the last line.
    if ((!ragdoll || !ragdoll->GetUp) && health && health->IsAlive()) {
        CharacterController* controller = characterController.Get();
        // In the air the weights keep their values, so a jump does not interrupt the aim.
        if (controller && !controller->IsGrounded()) return;
        // Remote generic characters get their target here, having been left out above.
        if (!local && combat && aim) aim->SetPosition(combat->AimPos());
        const bool sprint = controller && controller->IsSprint();
        // Reloading and sprinting both need the arms, so either one lowers the aim.
        EnableAimRig(!(combat && combat->IsRecharging()) && !sprint);
        if (sprint)
            if (CharacterAnimator* a = animator.Get())
                a->UpdateLayerWeight(AnimationHelper::ATTACKING_LAYER, 0);
        if (combat && combat->IsIdleWeapon()) {
            // An idle weapon does not return, so the last line also clears the constraint weight.
            SetFiringLayer(0);
        } else {
            CharacterInventory* inventory = characterInventory.Get();
            // Comes after the call above so that a melee weapon ends the frame with the firing
            // layer at 0.
            if (inventory && inventory->IsMelee()) EnableAimRig(false);
            return;
        }
    }
    // Reached while getting up, when dead and with an idle weapon. The weight drops at once,
    // unlike the stepwise change in EnableAimRig.
    SetConstraintWeight(0);
}
