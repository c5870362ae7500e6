#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/entity/CharacterComponent.h"
#include "game/framework/entity/Entity.h"
#include "game/framework/entity/IObjectHealth.h"
#include "game/framework/entity/Interactor.h"

// The character components live in game/characters, which builds on this library; they are held
// through their framework bases and handed out as their own types by the accessors below.
class CharacterController;
class CharacterCombat;
class CharacterInventory;
class CharacterDetection;
class CharacterInteractor;
class EntityHealth;

// The entity of a person: the player, a pedestrian, a police officer, a mission bot.
class Character : public Entity {
    GT_TYPE(Character, Entity)
public:
    enum ControlFlag : int { MOVE = 1, COMBAT = 4, INTERACTOR = 8, DETECTION = 16 };
    static constexpr ControlFlag kOnFoot = ControlFlag(MOVE | COMBAT | INTERACTOR | DETECTION);

    bool isBotForMission = false;
    ControlFlag _controlFlag = kOnFoot;
    // As set in the template; never looked up at run time.
    engine::Ref<CharacterComponent> _characterController;
    engine::Ref<CharacterComponent> _characterCombat;
    engine::Ref<CharacterComponent> _characterInventory;
    engine::Ref<CharacterComponent> _characterDetection;
    engine::Ref<Interactor> _characterInteractor;
    engine::Ref<IObjectHealth> _health;
    bool _initialized = false;
    // Set in the player's template: registers itself and becomes the local character.
    bool _registerMainCharacter = false;

    bool IsAtTheBuilding() const { return isAtTheBuilding_; }
    void SetIsAtTheBuilding(bool value) { isAtTheBuilding_ = value; }

    template <class T = CharacterController>
    T* MoveController() const {
        return dynamic_cast<T*>(_characterController.Get());
    }
    template <class T = CharacterCombat>
    T* CombatController() const {
        return dynamic_cast<T*>(_characterCombat.Get());
    }
    template <class T = CharacterInventory>
    T* InventoryController() const {
        return dynamic_cast<T*>(_characterInventory.Get());
    }
    template <class T = CharacterDetection>
    T* DetectionController() const {
        return dynamic_cast<T*>(_characterDetection.Get());
    }
    template <class T = CharacterInteractor>
    T* InteractorController() const {
        return dynamic_cast<T*>(_characterInteractor.Get());
    }
    template <class T = EntityHealth>
    T* CharacterHealth() const {
        return dynamic_cast<T*>(_health.Get());
    }

    ControlFlag ControlComponent() const { return _controlFlag; }
    // Stores the flags, then applies them.
    void SetControlComponent(ControlFlag value);
    // Only MOVE has an effect: it switches the movement component.
    void UpdateFlag();

    // Registers the character once: an id from the registry and the death hook.
    void Initialize();
    // The death callback's body.
    void RemoveCharacter();

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    // A character's id is never transferred.
    bool TransferID(Entity* targetEntity) override { return false; }

protected:
    void Start() override;

private:
    engine::Routine WaitForRegistry();
    void OnDeath() { RemoveCharacter(); }

    engine::Event<int> onRemoveRequestEvt_;
    bool isAtTheBuilding_ = false;
};
