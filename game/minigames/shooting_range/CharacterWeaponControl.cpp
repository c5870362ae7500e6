/*
 * Runs the range weapon from equipping to hit. InitWeaponStat puts the chosen weapon's model in
 * the hand and fills weaponStat, which Tick then counts down and spends. Update feeds Tick with
 * the pointer button once the shooter is initialized, and Tick calls Fire for each round. Fire
 * casts a ray and passes a hit on through OnHit. The IsShooting and IsRecharging flags set here
 * are what CharacterCombatGraphic reads to choose its clips.
 */
#include "game/minigames/shooting_range/CharacterWeaponControl.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/cinema/ImpulseSource.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenTargets.h"
#include "game/characters/BaseWeaponMechanic.h"
#include "game/characters/HitResult.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/minigames/shooting_range/CharacterCombatGraphic.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingChallengeUIEvent.h"
#include "game/minigames/shooting_range/ShootingCharacter.h"
#include "game/minigames/shooting_range/WeaponWholeData.h"

GT_DEFINE_TYPE(CharacterWeaponControl, "CharacterWeaponControl") {
    t.Field("aimPoint", &CharacterWeaponControl::aimPoint)
        .Field("attackLayer", &CharacterWeaponControl::attackLayer)
        .Field("combatGraphic", &CharacterWeaponControl::combatGraphic)
        .Field("impulseSource", &CharacterWeaponControl::impulseSource)
        .Field("crosshair", &CharacterWeaponControl::crosshair)
        .Field("targetScale", &CharacterWeaponControl::targetScale);
}

void CharacterWeaponControl::Awake() {
    character = GetGameObject().GetComponent<ShootingChallenge::Character>();
    if (auto* graphic = combatGraphic.Get()) weaponHolder = graphic->RHand();
}

int CharacterWeaponControl::MagSize() const {
    const WeaponData* data = weaponData ? weaponData->GetWeaponData() : nullptr;
    return data ? data->MagSize : 0;
}

// Clears the old model before looking for the new weapon, so a failed lookup leaves the hand
// empty. The ammo counts are filled even when the weapon has no model, and the UI is told last,
// when they are final.
void CharacterWeaponControl::InitWeaponStat() {
    ShootingChallenge::CharacterCombatGraphic* graphic = combatGraphic.Get();
    if (graphic) graphic->ClearWeaponHolder();
    ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
    weaponData = handler && handler->WeaponWholeData() ? handler->weaponWholeData : nullptr;
    GT_CFAIL_IF(!weaponData || !weaponData->GetWeaponData(), "no weapon chosen; the shooter stays unarmed");
    const WeaponData& data = *weaponData->GetWeaponData();
    // The graphic finds its hand bone in OnEnable, which may come after this component's Awake, so
    // the hand is asked for again.
    if (!weaponHolder && graphic) weaponHolder = graphic->RHand();
    engine::Transform* holder = weaponHolder.Get();
    if (holder) holder->GetGameObject().SetActive(true);
    engine::GameObject* model = nullptr;
    if (holder && !data.WeaponTemplate.Empty()) model = engine::Instantiate(data.WeaponTemplate, holder);
    if (model) {
        model->GetTransform().SetLocalPosition(weaponData->DefaultPost);
        model->GetTransform().SetLocalEulerAngles(weaponData->DefaultRotation);
        if (auto* mechanic = model->GetComponent<BaseWeaponMechanic>()) {
            weaponMechanic = mechanic;
            EntityManager* entities = EntityManager::Instance();
            if (::Character* local = entities ? entities->LocalCharacter() : nullptr) mechanic->SetOwner(local->id);
        }
    } else {
        GT_CLOG_WARNING("weapon '" << data.Id << "' has no model to hold");
    }
    weaponStat.AttackDistance = 1000;
    // The first magazine does not come out of the reserve: a MagSize of 12 with a lesson Ammo of
    // 30 gives 42 rounds in all.
    weaponStat.CurrentAmmo = data.MagSize;
    weaponStat.TotalAmmo = handler->CurrentLessonData() ? handler->CurrentLessonData()->Ammo : 0;
    weaponStat.RechargeTime = data.RechargeRate;
    weaponStat.AttackRate = data.AtkRate;
    if (graphic) graphic->InitCombatAnim();
    ShootingChallengeUIEvent::NotifyAmmoUpdate(weaponStat.CurrentAmmo, weaponStat.TotalAmmo);
}

void CharacterWeaponControl::Update() {
    ShootingChallenge::Character* shooter = character.Get();
    if (!shooter || !shooter->IsInitialized) return;
    Tick(engine::Time::DeltaTime(), engine::Input::GetMouseButton(0), engine::Input::GetMouseButtonUp(0));
}

// The reload is handled first, then the cooldown, then the trigger, so a magazine filled in this
// tick can be fired in the same tick. The rounds are loaded on the tick after the timer has run
// out, not on the one that takes it to zero.
void CharacterWeaponControl::Tick(float dt, bool fireHeld, bool fireReleased) {
    ShootingChallenge::WeaponStat& s = weaponStat;
    if (IsRecharging) {
        if (s.CurrentRechargeTime > 0) {
            s.CurrentRechargeTime -= dt;
        } else {
            // Takes no more than the reserve holds: with a MagSize of 12 and 5 left, 5 are loaded
            // and the reserve drops to 0. A reload begins with an empty magazine, so setting
            // CurrentAmmo loses no rounds.
            const int loaded = std::min(MagSize(), s.TotalAmmo);
            s.CurrentAmmo = loaded;
            s.TotalAmmo -= loaded;
            IsRecharging = false;
            ShootingChallengeUIEvent::NotifyAmmoUpdate(s.CurrentAmmo, s.TotalAmmo);
        }
    }
    // Shots fall on whole ticks. With an AttackRate of 0.1 and dt 0.04 the cooldown goes 0.06,
    // 0.02, -0.02, so a held trigger fires every third tick, 0.12 seconds apart.
    if (s.CurrentAttackRate > 0) s.CurrentAttackRate -= dt;
    if (fireHeld && s.CurrentAttackRate <= 0) {
        BaseWeaponMechanic* mechanic = weaponMechanic.Get();
        if (s.CurrentAmmo >= 1) {
            if (engine::GameObject* cross = crosshair.Get()) {
                engine::Transform& t = cross->GetTransform();
                const float half = s.AttackRate * 0.5f;
                engine::Ref<engine::Transform> ref(&t);
                // The crosshair takes half the cooldown to reach targetScale and half to return to
                // 1, so at an AttackRate of 0.2 each part lasts 0.1 seconds. The transform is
                // looked up again through the reference because it may be gone by the second half.
                engine::Scale(t, targetScale, half).SetTarget(&t).OnComplete([ref, half] {
                    if (engine::Transform* tr = ref.Get()) engine::Scale(*tr, 1.0f, half).SetTarget(tr);
                });
            }
            if (mechanic && mechanic->AttackEvent.Count() > 0)
                mechanic->AttackEvent.Raise(glm::vec3(1), glm::vec3(1), glm::vec3(0));
            // The round is spent and reported before Fire, so OnHit listeners already see the
            // lowered count.
            --s.CurrentAmmo;
            ShootingChallengeUIEvent::NotifyAmmoUpdate(s.CurrentAmmo, s.TotalAmmo);
            IsShooting = true;
            if (engine::ImpulseSource* impulse = impulseSource.Get()) impulse->GenerateImpulse();
            Fire();
        } else if (!IsRecharging && s.TotalAmmo > 0) {
            // A pull on an empty magazine starts the reload instead of a shot, provided the
            // reserve has rounds and no reload is running.
            s.CurrentRechargeTime = s.RechargeTime;
            if (mechanic && mechanic->RechargeEvent.Count() > 0) mechanic->RechargeEvent.Raise();
            IsShooting = false;
            IsRecharging = true;
        }
        s.CurrentAttackRate = s.AttackRate;
    }
    // Read last, so a tick that both fires and releases still ends with IsShooting false.
    if (fireReleased) IsShooting = false;
}

void CharacterWeaponControl::Fire() {
    engine::Transform* aim = aimPoint.Get();
    if (!aim) return;
    engine::Camera* camera = engine::Camera::Main();
    // The ray starts at the main camera and not at the weapon, so it follows the player's view
    // through aimPoint. Without a camera it starts at this object.
    const glm::vec3 origin = camera ? camera->GetTransform().GetPosition() : GetTransform().GetPosition();
    glm::vec3 direction = aim->GetPosition() - origin;
    // Normalizing a vector of almost no length would divide by zero, so that case gives a zero
    // direction.
    direction = glm::length(direction) > 0.00001f ? glm::normalize(direction) : glm::vec3(0);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, weaponStat.AttackDistance, attackLayer)) return;
    if (!hit.collider) return;
    if (BaseWeaponMechanic* mechanic = weaponMechanic.Get(); mechanic && mechanic->HitResultEvent.Count() > 0) {
        HitResult result;
        result.Attacker = -1;
        result.Victim = -1;
        result.hitPos = hit.point;
        result.HitType = HitType::CONCRETE;
        mechanic->HitResultEvent.Raise(result);
    }
    // Listeners get the object that owns the collider, which may be a child of the target. A miss
    // returns earlier and raises nothing.
    OnHit.Raise(&hit.collider->GetGameObject());
}
