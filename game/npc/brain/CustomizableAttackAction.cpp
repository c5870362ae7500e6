/*
 * Drives an attacker on foot one step at a time. Execute secures a target, waits out a transition,
 * readies the weapon and runs the countdowns, then either runs at the target or plays a timed row
 * of the action table. PickActionState selects the row and prepares its spot; DoAction carries it
 * out through Wandering, Crouch or Attack. Progress lives in the brain's status state: Execute
 * works on a copy, lends it to the helpers by reference, and must store it again for changes to
 * last. Helpers end a row early by cutting ActionInterval.
 */
#include "game/npc/brain/CustomizableAttackAction.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/police/IPoliceObjectHandler.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/vehicles/AIAutoDrive.h"
#include "game/vehicles/VehicleInteractive.h"

namespace Core::AI::Implementation {

using Self = CustomizableAttackAction;

// Radius, ResetTime and RatioToAttackDistance shape the footwork of ranged attackers in Attack.
// RotateSpeed is multiplied by the step's delta wherever the NPC turns.
GT_DEFINE_TYPE(Self::MovementProfile, "CustomizableAttackAction.MovementProfile") {
    t.Field("Radius", &Self::MovementProfile::Radius)
        .Field("ResetTime", &Self::MovementProfile::ResetTime)
        .Field("RotateSpeed", &Self::MovementProfile::RotateSpeed)
        .Field("RatioToAttackDistance", &Self::MovementProfile::RatioToAttackDistance);
}

// The two durations bound the random time a row stays selected; Wandering, Crouch and Attack can
// cut it short.
GT_DEFINE_TYPE(Self::ActionData, "CustomizableAttackAction.ActionData") {
    t.Field("State", &Self::ActionData::State)
        .Field("MinDuration", &Self::ActionData::MinDuration)
        .Field("MaxDuration", &Self::ActionData::MaxDuration);
}

// attackZone serves several rules at once: when the NPC runs in, how far wander spots spread, and
// how far from the target a cover point may lie. raycastLayer filters the cover casts and the
// obstacle cast alike, so changing either value shifts more than one behaviour.
GT_DEFINE_TYPE(CustomizableAttackAction, "CustomizableAttackAction") {
    t.Field("distanceToAttack", &Self::distanceToAttack)
        .Field("minAttackInterval", &Self::minAttackInterval)
        .Field("maxAttackInterval", &Self::maxAttackInterval)
        .Field("detectionRange", &Self::detectionRange)
        .Field("viewAngle", &Self::viewAngle)
        .Field("attackError", &Self::attackError)
        .Field("errorRadius", &Self::errorRadius)
        .Field("_movementProfile", &Self::_movementProfile)
        .Field("attackZone", &Self::attackZone)
        .Field("raycastLayer", &Self::raycastLayer)
        .Field("raycastCheckInterval", &Self::raycastCheckInterval)
        .Field("_actionData", &Self::_actionData);
}

namespace {
constexpr float kCoverSearchRadius = 20;

// Clears speed and sprint as well as stopping, so a branch that moves the NPC again has to set all
// three itself.
void Halt(BotMovementController& move) {
    move._speed = 0;
    move.SetIsSprint(false);
    move.Stop(true);
}

// A zero TargetPosition or CrouchPosition stands for no spot chosen. The squared length is
// compared, so 1e-10 means a length below 0.00001.
bool IsZero(const glm::vec3& v) { return glm::dot(v, v) < 1e-10f; }

// Height goes before normalising, so the result keeps unit length on the ground plane: (3, 5, 4)
// becomes (0.6, 0, 0.8).
glm::vec3 Level(glm::vec3 v) {
    v.y = 0;
    return SafeNormalize(v);
}
}  // namespace

void CustomizableAttackAction::OnLoaded() {
    if (_actionData.empty())
        GT_CLOG_ERROR("customisable attack '" << Address() << "' has no rows; NPCs in its state stand");
}

// The walk goes up to the root and overwrites its result at each body, which is why the last one
// found is the topmost. A hit with no collider, or with no body above it, is not a car.
bool CustomizableAttackAction::IsVehicleBody(const engine::RaycastHit& hit) {
    if (!hit.collider) return false;
    // Car colliders may sit on the body's own object or below it: the topmost body decides.
    engine::Rigidbody* top = nullptr;
    for (engine::Transform* t = &hit.collider->GetTransform(); t; t = t->GetParent())
        if (auto* rb = t->GetGameObject().GetComponent<engine::Rigidbody>()) top = rb;
    return top && top->GetGameObject().GetComponent<VehicleInteractive>() != nullptr;
}

// Fills the caller's copy of the state. An enemy that is not registered leaves the target empty,
// so Execute stops the mover and asks again next step. A known one, active or not, is adopted with
// a one second hold. For one that is gone, the brain returns to its initial state and its object
// is deactivated; Execute then leaves without storing the copy.
void CustomizableAttackAction::PickTarget(MachineStatusState& state, NPCBrainStateMachine& decisionMaker) {
    engine::GameObject* target = nullptr;
    switch (LookupEntity(state.DesignedEnemyAttack, target)) {
        case EntityLookup::NotRegistered:
            return;
        case EntityLookup::Found:
        case EntityLookup::Inactive:
            state.AttackTarget = &target->GetTransform();
            state.CurrentTransitionTime = 1.0f;
            return;
        case EntityLookup::Gone:
            decisionMaker.SetCurrentState(decisionMaker.InitialState());
            decisionMaker.GetGameObject().SetActive(false);
            return;
    }
}

void CustomizableAttackAction::Execute(IStateMachine& machine, float delta) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    BotMovementController* move = brain->MoveSystem();
    CharacterInventory* inventory = brain->InventorySystem();
    CharacterCombat* combat = brain->CombatSystem();
    if (!move || !inventory || !combat || !brain->NavigationSystem()) {
        LogMissingOnce(*this, *brain, "movement, inventory, combat or navigation");
        return;
    }
    // PickActionState and the row lookup below index the table without a size check, so an empty
    // one must not get past here.
    if (_actionData.empty()) {
        Halt(*move);
        return;
    }
    // This is a copy. Each return below that should keep a countdown, the target or a flag has to
    // call SetStatusState first.
    MachineStatusState state = brain->StatusState();
    if (!state.AttackTarget) PickTarget(state, *brain);
    if (CharacterReaction* reaction = brain->ReactionSystem()) reaction->isInternalUpdate = false;
    engine::Transform* target = state.AttackTarget.Get();
    if (!target) {
        move->Stop(true);
        return;
    }
    const glm::vec3 P = target->GetPosition();
    const glm::vec3 S = brain->GetTransform().GetPosition();
    // The health component is kept in the state, so the lookup is not repeated on later steps
    // while the reference holds.
    if (!state.AttackTargetHealth) state.AttackTargetHealth = target->GetGameObject().GetComponent<EntityHealth>();
    EntityHealth* health = state.AttackTargetHealth.Get();
    if (!health || !health->IsAlive()) {
        brain->SetStatusState(state);
        return;
    }
    // The hold set by PickTarget runs down here while the NPC stands: with steps of 0.25 s, one
    // second takes four steps, and the fifth goes on to the weapon and the rows.
    if (state.CurrentTransitionTime > 0) {
        state.CurrentTransitionTime -= delta;
        move->Stop(true);
        brain->SetStatusState(state);
        return;
    }
    if (combat->UnsyncWeapon()) inventory->ForceResetInventory();
    ChooseWeapon(*inventory);
    CountDown(state.AttackInterval, delta);
    CountDown(state.ActionInterval, delta);
    CountDown(state.RaycastCheckInterval, delta);
    if (!health->IsAlive()) {
        move->Stop(true);
        state.CanSeeTarget = false;
        brain->SetStatusState(state);
        combat->IsCombative = false;
        return;
    }
    combat->IsCombative = true;
    // Melee reach comes from this asset, any other reach from the weapon in hand. It is refreshed
    // each step before the distance checks and Attack use it.
    state.CurrentDistanceToAttack = inventory->IsMelee() ? distanceToAttack : combat->WeaponState().AttackDistance;
    const float d = glm::distance(S, P);
    const PoliceManager* police = PoliceManager::Instance();
    // Without a police manager the vision distance is 0, so a target at any distance above that
    // counts as unseen and the NPC halts below.
    const float vision = police ? police->stats.MaxVisionDistance : 0;
    // Both branches store the state here because the run-in below returns without doing so, and
    // the countdowns taken above would be lost. An unseen target can still be chased when vision
    // is shared or the player is around the hotspot.
    if (d > vision) {
        state.CanSeeTarget = false;
        brain->SetStatusState(state);
        if (!police || !(police->stats.SharedVision || police->IsPlayerAroundHotspot())) {
            Halt(*move);
            return;
        }
    } else {
        state.CanSeeTarget = true;
        brain->SetStatusState(state);
    }
    // Both limits must be exceeded before the NPC runs in. With a zone of 10 and a weapon reach of
    // 20, a target at 15 is fought from the rows and one at 25 is chased.
    if (d > attackZone && d > state.CurrentDistanceToAttack) {
        MoveCloserToPlayer(*brain, state, P - S, delta);
        return;
    }
    // A row whose time ran out, or that a helper cut to zero last step, is replaced here, and the
    // new row already acts in this same step.
    if (state.ActionInterval <= 0) {
        PickActionState(*brain, state, delta);
        const ActionData& row = _actionData[static_cast<size_t>(state.SelectedActionIndex)];
        NPCBrainStateMachine::RandomActionInterval(state, row.MinDuration, row.MaxDuration);
    }
    DoAction(*brain, state, delta);
    brain->SetStatusState(state);
}

void CustomizableAttackAction::MoveCloserToPlayer(NPCBrainStateMachine& decisionMaker, MachineStatusState& state,
                                                  const glm::vec3& dir, float delta) {
    BotMovementController* move = decisionMaker.MoveSystem();
    if (engine::Transform* target = state.AttackTarget.Get())
        decisionMaker.NavigationSystem()->SetTargetPosition(target->GetPosition(), true);
    move->Rotate(dir, _movementProfile.RotateSpeed * delta);
    move->_speed = 4;
    move->SetIsSprint(true);
    move->Stop(false);
}

// Melee NPCs take the first Attack row, or row 0 if there is none. Others go through the table in
// order and wrap: with three rows, 0 leads to 1, 1 to 2, and 2 back to 0. An index outside the
// table also restarts at 0. The table must not be empty.
void CustomizableAttackAction::PickActionState(NPCBrainStateMachine& decisionMaker, MachineStatusState& state,
                                               float) {
    const int rows = static_cast<int>(_actionData.size());
    int index = 0;
    if (CharacterInventory* inventory = decisionMaker.InventorySystem(); inventory && inventory->IsMelee()) {
        for (int i = 0; i < rows; ++i)
            if (_actionData[static_cast<size_t>(i)].State == InternalState::Attack) {
                index = i;
                break;
            }
    } else {
        index = state.SelectedActionIndex >= 0 && state.SelectedActionIndex < rows - 1 ? state.SelectedActionIndex + 1 : 0;
    }
    state.SelectedActionIndex = index;
    const glm::vec3 P = state.AttackTarget ? state.AttackTarget->GetPosition() : glm::vec3(0);
    const glm::vec3 S = decisionMaker.GetTransform().GetPosition();
    BotMovementController* move = decisionMaker.MoveSystem();
    switch (_actionData[static_cast<size_t>(index)].State) {
        case InternalState::Wander: {
            // The two offsets come from separate random points, so together they can reach outside
            // the circle of radius attackZone.
            const float a = engine::Random::InsideUnitSphere().x;
            const float b = engine::Random::InsideUnitSphere().z;
            state.TargetPosition = glm::vec3(P.x + a * attackZone, S.y, P.z + b * attackZone);
            const float e = glm::distance(state.TargetPosition, P);
            // Accepts spots from 3 units off the target up to 2 short of the zone. With a zone of
            // 10 on level ground, offsets 0.3 and 0.4 give a distance of 5, which fits; 0.1 and
            // 0.2 give about 2.2, which is too close.
            if (e > attackZone - 2 || e < 3) {
                state.ActionInterval = 0;
                Halt(*move);
            }
            break;
        }
        case InternalState::Crouch:
            // On failure the old point is cleared too, so a later Crouch row can search again.
            if (!SetCrouchPoint(decisionMaker, state)) {
                state.CrouchPosition = glm::vec3(0);
                state.IsOnCrouchPosition = false;
                state.ActionInterval = 0;
                Halt(*move);
            }
            break;
        case InternalState::Attack:
            break;
    }
}

void CustomizableAttackAction::DoAction(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta) {
    // The index is stored per NPC and not in this action, so it is checked against this table
    // before use.
    if (state.SelectedActionIndex < 0 || state.SelectedActionIndex >= static_cast<int>(_actionData.size())) return;
    switch (_actionData[static_cast<size_t>(state.SelectedActionIndex)].State) {
        case InternalState::Wander:
            return Wandering(decisionMaker, state, delta);
        case InternalState::Crouch:
            return Crouch(decisionMaker, state, delta);
        case InternalState::Attack:
            return Attack(decisionMaker, state, delta);
    }
}

void CustomizableAttackAction::Wandering(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta) {
    BotMovementController* move = decisionMaker.MoveSystem();
    const glm::vec3 P = state.AttackTarget->GetPosition();
    const glm::vec3 S = decisionMaker.GetTransform().GetPosition();
    // A target that has moved off ends the row at once: the zero interval makes the next Execute
    // pick another row.
    if (glm::distance(S, P) > attackZone - 1) {
        state.ActionInterval = 0;
        return;
    }
    if (glm::distance(S, state.TargetPosition) <= 1.5f || IsZero(state.TargetPosition)) {
        move->Rotate(P - S, _movementProfile.RotateSpeed * delta);
        // Halving on every step spent here, on top of the normal countdown, shortens the wait
        // quickly: 2 s shrinks to about 1, 0.5 and 0.25 over three steps.
        state.ActionInterval *= 0.5f;
        Halt(*move);
        return;
    }
    move->Rotate(state.TargetPosition - S, _movementProfile.RotateSpeed * delta);
    decisionMaker.NavigationSystem()->SetTargetPosition(state.TargetPosition, true);
    move->_speed = 4;
    move->SetIsSprint(true);
    move->Stop(false);
}

void CustomizableAttackAction::Crouch(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta) {
    BotMovementController* move = decisionMaker.MoveSystem();
    const glm::vec3 P = state.AttackTarget->GetPosition();
    const glm::vec3 S = decisionMaker.GetTransform().GetPosition();
    // Three cases make the NPC stand and face the target: it has reached cover, it has no cover
    // point, or the target is now farther than attackZone from that point.
    if (state.IsOnCrouchPosition || IsZero(state.CrouchPosition) || glm::distance(P, state.CrouchPosition) > attackZone) {
        move->Rotate(P - S, _movementProfile.RotateSpeed * delta);
        state.ActionInterval *= 0.5f;
        Halt(*move);
        return;
    }
    // Measured on the level: cover points stand at body height, the NPC's position at its feet.
    if (glm::distance(glm::vec2(S.x, S.z), glm::vec2(state.CrouchPosition.x, state.CrouchPosition.z)) <= 1) {
        state.ActionInterval *= 0.5f;
        Halt(*move);
        state.IsOnCrouchPosition = true;
        return;
    }
    move->Rotate(state.CrouchPosition - S, _movementProfile.RotateSpeed * delta);
    decisionMaker.NavigationSystem()->SetTargetPosition(state.CrouchPosition, true);
    move->_speed = 3;
    move->SetIsSprint(true);
    move->Stop(false);
}

// Turns to the target, checks for a car in the way, closes in when out of reach, and only then
// attacks. Ranged NPCs keep moving while they fire; melee NPCs stop to strike.
void CustomizableAttackAction::Attack(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta) {
    BotMovementController* move = decisionMaker.MoveSystem();
    CharacterCombat* combat = decisionMaker.CombatSystem();
    CharacterInventory* inventory = decisionMaker.InventorySystem();
    NPCNavmeshSystem* nav = decisionMaker.NavigationSystem();
    const glm::vec3 P = state.AttackTarget->GetPosition();
    const glm::vec3 S = decisionMaker.GetTransform().GetPosition();
    move->Rotate(P - S, _movementProfile.RotateSpeed * delta);
    // The sphere cast runs at most once per raycastCheckInterval; Execute counts the timer down. A
    // car in the way gives up the row, so the next step picks again.
    if (state.RaycastCheckInterval <= 0) {
        state.RaycastCheckInterval = raycastCheckInterval;
        if (CheckForwardObstacle(decisionMaker, state, P)) {
            state.ActionInterval = 0;
            return;
        }
    }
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
    if (!inventory->IsMelee()) {
        if (state.CurrentMoveTime > 0) state.CurrentMoveTime -= delta;
        // Inside this share of the weapon's reach the NPC shifts about instead of closing in. With
        // a ratio of 0.5 and a reach of 20 the limit is 10: at 8 it heads for a random point at
        // Radius from the target object, at 15 for the target itself. The choice stands for
        // ResetTime, so the path does not change on every step.
        const float r = _movementProfile.RatioToAttackDistance * state.CurrentDistanceToAttack;
        if (state.CurrentMoveTime <= 0) {
            state.AttackMovePos = d < r ? decisionMaker.TargetObject().GetTransform().GetPosition() +
                                              engine::Random::OnUnitSphere() * _movementProfile.Radius
                                        : P;
            state.CurrentMoveTime = _movementProfile.ResetTime;
        }
        // The aim point is off by attackError times errorRadius: 0.5 and 2 put it 1 unit from the
        // target, in a random direction.
        const glm::vec3 A = P + engine::Random::OnUnitSphere() * attackError * errorRadius;
        nav->SetTargetPosition(state.AttackMovePos, true);
        combat->SetAttackDirection(A - S);
        move->Stop(false);
        move->Rotate(P - S, _movementProfile.RotateSpeed * delta);
        combat->Attack();
        combat->SetAttackEndPoint(P + glm::vec3(0, 1, 0));
        return;
    }
    // Only melee strikes wait for AttackInterval; the ranged branch above returns without reading
    // it. A new random interval is drawn after each strike.
    if (state.AttackInterval > 0) return;
    move->Stop(true);
    combat->SetAttackEndPoint(P + engine::Random::OnUnitSphere() * attackError * errorRadius);
    combat->Attack();
    NPCBrainStateMachine::RandomAttackInterval(state, minAttackInterval, maxAttackInterval);
}

// Looks through nearby police cars for a point with a car between it and the target, and stores
// the first that fits. Returns false with the state unchanged when there is no police handler,
// car, cast buffer or fitting point.
bool CustomizableAttackAction::SetCrouchPoint(NPCBrainStateMachine& decisionMaker, MachineStatusState& state) {
    PoliceManager* police = PoliceManager::Instance();
    IPoliceObjectHandler* handler = police ? police->Handler() : nullptr;
    BotMovementController* move = decisionMaker.MoveSystem();
    if (!handler || !move || !state.AttackTarget) return false;
    const std::vector<engine::GameObject*> cars = handler->GetNearestCars(move->GetTransform().GetPosition(), kCoverSearchRadius);
    if (cars.empty()) return false;
    // A point still stored from an earlier row fails the search; PickActionState then clears it.
    if (!IsZero(state.CrouchPosition)) return false;
    std::vector<engine::RaycastHit>* buffer = state.RaycastHits.Items();
    if (!buffer || buffer->empty()) {
        LogMissingOnce(*this, decisionMaker, "a cast buffer (RaycastHits)");
        return false;
    }
    const glm::vec3 P = state.AttackTarget->GetPosition();
    const glm::vec3 self = decisionMaker.GetTransform().GetPosition();
    for (engine::GameObject* go : cars) {
        AIAutoDrive* car = go->GetComponent<AIAutoDrive>();
        if (!car) continue;
        // Emptied for each car so the points of the previous one are not tried again, while the
        // list keeps its storage.
        cachedCrouchPoints.clear();
        car->GetAvailableCrouchPoints(cachedCrouchPoints);
        for (engine::Transform* point : cachedCrouchPoints) {
            if (!point) continue;
            const glm::vec3 C = point->GetPosition();
            // Level casts: the points stand at body height beside the car, the people on the ground.
            const int hits = engine::Physics::SphereCastNonAlloc(C, 0.2f, Level(P - C), buffer->data(),
                                                                  static_cast<int>(buffer->size()), 3, raycastLayer);
            const float cToTarget = glm::distance(C, P);
            for (int i = 0; i < hits; ++i) {
                const engine::RaycastHit& hit = (*buffer)[static_cast<size_t>(i)];
                // The car has to be hit nearer to the target than the point is. For a point 10
                // units away, a hit 8.5 from the target counts as cover and one at 10 or more does
                // not.
                if (!IsVehicleBody(hit) || glm::distance(hit.point, P) >= cToTarget) continue;
                // The car stands between the point and the target; the way back must be open
                // or blocked by something other than cars.
                engine::RaycastHit back[3];
                const int n = engine::Physics::SphereCastNonAlloc(C, 0.2f, Level(self - C), back, 3, 15,
                                                                  raycastLayer);
                // Starting from n > 0 makes a cast with no hits count as open. One car alone
                // refuses the point; a car and a wall together do not, since one hit is not a car.
                bool onlyCars = n > 0;
                for (int k = 0; k < n; ++k) onlyCars = onlyCars && IsVehicleBody(back[k]);
                if (!onlyCars) {
                    state.CrouchPosition = C;
                    return true;
                }
            }
        }
    }
    return false;
}

// Reports a car between the NPC and the target, within 15 units. With the target at 10, a car hit
// at 6 blocks and one at 12 does not; hits on anything else are ignored. Without a cast buffer the
// answer is false, so the attack goes on.
bool CustomizableAttackAction::CheckForwardObstacle(NPCBrainStateMachine& decisionMaker, MachineStatusState& state,
                                                    const glm::vec3& targetPosition) {
    std::vector<engine::RaycastHit>* buffer = state.RaycastHits.Items();
    if (!buffer || buffer->empty()) {
        LogMissingOnce(*this, decisionMaker, "a cast buffer (RaycastHits)");
        return false;
    }
    const glm::vec3 S = decisionMaker.GetTransform().GetPosition();
    const int hits = engine::Physics::SphereCastNonAlloc(S, 1.0f, SafeNormalize(targetPosition - S), buffer->data(),
                                                          static_cast<int>(buffer->size()), 15, raycastLayer);
    const float toTarget = glm::distance(S, targetPosition);
    for (int i = 0; i < hits; ++i) {
        const engine::RaycastHit& hit = (*buffer)[static_cast<size_t>(i)];
        if (IsVehicleBody(hit) && glm::distance(S, hit.point) < toTarget) return true;
    }
    return false;
}

void CustomizableAttackAction::Idle(NPCBrainStateMachine& decisionMaker) {
    if (BotMovementController* move = decisionMaker.MoveSystem()) Halt(*move);
}

}  // namespace Core::AI::Implementation
