#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/framework/entity/CharacterComponent.h"
#include "game/npc/brain/IStateMachine.h"
#include "game/npc/brain/MachineStatusState.h"

namespace engine {
class CharacterMotor;
}
class BotCharacterMovement;
class BotMovementController;
class CharacterReaction;
class Character;
class CharacterCombat;
class CharacterDetection;
class CharacterInventory;
class EntityHealth;
class NPCInteractor;
class NPCNavmeshSystem;
class NPCRagdollAvatar;
class NPCTrafficDriver;
class NPCCommandBehaviour;
class NPCControlEntity;
class PedestrianAgent;

// The brain of an NPC on foot: runs its current state of a shared graph once per physics step,
// with all it remembers in its status record and its sibling systems handed to the graph assets.
class NPCBrainStateMachine : public CharacterComponent, public Core::AI::IStateMachine {
    GT_TYPE(NPCBrainStateMachine, CharacterComponent)
public:
    using StatePtr = std::shared_ptr<Core::AI::AIBaseState>;

    // Hand-placed NPCs initialise themselves at creation.
    bool debugMode = false;
    StatePtr initialState;
    StatePtr currentState;
    MachineStatusState StateStatus;

    // Caches the character and takes its entity id; nothing runs before it.
    void Initialize();
    bool IsInitialized() const { return _isInit; }
    // Forgets the flee memory of a pooled NPC about to be reused; nothing else changes.
    void ClearMachineState();
    static void RandomAttackInterval(MachineStatusState& state, float minInclusive, float maxInclusive);
    static void RandomActionInterval(MachineStatusState& state, float minInclusive, float maxInclusive);
    // One execution with the given delta, initialised or not (for an outside update loop).
    void ProcessUpdate(float delta);

    // IStateMachine
    MachineStatusState StatusState() const override { return StateStatus; }
    void SetStatusState(const MachineStatusState& state) override { StateStatus = state; }
    const StatePtr& CurrentState() const override { return currentState; }
    void SetCurrentState(StatePtr state) override { currentState = std::move(state); }
    engine::GameObject& TargetObject() const override;
    int MachineID() const override { return machineID_; }
    void SetMachineID(int id) override { machineID_ = id; }
    const StatePtr& InitialState() const override { return initialState; }
    void SetInitialState(StatePtr state) { initialState = std::move(state); }

    Character* GetCharacter() const { return character_.Get(); }
    BotMovementController* MoveSystem() const { return botMovementController_.Get(); }
    CharacterCombat* CombatSystem() const;
    CharacterInventory* InventorySystem() const;
    CharacterDetection* DetectionSystem() const;
    EntityHealth* HealthSystem() const;
    NPCNavmeshSystem* NavigationSystem() const { return npcNavigation_.Get(); }
    NPCRagdollAvatar* RagdollController() const { return ragdollController_.Get(); }
    NPCTrafficDriver* TrafficDriver() const { return npcTrafficDriver_.Get(); }
    NPCInteractor* InteractorBehaviour() const { return interactorBehaviour_.Get(); }
    BotCharacterMovement* CMMoveSystem() const { return botCharacterMovement_.Get(); }
    engine::CharacterMotor* CoreMovement() const { return characterMovement_.Get(); }
    CharacterReaction* ReactionSystem() const { return characterReaction_.Get(); }
    NPCCommandBehaviour* CommandBehaviour() const { return commandBehaviour_.Get(); }
    NPCControlEntity* ControlEntityBehaviour() const { return controlEntityBehaviour_.Get(); }
    PedestrianAgent* PedestrianAgentBehaviour() const { return pedestrianAgent_.Get(); }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<Character> character_;
    engine::Ref<NPCNavmeshSystem> npcNavigation_;
    engine::Ref<NPCRagdollAvatar> ragdollController_;
    engine::Ref<NPCTrafficDriver> npcTrafficDriver_;
    engine::Ref<BotMovementController> botMovementController_;
    engine::Ref<NPCInteractor> interactorBehaviour_;
    engine::Ref<BotCharacterMovement> botCharacterMovement_;
    engine::Ref<engine::CharacterMotor> characterMovement_;
    engine::Ref<CharacterReaction> characterReaction_;
    engine::Ref<NPCCommandBehaviour> commandBehaviour_;
    engine::Ref<NPCControlEntity> controlEntityBehaviour_;
    engine::Ref<PedestrianAgent> pedestrianAgent_;
    int machineID_ = 0;
    bool _isInit = false;
};
