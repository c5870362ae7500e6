#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/BaseWeaponMechanic.h"
#include "game/framework/entity/CharacterComponent.h"

namespace engine {
class GameObject;
}
class Character;
class CharacterController;
class CharacterInventory;
class EntityHealth;
class RagdollActivator;
class INPCSkinLoader;

// The live stats of the weapon in hand.
struct WeaponStat {
    float DmgPerAttack = 0;
    float AtkRate = 0;
    float RechargeRate = 0;
    int AttackPerRoundBeforeRecharge = 0;  // magazine size
    int TotalAttack = 0;                   // reserve
    float AttackDistance = 0;
    int CurrentAttack = 0;  // magazine
};

// The attack logic of every character: puts the active slot's weapon in the right hand and turns
// attack and reload requests into calls on its mechanic, under cooldown, reload and idle timers.
class CharacterCombat : public CharacterComponent {
    GT_TYPE(CharacterCombat, CharacterComponent)
public:
    float IdleWeaponTime = 0;
    // The generic (non-humanoid) rig: the hand is taken from the active skin.
    bool IsGeneric = false;
    // The right hand under which the weapon object is created.
    engine::Ref<engine::Transform> weaponHolder;
    // Set and cleared by NPC attack actions; not used here.
    bool IsCombative = false;

    engine::Event<int> UpdateTotalAttackEvent;
    engine::Event<int> UpdateCurrentAttackEvent;
    // magazine, reserve
    engine::Event<int, int> OnUpdateWeaponStatEvent;
    engine::Event<> OnResetCombatEvent;
    // Weapon id and the new weapon object (null when the weapon has no usable template).
    engine::Event<const std::string&, engine::GameObject*> OnWeaponInstantiateEvt;

    void Attack();
    void Recharge();
    void SetAttackDirection(const glm::vec3& direction);
    void SetAttackEndPoint(const glm::vec3& endPoint);
    void ResetCombat();
    void ClearAttack() { currentAtkRate = 0; }
    void ForceIdleWeapon() { currentIdleWeaponRate = 0; }
    void SetCurrentIdleRate(float time) { currentIdleWeaponRate = time; }

    const WeaponStat& WeaponState() const { return CurrentWeaponStat; }
    engine::Transform* WeaponHolder() const { return weaponHolder.Get(); }
    BaseWeaponMechanic* WeaponMechanic() const { return weaponMechanic.Get(); }
    // A mechanic set up by hand rather than instantiated from weapon data (tests, tools).
    void SetWeaponMechanic(BaseWeaponMechanic* mechanic) { weaponMechanic = mechanic; }
    int AttackIndex() const { return attackIndex_; }
    glm::vec3 AimPos() const { return aimPos_; }
    bool IsRecharging() const { return currentRechargeRate > 0; }
    bool IsAttacking() const { return currentAtkRate > 0; }
    bool IsIdleWeapon() const { return currentIdleWeaponRate <= 0; }
    bool UnsyncWeapon() const { return !weaponMechanic; }
    float CurrentIdleWeaponRate() const { return currentIdleWeaponRate; }

    // The inventory's weapon change: id, magazine, reserve.
    void OnWeaponChange(const std::string& id, int magazine, int reserve);
    // Destroys the weapons under a holder. They leave the hand at once, since destruction waits
    // for the frame's end: an animation player binding the bones meanwhile would meet the old
    // weapon beside the new one under the same name.
    static void ClearWeaponHolder(engine::Transform& holder);
    // Ammunition added to the active slot.
    void OnUpdateAmmoCallback(int reserve);

protected:
    void Awake() override;
    void Update() override;

private:
    void Bind();
    bool IsDead() const;
    bool IsRagdolled() const;
    bool IsFirearm() const;
    engine::Transform* FindWeaponHolder();

    WeaponStat CurrentWeaponStat;
    engine::Ref<CharacterInventory> characterInventory;
    engine::Ref<CharacterController> characterController;
    engine::Ref<EntityHealth> entityHealth;
    engine::Ref<Character> character;
    engine::Ref<RagdollActivator> ragdollActivator;
    engine::Ref<BaseWeaponMechanic> weaponMechanic;
    bool bound_ = false;
    int attackIndex_ = -1;
    glm::vec3 aimPos_{0};
    float currentAtkRate = 0;
    float currentRechargeRate = 0;
    float currentIdleWeaponRate = 0;
    bool setRecharge = false;
};
