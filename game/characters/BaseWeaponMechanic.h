#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/HitResult.h"

// The hit logic of a weapon template, driven by the character's combat component: it fills in
// range, damage and owner, feeds the aim direction and calls Attack and Recharge. The concrete
// mechanics decide what is hit; the visuals listen to the three events.
class BaseWeaponMechanic : public engine::Component {
    GT_TYPE(BaseWeaponMechanic, engine::Component)
public:
    // origin, endTarget, hitPosition
    using OnAttackEvent = engine::Event<glm::vec3, glm::vec3, glm::vec3>;
    using OnHitResult = engine::Event<HitResult>;
    using OnRechargeEvent = engine::Event<>;

    float AttackDist = 0;
    float AttackDmg = 0;
    glm::vec3 AttackDirection{0};
    // The muzzle (editor data).
    engine::Ref<engine::Transform> AttackPoint;
    // What the attack can hit (editor data).
    uint32_t AttackLayerMask = 0xFFFFFFFFu;
    int Owner = 0;

    OnAttackEvent AttackEvent;
    OnHitResult HitResultEvent;
    OnRechargeEvent RechargeEvent;

    void SetOwner(int id) { Owner = id; }

    // The base versions: Attack and AimAtTarget do nothing; Recharge tells the visuals.
    virtual void Attack() {}
    virtual void Recharge();
    virtual void AimAtTarget() {}
};
