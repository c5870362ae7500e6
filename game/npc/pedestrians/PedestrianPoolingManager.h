#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/npc/pedestrians/PedestrianAgentData.h"

namespace Core::AI {
class AIState;
}
namespace engine {
class GameObject;
class Transform;
}
class NPCGraphicData;
class NPCGraphicDataLibrary;
class PedestrianAgent;

// Agents a ragdoll currently stands in for.
class PedestrianRagdollPoolStateManager {
public:
    void AddElement(PedestrianAgent* agent);
    bool HasElement(const PedestrianAgent* agent) const;
    void RemoveElement(const PedestrianAgent* agent);
    // The first listed agent whose character has entity id `id`; null when none.
    PedestrianAgent* GetAgent(int id) const;
    const std::vector<engine::Ref<PedestrianAgent>>& Agents() const { return ragdollAgents; }

    std::vector<engine::Ref<PedestrianAgent>> ragdollAgents;
};

// Owns every pooled pedestrian: hands an idle one out for a streamed record, a traffic seat or a
// mission bot, dressed in the asked-for skin and brain state, and makes a new one from the
// template when none qualifies. Nothing is destroyed during play.
class PedestrianPoolingManager : public engine::Component {
    GT_TYPE(PedestrianPoolingManager, engine::Component)
public:
    using StatePtr = std::shared_ptr<Core::AI::AIState>;
    using RagdollPoolStateManager = PedestrianRagdollPoolStateManager;

    // Set by Initialize; no scene search.
    static PedestrianPoolingManager* Instance() { return instance_.Get(); }

    std::shared_ptr<NPCGraphicDataLibrary> pedestrianDataPool;
    std::vector<StatePtr> states;
    std::vector<StatePtr> fallbackToInitStateList;
    engine::TemplateRef agentTemplate;
    int agentSizePerGroup = 5;
    int initSize = 20;
    bool IsDebugMode = false;

    void Initialize();
    bool IsInitialized() const { return isInitialized_; }
    void ResetSystem();

    PedestrianAgent* GetAvailableAgent(const PedestrianAgentData& agentData);
    PedestrianAgent* GetAvailableAgent(int typeID);
    PedestrianAgent* GetAvailableAgent(const std::string& avatarID);
    PedestrianAgent* GetRandomAvailableAgent();
    PedestrianAgent* GetPolicePedestrianAgent(const PedestrianAgentData& agentData);

    NPCGraphicData* GetRawGraphicData(int runtimeID) const;
    NPCGraphicData* GetRawGraphicData(const std::string& avatarID) const;

    // Whether a record can be served: its skin and both state ids are known.
    bool HasSkin(int runtimeID) const { return ragdollDict_.count(runtimeID) != 0; }
    bool HasState(int runtimeID) const { return poolStates_.count(runtimeID) != 0; }
    StatePtr GetState(int runtimeID) const;

    RagdollPoolStateManager& RagdollManager() { return ragdollManager_; }
    const std::vector<engine::Ref<PedestrianAgent>>& AgentList() const { return agentList_; }
    const std::vector<engine::Ref<PedestrianAgent>>& PoliceAgentList() const { return policeAgentList_; }
    engine::GameObject* ParentObject() const { return parentObject_.Get(); }
    int PoolSize() const { return static_cast<int>(agentList_.size()); }

protected:
    void Start() override;

private:
    enum class Skip { Record, Police, Plain };
    void Purge();
    bool Qualifies(PedestrianAgent& agent, Skip skip) const;
    PedestrianAgent* MakeAgent(bool active);
    // Skin, brain states, patrol and placement from a record.
    void PrepareFromRecord(PedestrianAgent& agent, const PedestrianAgentData& record, bool useFallback);
    void PrepareForSkin(PedestrianAgent& agent, const NPCGraphicData* skin, const std::string& ragdollId);
    PedestrianAgent* TakePlain(const NPCGraphicData* skin, const std::string& ragdollId, bool deactivateNew);
    void Finish(PedestrianAgent& agent);
    bool InFallbackList(const StatePtr& state) const;

    static inline engine::Ref<PedestrianPoolingManager> instance_;
    std::unordered_map<int, StatePtr> poolStates_;
    std::unordered_map<int, std::string> ragdollDict_;
    std::vector<engine::Ref<PedestrianAgent>> agentList_;
    std::vector<engine::Ref<PedestrianAgent>> policeAgentList_;
    RagdollPoolStateManager ragdollManager_;
    engine::Ref<engine::GameObject> parentObject_;
    bool isInitialized_ = false;
};
