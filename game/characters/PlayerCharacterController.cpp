/*
 * Drives one character from the current input source, frame by frame. Update polls the source and
 * passes its values to the character's movement, combat, inventory and interaction components, and
 * does without those that are absent. LateUpdate feeds the look axes to the camera and gives
 * combat the point aimed at. The character comes from SetCharacter or PickCharacterToControl, and
 * HookUpCharacter subscribes to its vehicle entry so that a switch request reaches the input
 * manager.
 */
#include "game/characters/PlayerCharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/ICharacterControlEntity.h"
#include "game/characters/InputManager.h"
#include "game/characters/RagdollActivator.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(PlayerCharacterController, "PlayerCharacterController") {
    t.Field("combatSpeed", &PlayerCharacterController::combatSpeed)
        .Field("walkSpeed", &PlayerCharacterController::walkSpeed)
        .Field("runSpeed", &PlayerCharacterController::runSpeed)
        .Field("TemporaryDisabled", &PlayerCharacterController::TemporaryDisabled);
}

// A null object leaves the current character in place, whereas an object without a Character
// clears the reference and the hook-up then does nothing.
void PlayerCharacterController::SetCharacter(engine::GameObject* obj) {
    if (!obj) return;
    controlCharacter = obj->GetComponent<Character>();
    ragdollController = obj->GetComponent<RagdollActivator>();
    HookUpCharacter();
}

void PlayerCharacterController::HookUpCharacter() {
    Character* character = controlCharacter.Get();
    // Start can run before a character is set; SetCharacter then does the hook-up later.
    if (!character) return;
    character->IsLocal = true;
    if (auto* entry = character->GetGameObject().GetComponent<ICharacterControlEntity>()) {
        // The spawner and the start both hook the same character up: one subscription, or one
        // request would switch the input twice.
        if (ICharacterControlEntity* previous = characterControlEntity.Get(); previous && previous != entry)
            previous->RequestSwitchEvt().Remove(this, &PlayerCharacterController::OnRequestSwitch);
        characterControlEntity = entry;
        entry->RequestSwitchEvt().Remove(this, &PlayerCharacterController::OnRequestSwitch);
        entry->RequestSwitchEvt().Add(this, &PlayerCharacterController::OnRequestSwitch);
    }
}

// PlayerInput calls this when the input switches to CHARACTER, which is why the vehicle camera is
// dropped here as well.
void PlayerCharacterController::PickCharacterToControl(int entityId) {
    EntityManager* registry = EntityManager::Instance();
    engine::GameObject* obj = nullptr;
    if (!registry || !registry->TryGetObjectById(entityId, obj) || !obj) return;
    Character* character = obj->GetComponent<Character>();
    if (!character) return;
    controlCharacter = character;
    character->IsLocal = true;
    if (CameraManager* cameras = CameraManager::Instance()) cameras->DisableVehicleCamera();
}

void PlayerCharacterController::OnRequestSwitch(const RequestSwitchControl& request) {
    if (request.DetectionType != DetectionType::VEHICLE) return;
    if (InputManager* manager = InputManager::Instance())
        manager->SwitchInput(EntityInput::CAR, request.TargetSwitch.Get());
}

void PlayerCharacterController::Start() {
    engine::Time::SetTargetFrameRate(300);
    HookUpCharacter();
    // The character may still be null here; PlayerInput's switch handler accepts a null entity and
    // then only shows its controls.
    if (InputManager* manager = InputManager::Instance())
        manager->SwitchInput(EntityInput::CHARACTER, controlCharacter.Get());
    if (Character* character = controlCharacter.Get())
        ragdollController = character->GetGameObject().GetComponent<RagdollActivator>();
    // The pedestrian system's target is set here once that system exists.
}

void PlayerCharacterController::Update() {
    InputManager* manager = InputManager::Instance();
    IInput* current = manager ? manager->CurrentInput() : nullptr;
    // The cast gives null for a source that does not offer the on-foot controls, and the whole
    // frame is then skipped.
    auto* source = dynamic_cast<IPlayerInput*>(current);
    Character* character = controlCharacter.Get();
    if (!source || !character || TemporaryDisabled) return;
    IObjectHealth* health = character->_health.Get();
    if (!health || !health->IsAlive()) return;
    input = source;

    // This return comes before any call on the movement component, so a transition is not
    // disturbed by input.
    if (ICharacterControlEntity* entry = characterControlEntity.Get(); entry && entry->IsInTransition())
        return;

    CharacterController* move = character->MoveController();
    CharacterCombat* combat = character->CombatController();
    CharacterInventory* inventory = character->InventoryController();
    if (RagdollActivator* ragdoll = ragdollController.Get()) {
        if (ragdoll->IsRagdolled) {
            // Repeated on each ragdolled frame. Its counterpart, Stop(false) further down, is
            // reached only once both the ragdoll and the getting up are over.
            if (move) move->Stop(true);
            return;
        }
        if (ragdoll->GetUp) return;
    }

    const float dt = engine::Time::DeltaTime();
    const float h = source->Horizontal();
    const float v = source->Vertical();
    const glm::vec3 forward = source->Forward();
    // A character without a combat component counts as idle, so it turns only while it moves.
    const bool idle = !combat || combat->IsIdleWeapon();
    if (move) {
        move->Move(h, v, forward);
        // Standing still with an idle weapon, the character does not turn with the camera.
        if (!idle || h != 0 || v != 0) move->Rotate(forward, dt);
        move->Stop(false);
        // Fire overrides the sprint key: a player who holds both is not passed on as sprinting.
        move->SetIsSprint(source->Sprint() && !source->Fire());
    }
    if (combat) {
        // Set ahead of the attacks below so that they have this frame's camera direction.
        if (CameraManager* cameras = CameraManager::Instance())
            combat->SetAttackDirection(cameras->ForwardRay().direction);
    }
    if (move && source->Jump()) move->Jump();

    if (combat) {
        if (source->Fire()) {
            if (inventory && inventory->IsMelee()) {
                combat->Attack();
            } else {
                // Not re-armed by an attack: while fire stays held the combat cooldown sets the rate.
                if (_fireDelay > 0) _fireDelay -= dt;
                // With frames of 0.02 s the delay falls from 0.05 to 0.03, 0.01 and then -0.01, so
                // the first attack comes on the third frame of holding fire.
                if (_fireDelay <= 0) combat->Attack();
            }
        } else if (combat->IsIdleWeapon()) {
            // Re-armed only when fire is released and the weapon is idle again, so pressing fire
            // once more before that brings no new delay.
            _fireDelay = kFireDelay;
        }
        if (source->Recharge()) combat->Recharge();
    }
    if (inventory) {
        if (source->WeaponScrolling()) inventory->ChangeWeapon();
        if (source->Alpha0()) inventory->SwitchIndex(0);
        if (source->Alpha01()) inventory->SwitchIndex(1);
    }
    if (source->Interact())
        if (CharacterInteractor* interactor = character->InteractorController())
            interactor->RequestInteractiveViaPriority();

    // Chosen after the sprint flag has been set above, and sprint wins over melee. With the
    // default speeds a sprint gives 8, a melee weapon that is not idle gives 2, and the rest gives
    // 4.
    if (move) {
        float speed = walkSpeed;
        if (move->IsSprint())
            speed = runSpeed;
        else if (inventory && inventory->IsMelee() && combat && !combat->IsIdleWeapon())
            speed = combatSpeed;
        move->SetSpeed(speed);
    }
}

void PlayerCharacterController::LateUpdate() {
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras) return;
    // The camera gets its look input before the character is looked at, so the view still turns
    // with no character or a dead one.
    cameras->SetMouseLook(engine::TouchControls::GetAxis("Mouse X"),
                          engine::TouchControls::GetAxis("Mouse Y"));
    Character* character = controlCharacter.Get();
    CharacterCombat* combat = character ? character->CombatController() : nullptr;
    engine::Transform* aim = cameras->AimTarget();
    if (combat && aim) combat->SetAttackEndPoint(aim->GetPosition());
}
