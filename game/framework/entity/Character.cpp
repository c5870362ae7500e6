/*
 * Connects a person to the entity registry and applies the control flags to movement. Start waits
 * for the registry, after which a character marked as the main one registers itself and becomes
 * the local character; others get their id when Initialize is called. On death the character
 * raises its removal event, which the registry subscribed to during registration.
 */
#include "game/framework/entity/Character.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(Character, "Character") {
    t.Field("isBotForMission", &Character::isBotForMission)
        .Field("_controlFlag", &Character::_controlFlag)
        .Field("_characterController", &Character::_characterController)
        .Field("_characterCombat", &Character::_characterCombat)
        .Field("_characterInventory", &Character::_characterInventory)
        .Field("_characterDetection", &Character::_characterDetection)
        .Field("_characterInteractor", &Character::_characterInteractor)
        .Field("_health", &Character::_health)
        .Field("_registerMainCharacter", &Character::_registerMainCharacter);
}

void Character::SetControlComponent(ControlFlag value) {
    _controlFlag = value;
    UpdateFlag();
}

void Character::UpdateFlag() {
    // kOnFoot is 1 + 4 + 8 + 16 = 29, which contains MOVE; 28 would switch movement off.
    if (CharacterComponent* move = _characterController.Get())
        move->EnableComponent((_controlFlag & MOVE) != 0);
}

void Character::Initialize() {
    // A second pass would subscribe OnDeath again and raise the removal request twice.
    if (_initialized) return;
    EntityManager* registry = EntityManager::Instance();
    // _initialized stays false here, so a later call can try again.
    if (!registry) {
        GT_LOG_ERROR("Character '" << GetGameObject().GetName() << "' cannot register: no entity registry");
        return;
    }
    // The id comes before the death hook, because OnDeath sends it with the removal request.
    registry->RequestID(&GetGameObject(), id);
    if (IObjectHealth* health = _health.Get()) health->OnDeathEvt().Add(this, &Character::OnDeath);
    _initialized = true;
}

void Character::RemoveCharacter() {
    // The traffic package is told about removed colliders once physics and traffic exist; until
    // then there is nothing to tell.
    onRemoveRequestEvt_.Raise(id);
}

void Character::Start() {
    StartRoutine(WaitForRegistry());
}

engine::Routine Character::WaitForRegistry() {
    co_await engine::WaitUntil([] { return EntityManager::Instance() != nullptr; });
    if (!_registerMainCharacter) co_return;
    // Registration comes first, so listeners to the local character event receive a character that
    // already has its id.
    Initialize();
    if (EntityManager* registry = EntityManager::Instance()) registry->SetLocalCharacter(this);
}
