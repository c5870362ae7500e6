/*
 * Drives an NPC by executing its current state object, from the physics step or from an outside
 * loop through ProcessUpdate. Awake caches the sibling components, while Initialize caches the
 * character and opens the gate that FixedUpdate checks. The combat, inventory, detection and
 * health getters go through that cached character, so they return null until Initialize has found
 * one. The state receives the brain itself and works through these getters and the status record.
 */
#include "game/npc/NPCBrainStateMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMotor.h"
#include "game/characters/BotCharacterMovement.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterDetection.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCInteractor.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIBaseState.h"
#include "game/npc/hub/NPCCommandBehaviour.h"
#include "game/npc/hub/NPCControlEntity.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/stress/CharacterReaction.h"

GT_DEFINE_TYPE(NPCBrainStateMachine, "NPCBrainStateMachine") {
    t.Field("debugMode", &NPCBrainStateMachine::debugMode)
        .Field("InitialState", &NPCBrainStateMachine::initialState)
        .Field("CurrentState", &NPCBrainStateMachine::currentState);
}

void NPCBrainStateMachine::Awake() {
    botMovementController_ = GetComponent<BotMovementController>();
    npcTrafficDriver_ = GetComponent<NPCTrafficDriver>();
    npcNavigation_ = GetComponent<NPCNavmeshSystem>();
    ragdollController_ = GetComponent<NPCRagdollAvatar>();
    interactorBehaviour_ = GetComponent<NPCInteractor>();
    botCharacterMovement_ = GetComponent<BotCharacterMovement>();
    characterMovement_ = GetComponent<engine::CharacterMotor>();
    characterReaction_ = GetComponent<CharacterReaction>();
    commandBehaviour_ = GetComponent<NPCCommandBehaviour>();
    controlEntityBehaviour_ = GetComponent<NPCControlEntity>();
    pedestrianAgent_ = GetComponent<PedestrianAgent>();
    // Comes after the sibling lookups above, so command setup that asks this brain for them finds
    // them filled.
    if (NPCCommandBehaviour* commands = commandBehaviour_.Get()) commands->Initialize();
    if (debugMode) Initialize();
}

void NPCBrainStateMachine::Initialize() {
    character_ = GetComponent<Character>();
    // Without a Character the id keeps its earlier value, 0 by default, yet the brain still counts
    // as initialised.
    if (Character* c = character_.Get()) machineID_ = c->id;
    _isInit = true;
}

void NPCBrainStateMachine::FixedUpdate() {
    if (!_isInit || !currentState) return;
    // Held for the call: a transition may replace the current state while it runs.
    const StatePtr state = currentState;
    state->Execute(*this, engine::Time::FixedDeltaTime());
}

// Does not replace the physics-step run: an initialised brain that also gets FixedUpdate executes
// its state in both places.
void NPCBrainStateMachine::ProcessUpdate(float delta) {
    if (!currentState) return;
    const StatePtr state = currentState;
    state->Execute(*this, delta);
}

void NPCBrainStateMachine::ClearMachineState() {
    StateStatus.FleePositions.Clear();
    // Has to fall back together with the list, since an old index would point past the end of the
    // emptied positions.
    StateStatus.FleeIndex = 0;
    StateStatus.FoundPath = false;
    StateStatus.CurrentTransitionTime = 1.0f;
}

// Writes into the record passed in. StatusState() returns a copy, so a caller that rolls on such a
// copy must hand it back through SetStatusState or the new interval is lost.
void NPCBrainStateMachine::RandomAttackInterval(MachineStatusState& state, float minInclusive, float maxInclusive) {
    state.AttackInterval = engine::Random::Range(minInclusive, maxInclusive);
}

void NPCBrainStateMachine::RandomActionInterval(MachineStatusState& state, float minInclusive, float maxInclusive) {
    state.ActionInterval = engine::Random::Range(minInclusive, maxInclusive);
}

// The brain's own object, not an enemy it is after.
engine::GameObject& NPCBrainStateMachine::TargetObject() const {
    return GetGameObject();
}

// Asked of the character on each call instead of being cached; the three getters below work the
// same way and share the null result.
CharacterCombat* NPCBrainStateMachine::CombatSystem() const {
    Character* c = character_.Get();
    return c ? c->CombatController() : nullptr;
}

CharacterInventory* NPCBrainStateMachine::InventorySystem() const {
    Character* c = character_.Get();
    return c ? c->InventoryController() : nullptr;
}

CharacterDetection* NPCBrainStateMachine::DetectionSystem() const {
    Character* c = character_.Get();
    return c ? c->DetectionController() : nullptr;
}

EntityHealth* NPCBrainStateMachine::HealthSystem() const {
    Character* c = character_.Get();
    return c ? c->CharacterHealth() : nullptr;
}
