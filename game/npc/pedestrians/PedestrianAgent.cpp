/*
 * Prepares a pooled person for use and puts it back into a neutral condition between owners.
 * Init() gathers the components and records the template's stop distance, which ResetState() and
 * RestoreStopDistance() later write back. The second Init() gives a mission bot its starting brain
 * state and can tie its activation to the pedestrian system's update event, a tie OnDestroy()
 * undoes. The path index picks the patrol points, while the move index is mirrored into the brain.
 */
#include "game/npc/pedestrians/PedestrianAgent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/vehicles/GraphicTransformInterpolator.h"

GT_DEFINE_TYPE(PedestrianAgent, "PedestrianAgent") {
    t.Field("GraphicRoot", &PedestrianAgent::GraphicRoot)
        .Field("graphicInterpolator", &PedestrianAgent::graphicInterpolator)
        .Field("crowdIndex", &PedestrianAgent::crowdIndex);
}

glm::quat PedestrianRecordRotation(const glm::quat& stored) {
    const float lengthSq = stored.x * stored.x + stored.y * stored.y + stored.z * stored.z + stored.w * stored.w;
    // The negated comparison also catches NaN, which fails every ordering test, and the isfinite
    // check catches a sum that overflowed. Either would otherwise spoil the division below.
    if (!(lengthSq > 1e-12f) || !std::isfinite(lengthSq)) return glm::quat(1, 0, 0, 0);
    return stored * (1.0f / std::sqrt(lengthSq));
}

Character* PedestrianAgent::GetCharacter() {
    if (!character_) character_ = GetComponent<Character>();
    return character_.Get();
}

void PedestrianAgent::SetMoveIndex(int value) {
    moveIndex_ = value;
    if (!brainState_) brainState_ = GetComponent<NPCBrainStateMachine>();
    if (NPCBrainStateMachine* brain = brainState_.Get()) brain->StateStatus.PatrolIndex = value;
}

void PedestrianAgent::Init() {
    if (!character_) character_ = GetComponent<Character>();
    // An already filled reference skips this block, so calling Init() again does not initialize
    // the driver twice. The character, brain and inventory have no such guard.
    if (!trafficDriver_) {
        trafficDriver_ = GetComponent<NPCTrafficDriver>();
        if (NPCTrafficDriver* driver = trafficDriver_.Get()) driver->Initialize();
    }
    Character* character = character_.Get();
    if (character) character->Initialize();
    brainState_ = GetComponent<NPCBrainStateMachine>();
    if (NPCBrainStateMachine* brain = brainState_.Get()) brain->Initialize();
    if (CharacterInventory* inventory = character ? character->InventoryController() : nullptr) inventory->Initialize();
    // -1 marks the distance as not yet recorded. It is taken the first time a controller is found,
    // so a later Init() cannot replace it with a 0 left by a rushing action.
    if (CharacterController* move = character ? character->MoveController() : nullptr)
        if (templateStopDist_ < 0) templateStopDist_ = move->stopDist;
}

void PedestrianAgent::Init(std::shared_ptr<Core::AI::AIState> initialState, bool updateWithPedestrianSystem) {
    brainState_ = GetComponent<NPCBrainStateMachine>();
    if (!graphicInterpolator)
        graphicInterpolator = GetGameObject().GetComponentInChildren<GraphicTransformInterpolator>(true);
    if (updateWithPedestrianSystem)
        if (PedestrianSystem* system = PedestrianSystem::Instance()) {
            // The points come from pathIndex_ as it stands now, so SetPathIndex() has to run
            // before this; otherwise the bot gets path 0.
            system->OnUpdateEvt.AddOnce(this, &PedestrianAgent::OnUpdateEventCallback);
            subscribedToSystem_ = true;
            positions_ = system->GetPedestrianPaths(pathIndex_);
        }
    if (NPCBrainStateMachine* brain = brainState_.Get()) {
        // One state serves as both current and initial state, and both are set before Initialize()
        // so the brain already holds them at that point.
        brain->SetCurrentState(initialState);
        brain->SetInitialState(initialState);
        brain->Initialize();
    }
    cacheTransform_ = &GetTransform();
}

void PedestrianAgent::RestoreStopDistance() {
    Character* character = GetCharacter();
    CharacterController* move = character ? character->MoveController() : nullptr;
    if (move && templateStopDist_ >= 0) move->stopDist = templateStopDist_;
}

void PedestrianAgent::ResetState() {
    // Reads the cached reference without looking the component up, so nothing is reset unless
    // Init() or GetCharacter() has found the character first.
    Character* character = character_.Get();
    if (!character) return;
    if (engine::Transform* root = GraphicRoot.Get()) root->GetGameObject().SetActive(true);
    if (GraphicTransformInterpolator* interpolator = graphicInterpolator.Get()) interpolator->ResetTransform();
    if (CharacterInventory* inventory = character->InventoryController()) inventory->ResetInventory();
    if (EntityHealth* health = character->CharacterHealth()) health->ResetCurrentHP();
    if (CharacterController* move = character->MoveController()) move->Reset();
    // Comes after the controller's own Reset() so that the template's distance is the value that
    // remains.
    RestoreStopDistance();
    if (CharacterCombat* combat = character->CombatController()) combat->ResetCombat();
}

void PedestrianAgent::GetPatrolPos(int pathIndex) {
    pathIndex_ = pathIndex;
    PedestrianSystem* system = PedestrianSystem::Instance();
    // Without a system the old points are dropped too, so a reused agent does not keep its last
    // owner's path.
    positions_ = system ? system->GetPedestrianPaths(pathIndex) : SharedArray<glm::vec3>();
}

void PedestrianAgent::OnDataDisable() {
    // Deactivating is also what offers a pooled agent for reuse: the pool looks for inactive ones.
    GetGameObject().SetActive(false);
}

void PedestrianAgent::OnUpdateEventCallback(glm::vec3 target) {
    PedestrianSystem* system = PedestrianSystem::Instance();
    if (!system) return;
    const glm::vec3 d = GetTransform().GetPosition() - target;
    // Compares squares to avoid a root. With a radius of 30, an offset of (18, 0, 24) gives 324 +
    // 576 = 900, which equals the limit and stays active.
    GetGameObject().SetActive(d.x * d.x + d.y * d.y + d.z * d.z <= system->activeDistance * system->activeDistance);
}

void PedestrianAgent::OnDestroy() {
    // The subscription is bound to this agent anyway; only those that subscribed look the system up.
    if (!subscribedToSystem_) return;
    if (PedestrianSystem* system = PedestrianSystem::Instance())
        system->OnUpdateEvt.Remove(this, &PedestrianAgent::OnUpdateEventCallback);
}
