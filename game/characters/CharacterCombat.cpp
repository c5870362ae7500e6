/*
 * Puts the chosen weapon in the character's hand and decides when it may attack or reload. The
 * inventory's weapon event fills CurrentWeaponStat, creates the weapon object and finds its
 * mechanic; Attack and Recharge then check the state, call that mechanic, change the ammunition
 * counts and start countdown timers. Update runs those timers down, and IsAttacking, IsRecharging
 * and IsIdleWeapon are read straight from them. Listeners such as CharacterCombatGraphic follow
 * through events and these queries.
 */
#include "game/characters/CharacterCombat.h"

#include <algorithm>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/ICombatGraphicHands.h"
#include "game/characters/INPCSkinLoader.h"
#include "game/characters/RagdollActivator.h"
#include "game/framework/entity/Character.h"
#include "game/framework/items/DataManager.h"

GT_DEFINE_TYPE(CharacterCombat, "CharacterCombat") {
    t.Field("IdleWeaponTime", &CharacterCombat::IdleWeaponTime)
        .Field("IsGeneric", &CharacterCombat::IsGeneric)
        .Field("weaponHolder", &CharacterCombat::weaponHolder);
}

void CharacterCombat::Awake() {
    Bind();
}

void CharacterCombat::Bind() {
    // Stops a second call from adding the inventory handlers twice, which would build each weapon
    // twice.
    if (bound_) return;
    characterInventory = GetComponent<CharacterInventory>();
    characterController = GetComponent<CharacterController>();
    entityHealth = GetComponent<EntityHealth>();
    character = GetComponent<Character>();
    ragdollActivator = GetComponent<RagdollActivator>();
    if (CharacterInventory* inventory = characterInventory.Get()) {
        inventory->OnWeaponChangeEvt.Add(this, &CharacterCombat::OnWeaponChange);
        inventory->OnUpdateAmmoCallback.Add(this, &CharacterCombat::OnUpdateAmmoCallback);
        // Set only when the inventory was found, so a later call can try again.
        bound_ = true;
    }
}

bool CharacterCombat::IsDead() const {
    EntityHealth* health = entityHealth.Get();
    // A character without EntityHealth counts as alive.
    return health && !health->IsAlive();
}

bool CharacterCombat::IsRagdolled() const {
    RagdollActivator* ragdoll = ragdollActivator.Get();
    return ragdoll && ragdoll->IsRagdolled;
}

bool CharacterCombat::IsFirearm() const {
    CharacterInventory* inventory = characterInventory.Get();
    // Without an inventory this is false, and Attack then skips its ammunition checks.
    return inventory && !inventory->IsMelee();
}

engine::Transform* CharacterCombat::FindWeaponHolder() {
    auto rightHandIn = [](const engine::GameObject* root) -> engine::Transform* {
        if (!root) return nullptr;
        ICombatGraphicHands* hands = root->GetComponentInChildren<ICombatGraphicHands>(true);
        return hands ? hands->RHand() : nullptr;
    };
    INPCSkinLoader* loader = GetComponent<INPCSkinLoader>();
    // A generic rig looks the hand up on every call, because the active skin decides which one it
    // is. A humanoid keeps the holder it has and searches its own hierarchy when none is set.
    if (IsGeneric && loader) {
        weaponHolder =
            rightHandIn(loader->IsFemale() ? loader->FemaleSkinObject() : loader->MaleSkinObject());
    } else if (IsGeneric || !weaponHolder) {
        weaponHolder = rightHandIn(&GetGameObject());
    }
    return weaponHolder.Get();
}

void CharacterCombat::ClearWeaponHolder(engine::Transform& holder) {
    // A copy of the list, since SetParent below takes children away from the holder during the
    // loop.
    const std::vector<engine::Transform*> weapons = holder.Children();
    for (engine::Transform* weapon : weapons) {
        engine::GameObject& go = weapon->GetGameObject();
        go.SetActive(false);
        weapon->SetParent(nullptr, false);
        engine::World::Destroy(&go);
    }
}

void CharacterCombat::OnWeaponChange(const std::string& id, int magazine, int reserve) {
    engine::Transform* holder = FindWeaponHolder();
    // With no hand to hold the weapon, the change stops here and the former mechanic and stats
    // stay as they were.
    if (!holder) return;

    // Dropped before its object is destroyed. It also leaves UnsyncWeapon() true, and Attack
    // blocked, if no new mechanic is found below.
    weaponMechanic.Reset();
    ClearWeaponHolder(*holder);

    DataManager* data = DataManager::Instance();
    WeaponData* weapon = data ? data->GetWeaponById(id) : nullptr;
    if (!weapon) {
        // An empty id is bare hands, as a reset inventory has.
        if (!id.empty()) GT_CLOG_ERROR("no weapon data for '" << id << "'");
        // Clears the damage, rates and magazine size of the previous weapon but keeps the counts
        // the inventory sent. This path returns before OnWeaponInstantiateEvt, so listeners are
        // not told of bare hands.
        CurrentWeaponStat = WeaponStat{};
        CurrentWeaponStat.TotalAttack = reserve;
        CurrentWeaponStat.CurrentAttack = magazine;
        currentIdleWeaponRate = 0;
        return;
    }
    CurrentWeaponStat.DmgPerAttack = weapon->DmgPerAttack;
    CurrentWeaponStat.AtkRate = weapon->AtkRate;
    CurrentWeaponStat.RechargeRate = weapon->RechargeRate;
    CurrentWeaponStat.AttackDistance = weapon->AttackDistance;
    CurrentWeaponStat.AttackPerRoundBeforeRecharge = weapon->MagSize;
    CurrentWeaponStat.TotalAttack = reserve;
    CurrentWeaponStat.CurrentAttack = magazine;

    // The holder may be hidden, as CharacterControlEntity does when a character takes a seat. If
    // the character is already in control of a vehicle, that class hides it again in its next
    // update.
    holder->GetGameObject().SetActive(true);

    // Instantiate parses a template once and reuses it on later switches.
    engine::GameObject* instance = nullptr;
    if (!weapon->WeaponTemplate.Empty()) instance = engine::Instantiate(weapon->WeaponTemplate, holder);
    if (instance) {
        BaseWeaponMechanic* mechanic = instance->GetComponent<BaseWeaponMechanic>();
        // The mechanic may sit on the template's root or deeper; the root is tried first.
        if (!mechanic) mechanic = instance->GetComponentInChildren<BaseWeaponMechanic>(true);
        weaponMechanic = mechanic;
    }
    if (!weaponMechanic) GT_CLOG_ERROR("weapon '" << id << "' has no template with a weapon mechanic");

    // Raised before the mechanic gets its distance, damage and owner, so a handler must not read
    // those from it yet. The mechanic is fetched again afterwards, in case a handler removed it.
    OnWeaponInstantiateEvt.Raise(id, instance);

    if (BaseWeaponMechanic* mechanic = weaponMechanic.Get()) {
        mechanic->AttackDist = weapon->AttackDistance;
        mechanic->AttackDmg = weapon->DmgPerAttack;
        Character* owner = character.Get();
        mechanic->SetOwner(owner ? owner->id : 0);
    }
    currentIdleWeaponRate = 0;
}

void CharacterCombat::OnUpdateAmmoCallback(int reserve) {
    CurrentWeaponStat.TotalAttack = reserve;
    OnUpdateWeaponStatEvent.Raise(CurrentWeaponStat.CurrentAttack, CurrentWeaponStat.TotalAttack);
}

void CharacterCombat::Attack() {
    Character* owner = character.Get();
    // IsAttacking() is the cooldown: a held attack button passes this test once per AtkRate
    // seconds at most.
    if (IsDead() || IsRecharging() || !weaponMechanic || IsAttacking() || IsRagdolled() ||
        (owner && owner->IsAtTheBuilding()))
        return;
    WeaponStat& stat = CurrentWeaponStat;
    const bool firearm = IsFirearm();
    if (firearm) {
        // Nothing left at all: listeners are told the reserve is 0 and no attack starts. An empty
        // magazine with some reserve reloads instead, and the attack has to be requested again.
        if (stat.CurrentAttack <= 0 && stat.TotalAttack <= 0) {
            UpdateTotalAttackEvent.Raise(0);
            return;
        }
        if (stat.CurrentAttack <= 0) {
            Recharge();
            return;
        }
    }
    // Update clears the idle timer while the character sprints, so the sprint has to end for the
    // raised-weapon time set below to last.
    if (CharacterController* move = characterController.Get()) move->SetIsSprint(false);
    // CharacterCombatGraphic compares this index between frames to notice a new attack variation.
    // Update puts it back to -1 when the cooldown ends.
    attackIndex_ = engine::Random::Range(0, 3);
    weaponMechanic->Attack();
    currentAtkRate = stat.AtkRate;
    // A melee weapon with a positive count loses one too, but OnUpdateWeaponStatEvent is raised
    // for firearms only.
    if (stat.CurrentAttack > 0) --stat.CurrentAttack;
    if (firearm) OnUpdateWeaponStatEvent.Raise(stat.CurrentAttack, stat.TotalAttack);
    currentIdleWeaponRate = IdleWeaponTime;
    UpdateCurrentAttackEvent.Raise(stat.CurrentAttack);
}

void CharacterCombat::Recharge() {
    WeaponStat& stat = CurrentWeaponStat;
    // A repeated request during a reload also ends here, because the first one left either a full
    // magazine or an empty reserve, unless ammunition has arrived since.
    if (IsRagdolled() || stat.TotalAttack <= 0 || stat.CurrentAttack == stat.AttackPerRoundBeforeRecharge ||
        IsAttacking())
        return;
    currentRechargeRate = stat.RechargeRate;
    if (BaseWeaponMechanic* mechanic = weaponMechanic.Get()) mechanic->Recharge();
    // With a magazine of 30 and 12 rounds left, need is 18. A reserve of 50 gives 30 and 32; a
    // reserve of 10 is less than needed and gives 22 and 0. The counts change at once, while the
    // timer keeps attacks blocked until the reload time has passed.
    const int need = stat.AttackPerRoundBeforeRecharge - stat.CurrentAttack;
    if (need < stat.TotalAttack) {
        stat.CurrentAttack = stat.AttackPerRoundBeforeRecharge;
        stat.TotalAttack -= need;
    } else {
        stat.CurrentAttack += stat.TotalAttack;
        stat.TotalAttack = 0;
    }
    OnUpdateWeaponStatEvent.Raise(stat.CurrentAttack, stat.TotalAttack);
    UpdateCurrentAttackEvent.Raise(stat.CurrentAttack);
    UpdateTotalAttackEvent.Raise(stat.TotalAttack);
    // Lets Update run the reload timer down. Without it IsRecharging() would stay true and Attack
    // would stay blocked.
    setRecharge = true;
}

void CharacterCombat::SetAttackDirection(const glm::vec3& direction) {
    if (BaseWeaponMechanic* mechanic = weaponMechanic.Get()) mechanic->AttackDirection = direction;
}

void CharacterCombat::SetAttackEndPoint(const glm::vec3& endPoint) {
    // The point is kept only while there is a mechanic to aim; otherwise AimPos() goes on giving
    // the earlier one.
    if (weaponMechanic) aimPos_ = endPoint;
}

void CharacterCombat::ResetCombat() {
    // Raised while weaponHolder is still set, so handlers can read it. The reset afterwards makes
    // the next weapon change search for the hand again.
    OnResetCombatEvent.Raise();
    weaponHolder.Reset();
}

void CharacterCombat::Update() {
    if (!isInternalUpdate) return;
    const float dt = engine::Time::DeltaTime();
    // Death ends the running attack at once. The reload and idle timers stand still, as the return
    // comes before them.
    if (IsDead()) {
        attackIndex_ = -1;
        currentAtkRate = 0;
        return;
    }
    if (currentAtkRate > 0) currentAtkRate -= dt;
    // An attack ends on the first frame that reaches or passes 0. With an AtkRate of 0.5 and
    // frames of 0.2 seconds the timer goes 0.3, 0.1, -0.1, so it ends on the third frame and is
    // set to exactly 0.
    if (currentAtkRate <= 0) {
        currentAtkRate = 0;
        attackIndex_ = -1;
    }
    if (currentIdleWeaponRate > 0) currentIdleWeaponRate = std::max(currentIdleWeaponRate - dt, 0.0f);
    if (setRecharge) {
        if (currentRechargeRate > 0) currentRechargeRate -= dt;
        if (currentRechargeRate <= 0) {
            setRecharge = false;
            currentRechargeRate = 0;
        }
    }
    CharacterController* move = characterController.Get();
    // Sprinting lowers the weapon at once instead of waiting for the idle time to run out.
    if (move && move->IsSprint()) currentIdleWeaponRate = 0;
}
