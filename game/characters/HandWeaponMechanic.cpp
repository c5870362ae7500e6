/*
 * Turns an attack call into one sphere cast and, when it finds a valid target, into damage. Start
 * resolves the owner's combat, health and hands, which Attack then reads. Attack reports through
 * AttackEvent, HitResultEvent and the global reaction event, so sound and camera effects live with
 * the listeners.
 */
#include "game/characters/HandWeaponMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/ICombatGraphicHands.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameWorldEvent.h"

GT_DEFINE_TYPE(HandWeaponMechanic, "HandWeaponMechanic") {
    t.Field("LHand", &HandWeaponMechanic::LHand).Field("RHand", &HandWeaponMechanic::RHand);
}

void HandWeaponMechanic::Start() {
    const engine::GameObject& self = GetGameObject();
    characterCombat = self.GetComponentInParent<CharacterCombat>();
    // The health is looked up on the combat component's object, not on the weapon, so Attack can
    // recognise its own character.
    if (CharacterCombat* combat = characterCombat.Get())
        characterHealth = combat->GetGameObject().GetComponent<IObjectHealth>();
    characterCombatGraphic = self.GetComponentInParent<ICombatGraphicHands>();
    if (ICombatGraphicHands* graphic = characterCombatGraphic.Get()) {
        // A hand set in the editor wins; the graphic only fills an empty one.
        if (!LHand) LHand = graphic->LHand();
        if (!RHand) RHand = graphic->RHand();
    }
    if (!LHand || !RHand)
        GT_LOG_ERROR("HandWeaponMechanic on '" << self.GetName()
                                               << "': a hand is missing, its blows start at the weapon");
}

engine::Transform* HandWeaponMechanic::HandFor(int attackIndex) const {
    engine::Transform* hand = attackIndex == 1 ? RHand.Get() : LHand.Get();
    // Without a hand the weapon's own transform is used, so the result is never null.
    return hand ? hand : &GetTransform();
}

void HandWeaponMechanic::Attack() {
    CharacterCombat* combat = characterCombat.Get();
    if (!combat) return;
    const int attackIndex = combat->AttackIndex();
    const glm::vec3 facing = combat->GetTransform().Forward();
    // The start lies 0.5 behind the hand: a hand at z = 2 facing +z casts from z = 1.5.
    const glm::vec3 start = CastStart(HandFor(attackIndex)->GetPosition(), facing);

    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(start, kCastRadius, facing, hit, AttackDist, AttackLayerMask)) {
        // A zero hit position tells listeners that the blow missed.
        AttackEvent.Raise(start, glm::vec3(0), glm::vec3(0));
        return;
    }
    IObjectHealth* health = hit.body ? hit.body->GetComponent<IObjectHealth>() : nullptr;
    // A hit on a body without health, on the character itself or on a dead target ends here, and
    // no event is raised.
    if (!health || health == characterHealth.Get() || !health->IsAlive()) return;
    // Without a registry the friend test is skipped and the blow lands.
    if (EntityManager* registry = EntityManager::Instance();
        registry && registry->IsAFriend(Owner, health->ID()))
        return;
    bool fatal = false;
    // Damage is applied before the events, so listeners see the victim's health after the blow.
    health->TakeDamage(attackIndex, AttackDmg, hit.point, Owner, fatal);
    AttackEvent.Raise(start, glm::vec3(0), hit.point);
    HitResultEvent.Raise(HitResult{Owner, health->ID(), hit.point, HitType::FLESH});
    GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::HIT_PUNCH, hit.point);
}
