/*
 * Supplies the steps that brain actions and decisions share: access to the brain and to entities,
 * weapon choice, small vector helpers and the fight itself. An attack action resolves its brain,
 * target and aim point, then calls FightTarget with its own copy of the status state. FightTarget
 * changes timers and positions in that copy and leaves saving it to the caller.
 */
#include "game/npc/brain/BrainActionSupport.h"

#include <set>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterDetection.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/brain/DetectRequestField.h"

namespace Core::AI::Implementation {

namespace {
// Keyed by asset and template name; a template's clones share their name.
std::set<std::pair<const void*, std::string>>& Logged() {
    // Entries are never removed, and the asset pointers serve only as keys; they are not
    // dereferenced.
    static std::set<std::pair<const void*, std::string>> logged;
    return logged;
}
std::string Describe(const engine::Asset& asset) {
    return asset.Address().empty() ? asset.GetType().Name() : asset.Address();
}
}  // namespace

NPCBrainStateMachine* AsBrain(IStateMachine& machine, const engine::Asset& asset) {
    auto* brain = dynamic_cast<NPCBrainStateMachine*>(&machine);
    // The second value of emplace tells whether the key was new, so testing and recording are one
    // step.
    if (!brain && Logged().emplace(&asset, std::string("<not a brain>")).second)
        GT_LOG_ERROR(Describe(asset) << ": asked by a machine that is not an NPC brain; skipped");
    return brain;
}

void LogMissingOnce(const engine::Asset& asset, const NPCBrainStateMachine& brain, const char* component) {
    // The component is part of the key, so a template that lacks two of them gets a line for each.
    const std::string key = brain.GetGameObject().GetName() + "/" + component;
    if (!Logged().emplace(&asset, key).second) return;
    GT_LOG_ERROR(Describe(asset) << ": " << brain.GetGameObject().GetName() << " has no " << component
                                 << "; the step does nothing");
}

bool DetectsPlayer(const engine::Asset& asset, NPCBrainStateMachine& brain, const DetectRequestField& request) {
    CharacterDetection* detection = brain.DetectionSystem();
    if (!detection) {
        LogMissingOnce(asset, brain, "CharacterDetection");
        return false;
    }
    EntityManager* registry = EntityManager::Instance();
    const Character* player = registry ? registry->LocalCharacter() : nullptr;
    // A missing registry and a missing character both become -1 and end in false, while 0 is a
    // valid id.
    const int playerId = player ? player->id : -1;
    return playerId >= 0 && detection->DetectPlayer(request.ToRequest(), playerId);
}

EntityLookup LookupEntity(int id, engine::GameObject*& found) {
    found = nullptr;
    EntityManager* registry = EntityManager::Instance();
    // The order matters: a registered id may have a null object, which must be ruled out before
    // its active flag is read.
    if (!registry || !registry->TryGetObjectById(id, found)) return EntityLookup::NotRegistered;
    if (!found) return EntityLookup::Gone;
    return found->ActiveInHierarchy() ? EntityLookup::Found : EntityLookup::Inactive;
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    // Avoids dividing by a length near zero when two points coincide; (3, 0, 4) becomes (0.6, 0,
    // 0.8).
    return length > 1e-5f ? v / length : glm::vec3(0);
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Zero length has its own test because a negative maxStep would otherwise let it reach the
    // division. From (0, 0, 0) to (10, 0, 0) with a step of 4 the result is (4, 0, 0).
    if (length <= maxStep || length == 0) return to;
    return from + d / length * maxStep;
}

void ChooseWeapon(CharacterInventory& inventory) {
    int slot = 0;
    if (!inventory.IsHavingWeapon(slot)) {
        if (!inventory.IsHandMelee()) inventory.SwitchIndex(0);
        return;
    }
    if (inventory.IsHandMelee()) inventory.SwitchIndex(slot);
    // Runs after the switch above, so it judges the weapon now in hand. Melee weapons are exempt
    // from the ammo test.
    if (inventory.IsOutOfAmmo() && !inventory.IsMelee()) inventory.SwitchIndex(slot);
}

void DrawWeaponIfMelee(CharacterInventory& inventory) {
    int slot = 0;
    if (inventory.IsMelee() && inventory.IsHavingWeapon(slot)) inventory.SwitchIndex(slot);
}

void FightTarget(NPCBrainStateMachine& brain, MachineStatusState& state, const glm::vec3& P, const glm::vec3& A,
                 const glm::vec3& D, float delta, const FightProfile& profile) {
    CharacterCombat* combat = brain.CombatSystem();
    CharacterInventory* inventory = brain.InventorySystem();
    BotMovementController* move = brain.MoveSystem();
    NPCNavmeshSystem* nav = brain.NavigationSystem();
    // The attack actions check the other three before calling; navigation is first checked here,
    // and without it the tick does nothing.
    if (!combat || !inventory || !move || !nav) return;
    const glm::vec3 S = brain.GetTransform().GetPosition();
    combat->IsCombative = true;
    const bool melee = inventory->IsMelee();
    // Melee reach comes from the action's profile, firearm range from the weapon. The test below
    // is strict: with a reach of 2, a target at 5 is chased and one at exactly 2 is attacked.
    state.CurrentDistanceToAttack = melee ? profile.distanceToAttack : combat->WeaponState().AttackDistance;
    const float d = glm::distance(S, P);
    if (d > state.CurrentDistanceToAttack) {
        nav->SetTargetPosition(P, true);
        move->_speed = 4;
        move->SetIsSprint(true);
        move->Stop(false);
        return;
    }
    move->_speed = 2;
    move->SetIsSprint(false);
    if (!melee) {
        if (state.CurrentMoveTime > 0) state.CurrentMoveTime -= delta;
        const float r = profile.RatioToAttackDistance * state.CurrentDistanceToAttack;
        if (state.CurrentMoveTime <= 0) {
            // With a ratio of 0.5 and an attack distance of 20, r is 10: at 15 the NPC heads for
            // P, at 8 for a random point Radius away from its TargetObject. The choice holds until
            // ResetTime runs out, which keeps it from jittering every tick.
            state.AttackMovePos = d >= r ? P : brain.TargetObject().GetTransform().GetPosition() +
                                                   engine::Random::OnUnitSphere() * profile.Radius;
            state.CurrentMoveTime = profile.ResetTime;
        }
        nav->SetTargetPosition(state.AttackMovePos, false);
        // The shot is directed at the scattered aim point, while the body turns toward the true
        // target.
        combat->SetAttackDirection(A - S);
        move->Rotate(D, delta);
        move->Stop(false);
        combat->Attack();
        combat->SetAttackEndPoint(P + glm::vec3(0, 1.5f, 0));
        return;
    }
    // Callers lower the interval before this call; here it is only tested and, after a strike, set
    // again.
    if (state.AttackInterval > 0) return;
    move->Stop(true);
    combat->SetAttackEndPoint(A);
    combat->Attack();
    // Integer arguments give whole numbers with the upper bound left out, hence the 4 for a
    // longest pause of 3.
    if (profile.wholeSecondPauses || inventory->IsHandMelee())
        state.AttackInterval = static_cast<float>(engine::Random::Range(1, 4));
    else
        state.AttackInterval = engine::Random::Range(0.5f, 1.5f);
}

}  // namespace Core::AI::Implementation
