/*
 * Keeps reusable pedestrian agents and dresses them for each new owner. Initialize() builds the
 * state and skin tables and fills two lists, one for ordinary people and one for officers. A
 * request takes the first agent that passes Qualifies(), or makes one and adds it to the list,
 * then prepares it from a record or a skin and ends with Finish(). Being inactive is the main sign
 * that an agent is free, so whoever receives one has to activate it before the next request.
 */
#include "game/npc/pedestrians/PedestrianPoolingManager.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/npc/police/IPoliceObjectHandler.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/stress/CharacterReaction.h"

GT_DEFINE_TYPE(PedestrianPoolingManager, "PedestrianPoolingManager") {
    t.Field("pedestrianDataPool", &PedestrianPoolingManager::pedestrianDataPool)
        .Field("states", &PedestrianPoolingManager::states)
        .Field("fallbackToInitStateList", &PedestrianPoolingManager::fallbackToInitStateList)
        .Field("agentTemplate", &PedestrianPoolingManager::agentTemplate)
        .Field("agentSizePerGroup", &PedestrianPoolingManager::agentSizePerGroup)
        .Field("initSize", &PedestrianPoolingManager::initSize)
        .Field("IsDebugMode", &PedestrianPoolingManager::IsDebugMode);
}

void PedestrianRagdollPoolStateManager::AddElement(PedestrianAgent* agent) {
    // Null and repeated agents are ignored, so one RemoveElement() call fully releases an agent.
    if (agent && !HasElement(agent)) ragdollAgents.emplace_back(agent);
}

bool PedestrianRagdollPoolStateManager::HasElement(const PedestrianAgent* agent) const {
    return agent && std::any_of(ragdollAgents.begin(), ragdollAgents.end(),
                                [agent](const engine::Ref<PedestrianAgent>& a) { return a.Get() == agent; });
}

void PedestrianRagdollPoolStateManager::RemoveElement(const PedestrianAgent* agent) {
    // Passing null removes the entries whose agent no longer exists, since their references also
    // read as null.
    std::erase_if(ragdollAgents, [agent](const engine::Ref<PedestrianAgent>& a) { return a.Get() == agent; });
}

PedestrianAgent* PedestrianRagdollPoolStateManager::GetAgent(int id) const {
    for (const auto& ref : ragdollAgents)
        if (PedestrianAgent* agent = ref.Get())
            if (Character* character = agent->GetCharacter(); character && character->id == id) return agent;
    return nullptr;
}

void PedestrianPoolingManager::Start() {
    // Outside debug mode the owner has to call Initialize() itself.
    if (IsDebugMode) Initialize();
}

void PedestrianPoolingManager::Initialize() {
    // The static handle is set first, so code that runs while the agents are being made can
    // already reach the pool.
    instance_ = this;
    poolStates_.clear();
    for (const StatePtr& state : states) {
        if (!state) continue;
        // The first state of an id wins; a second one would make records ambiguous.
        if (!poolStates_.emplace(state->runtimeID, state).second)
            GT_CLOG_ERROR("two states have runtime id " << state->runtimeID << "; the first one is kept");
    }
    // Pooled agents are created under this holder, which keeps them together below the manager in
    // the scene.
    engine::GameObject* holder = GetGameObject().GetScene()->CreateObject("PedestrianHolder");
    holder->GetTransform().SetParent(&GetTransform(), false);
    parentObject_ = holder;
    ragdollDict_.clear();
    if (pedestrianDataPool)
        for (const auto& skin : pedestrianDataPool->Data()) {
            if (!skin) continue;
            // The first skin with an id is kept, which agrees with GetRawGraphicData(): its scan
            // also returns the first match, so avatar id and skin belong together.
            if (!ragdollDict_.emplace(skin->RuntimeID, skin->AvatarID).second)
                GT_CLOG_ERROR("skins '" << ragdollDict_[skin->RuntimeID] << "' and '" << skin->AvatarID
                                        << "' share runtime id " << skin->RuntimeID << "; the first one is kept");
        }
    else
        GT_CLOG_ERROR("no skin library (pedestrianDataPool): pooled agents wear no skin");
    // A failed creation is skipped, not retried, so the pool can start out smaller than initSize.
    for (int i = 0; i < initSize; ++i)
        if (PedestrianAgent* agent = MakeAgent(false)) agentList_.emplace_back(agent);
    ragdollManager_ = {};
    for (int i = 0; i < agentSizePerGroup; ++i)
        if (PedestrianAgent* agent = MakeAgent(false)) policeAgentList_.emplace_back(agent);
    // Until this is set ResetSystem() does nothing.
    isInitialized_ = true;
}

// Creates and initializes one agent but puts it in no list; the caller must store it, or the pool
// cannot hand it out again.
PedestrianAgent* PedestrianPoolingManager::MakeAgent(bool active) {
    engine::GameObject* holder = parentObject_.Get();
    engine::GameObject* made = engine::Instantiate(agentTemplate, holder ? &holder->GetTransform() : nullptr, true);
    PedestrianAgent* agent = made ? made->GetComponent<PedestrianAgent>() : nullptr;
    if (!agent) {
        GT_CLOG_ERROR("the agent template '" << agentTemplate.address << "' "
                                             << (made ? "has no PedestrianAgent" : "could not be created"));
        // Without the component the object is useless to the pool, and leaving it would litter the
        // holder.
        if (made) engine::World::Destroy(made);
        return nullptr;
    }
    agent->Init();
    // Init() runs before the agent is switched off, and the same order holds for prefilled agents
    // and those made on demand.
    if (!active) made->SetActive(false);
    return agent;
}

void PedestrianPoolingManager::Purge() {
    // Agents can be destroyed from outside, which leaves null references behind; they are dropped
    // before a search.
    std::erase_if(agentList_, [](const engine::Ref<PedestrianAgent>& a) { return !a.Get(); });
}

// Tells whether an agent is free. The first three tests apply to every request; the skip level
// then decides how much more is checked, from Plain through Police to Record.
bool PedestrianPoolingManager::Qualifies(PedestrianAgent& agent, Skip skip) const {
    engine::GameObject& go = agent.GetGameObject();
    // Inactive alone is not enough: a mission may still own an agent that is switched off at the
    // moment.
    if (go.ActiveInHierarchy() || agent.OnMissionControlled()) return false;
    if (NPCTrafficDriver* driver = go.GetComponent<NPCTrafficDriver>(); driver && driver->IsDriving()) return false;
    // Agents held by the ragdoll manager stay reserved until RemoveElement() lets them go.
    if (ragdollManager_.HasElement(&agent)) return false;
    // Plain requests accept an agent still flagged as ragdolled; PrepareForSkin() clears that
    // flag.
    if (skip == Skip::Plain) return true;
    if (NPCRagdollAvatar* ragdoll = go.GetComponent<NPCRagdollAvatar>(); ragdoll && ragdoll->IsRagdolled) return false;
    // An ordinary list agent may be serving as a street officer, so the active police list is
    // checked before a record takes it over.
    if (skip == Skip::Record)
        if (PoliceManager* police = PoliceManager::Instance())
            if (IPoliceObjectHandler* handler = police->Handler())
                for (const auto& ref : handler->ActivePolicePedList())
                    if (ref.Get() == &go) return false;
    return true;
}

PedestrianPoolingManager::StatePtr PedestrianPoolingManager::GetState(int runtimeID) const {
    auto it = poolStates_.find(runtimeID);
    // An unknown id gives null, which callers pass on to the brain or test with InFallbackList().
    return it == poolStates_.end() ? nullptr : it->second;
}

bool PedestrianPoolingManager::InFallbackList(const StatePtr& state) const {
    // Compares pointers, so the fallback list must hold the same state objects as the states list,
    // not copies with equal ids.
    return state && std::find(fallbackToInitStateList.begin(), fallbackToInitStateList.end(), state) !=
                        fallbackToInitStateList.end();
}

// Turns a free agent into the person a record describes. The old brain state is cleared first,
// then states, patrol data, place and skin are filled in; the agent is not activated here.
void PedestrianPoolingManager::PrepareFromRecord(PedestrianAgent& agent, const PedestrianAgentData& record,
                                                 bool useFallback) {
    engine::GameObject& go = agent.GetGameObject();
    NPCBrainStateMachine* brain = go.GetComponent<NPCBrainStateMachine>();
    if (NPCRagdollAvatar* ragdoll = go.GetComponent<NPCRagdollAvatar>()) {
        auto it = ragdollDict_.find(record.AgentTypeID);
        ragdoll->RagdollID = it == ragdollDict_.end() ? std::string() : it->second;
        ragdoll->IsRagdolled = false;
    }
    if (brain) {
        brain->ClearMachineState();
        // An InitStateID of 0 leaves the brain's initial state untouched.
        if (record.InitStateID != 0) brain->SetInitialState(GetState(record.InitStateID));
        const StatePtr last = GetState(record.LastStateID);
        // Some states cannot simply be resumed and restart from the initial one. With InitStateID
        // 2 and LastStateID 5, a fallback list holding state 5 makes the agent start in 2; without
        // useFallback it resumes 5.
        brain->SetCurrentState(useFallback && InFallbackList(last) ? GetState(record.InitStateID) : last);
    }
    agent.SetMoveIndex(record.LastMoveState);
    // Must come before the brain's patrol positions are assigned below, because this call is what
    // fills Positions() for the new path.
    agent.GetPatrolPos(record.PatrolPathID);
    if (brain) {
        brain->StateStatus.PatrolPositions = agent.Positions();
        brain->StateStatus.PatrolIndex = record.LastMoveState;
    }
    go.GetTransform().SetPositionAndRotation(record.AgentLastPos, PedestrianRecordRotation(record.AgentLastRot));
    if (NPCGraphicLoader* loader = go.GetComponent<NPCGraphicLoader>()) loader->LoadGraphic(record.AgentTypeID);
    agent.SetCrowdAction(record.CrowdIndex);
}

// The common last step of every hand-out, for reused and new agents alike. It runs after the
// preparation and removes what the previous owner may have left on the body.
void PedestrianPoolingManager::Finish(PedestrianAgent& agent) {
    if (BotMovementController* move = agent.GetGameObject().GetComponent<BotMovementController>()) move->Stop(true);
    // A rush action may have left the stop distance at 0; the next owner expects the template's.
    agent.RestoreStopDistance();
    // A street officer's agent is handed out again as a plain person: callers that want an
    // officer set the role after this, and only street officers go without a stress reaction.
    if (Character* character = agent.GetCharacter();
        character && character->Role() == Entity::EntityRole::POLICE)
        character->SetRole(Entity::EntityRole::CIVILIAN);
    if (CharacterReaction* reaction = agent.GetGameObject().GetComponent<CharacterReaction>()) reaction->SetEnabled(true);
}

PedestrianAgent* PedestrianPoolingManager::GetAvailableAgent(const PedestrianAgentData& agentData) {
    // Done before the loop, since erasing from the list while walking it would break the
    // iteration.
    Purge();
    for (const auto& ref : agentList_) {
        PedestrianAgent* agent = ref.Get();
        if (!agent || !Qualifies(*agent, Skip::Record)) continue;
        PrepareFromRecord(*agent, agentData, true);
        Finish(*agent);
        return agent;
    }
    // The list has no upper limit: when no agent is free, a new one is made and kept for later
    // requests. Null is returned only if the template fails.
    PedestrianAgent* agent = MakeAgent(false);
    if (!agent) return nullptr;
    // Qualifies() refuses driving agents, so a new one starts with the flag off and can be reused
    // later.
    if (NPCTrafficDriver* driver = agent->GetComponent<NPCTrafficDriver>()) driver->SetIsDriving(false);
    PrepareFromRecord(*agent, agentData, true);
    agentList_.emplace_back(agent);
    Finish(*agent);
    return agent;
}

// Officers come from their own list, so they do not use up the ordinary pool. The record's last
// state is resumed as it is, without the fallback.
PedestrianAgent* PedestrianPoolingManager::GetPolicePedestrianAgent(const PedestrianAgentData& agentData) {
    for (const auto& ref : policeAgentList_) {
        PedestrianAgent* agent = ref.Get();
        // The Police level leaves out the search of the active police list but still refuses
        // ragdolled agents.
        if (!agent || !Qualifies(*agent, Skip::Police)) continue;
        PrepareFromRecord(*agent, agentData, false);
        Finish(*agent);
        return agent;
    }
    PedestrianAgent* agent = MakeAgent(false);
    if (!agent) return nullptr;
    PrepareFromRecord(*agent, agentData, false);
    // Stored even though it is handed out right away; once it is switched off again the loop above
    // can find it.
    policeAgentList_.emplace_back(agent);
    Finish(*agent);
    return agent;
}

void PedestrianPoolingManager::PrepareForSkin(PedestrianAgent& agent, const NPCGraphicData* skin,
                                              const std::string& ragdollId) {
    engine::GameObject& go = agent.GetGameObject();
    if (NPCRagdollAvatar* ragdoll = go.GetComponent<NPCRagdollAvatar>()) {
        ragdoll->RagdollID = ragdollId;
        ragdoll->IsRagdolled = false;
    }
    if (NPCGraphicLoader* loader = go.GetComponent<NPCGraphicLoader>()) {
        // Without a skin the loader is still called, with -1, so the request also reaches it for a
        // reused agent that wears an earlier skin.
        if (skin)
            loader->LoadGraphic(skin->RuntimeID);
        else
            loader->LoadGraphic(-1);
    }
    // The brain is left without a new state, path or position; the caller has to supply them.
    if (NPCBrainStateMachine* brain = go.GetComponent<NPCBrainStateMachine>()) brain->ClearMachineState();
}

// Shared by the requests that name a skin instead of a record. deactivateNew affects new agents
// only: a reused one comes back inactive either way, so a caller passing false must be ready for
// both.
PedestrianAgent* PedestrianPoolingManager::TakePlain(const NPCGraphicData* skin, const std::string& ragdollId,
                                                     bool deactivateNew) {
    Purge();
    for (const auto& ref : agentList_) {
        PedestrianAgent* agent = ref.Get();
        if (!agent || !Qualifies(*agent, Skip::Plain)) continue;
        PrepareForSkin(*agent, skin, ragdollId);
        Finish(*agent);
        return agent;
    }
    PedestrianAgent* agent = MakeAgent(!deactivateNew);
    if (!agent) return nullptr;
    if (NPCTrafficDriver* driver = agent->GetComponent<NPCTrafficDriver>()) driver->SetIsDriving(false);
    PrepareForSkin(*agent, skin, ragdollId);
    agentList_.emplace_back(agent);
    Finish(*agent);
    return agent;
}

PedestrianAgent* PedestrianPoolingManager::GetAvailableAgent(int typeID) {
    auto it = ragdollDict_.find(typeID);
    // An unknown type still yields an agent, prepared without a skin.
    return TakePlain(GetRawGraphicData(typeID), it == ragdollDict_.end() ? std::string() : it->second, true);
}

PedestrianAgent* PedestrianPoolingManager::GetAvailableAgent(const std::string& avatarID) {
    // The avatar id is passed on even when no skin carries it. A newly made agent is left active
    // here, unlike in the other two requests.
    return TakePlain(GetRawGraphicData(avatarID), avatarID, false);
}

PedestrianAgent* PedestrianPoolingManager::GetRandomAvailableAgent() {
    const NPCGraphicData* skin = nullptr;
    if (pedestrianDataPool && !pedestrianDataPool->Data().empty()) {
        const auto& all = pedestrianDataPool->Data();
        // The chosen entry may be null, which TakePlain() handles like a missing skin.
        skin = all[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(all.size())))].get();
    }
    return TakePlain(skin, skin ? skin->AvatarID : std::string(), true);
}

NPCGraphicData* PedestrianPoolingManager::GetRawGraphicData(int runtimeID) const {
    if (!pedestrianDataPool) return nullptr;
    // A plain scan that returns the first match. The library keeps ownership, so the pointer is
    // good only as long as the skin stays there.
    for (const auto& skin : pedestrianDataPool->Data())
        if (skin && skin->RuntimeID == runtimeID) return skin.get();
    return nullptr;
}

NPCGraphicData* PedestrianPoolingManager::GetRawGraphicData(const std::string& avatarID) const {
    if (!pedestrianDataPool) return nullptr;
    for (const auto& skin : pedestrianDataPool->Data())
        if (skin && skin->AvatarID == avatarID) return skin.get();
    return nullptr;
}

// Returns the active agents of the ordinary list to the pool. Officers in policeAgentList_ are not
// touched, and the records are reset separately by the pedestrian system.
void PedestrianPoolingManager::ResetSystem() {
    if (!isInitialized_) return;
    for (const auto& ref : agentList_) {
        PedestrianAgent* agent = ref.Get();
        // Inactive agents are passed over; they are prepared again when next handed out.
        if (!agent || !agent->GetGameObject().ActiveInHierarchy()) continue;
        if (NPCRagdollAvatar* ragdoll = agent->GetComponent<NPCRagdollAvatar>()) ragdoll->IsRagdolled = false;
        agent->ResetState();
        // A fresh status drops the patrol points and index, so the next owner does not continue
        // the old route.
        if (NPCBrainStateMachine* brain = agent->BrainState()) brain->StateStatus = MachineStatusState{};
        // Comes last, after the body and brain are reset, because an inactive agent may be picked
        // by the next request.
        agent->GetGameObject().SetActive(false);
    }
}
