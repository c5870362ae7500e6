#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/npc/brain/SharedArray.h"
#include "game/npc/pedestrians/PedestrianAgentData.h"

class NPCConfig;
class NPCGraphicData;
class PedestrianAgent;
class PedestrianCrowdAreaSetting;
class PedestrianPathConfig;
class PedestrianPoolingManager;

// One walking path of the pedestrian system and the records of its points.
struct PedestrianSystemPath {
    GT_RECORD(PedestrianSystemPath)
public:
    std::shared_ptr<NPCConfig> config;
    // Own points; when empty, entry `Index` of the path config.
    std::vector<glm::vec3> Paths;
    int Index = 0;
    int PedestrianNum = 0;
    float SpawnRadius = 0;

    std::vector<engine::Ref<PedestrianAgent>> agentArr;
    std::vector<PedestrianAgentData> _storedData;
    SharedArray<glm::vec3> positions;

    const std::vector<engine::Ref<PedestrianAgent>>& Agents() const { return agentArr; }
    const std::vector<PedestrianAgentData>& StoreData() const { return _storedData; }
    const SharedArray<glm::vec3>& Positions() const { return positions; }

    // Builds one record per point, each wearing a skin drawn from `pedestrianPool`. `slot` names
    // the path in log lines. False (logged) when the path cannot make records.
    bool Initialize(const PedestrianPathConfig* pathConfig,
                    const std::vector<std::shared_ptr<NPCGraphicData>>& pedestrianPool, int slot,
                    engine::RandomGenerator& random);
};

// Streams the city's pedestrians: every record within `activeDistance` of the target gets a
// pooled agent, every live one at or beyond `closeDistance` gives it back, saving where it stood
// and what it was doing. Runs every physics step over one flat record array.
class PedestrianSystem : public engine::Component {
    GT_TYPE(PedestrianSystem, engine::Component)
public:
    using Path = PedestrianSystemPath;
    using AgentData = PedestrianAgentData;
    enum class PedestrianLOD : int { NONE = 0, LOW = 1, MEDIUM = 2, HIGH = 3 };

    static PedestrianSystem* Instance();

    float updateInterval = 0;
    engine::Ref<engine::Transform> PopulationGroup;
    // Never raised; agents and renderers may still attach.
    engine::Event<glm::vec3> OnUpdateEvt;
    std::vector<std::shared_ptr<NPCGraphicData>> pedestrianDataPool;
    std::vector<engine::Ref<PedestrianAgent>> agents;
    std::shared_ptr<PedestrianCrowdAreaSetting> crowdSetting;
    std::shared_ptr<PedestrianPathConfig> pathConfig;
    std::vector<Path> paths;
    bool legacyRagdollSystem = false;
    int maxSize = 20;
    float activeDistance = 30;
    float closeDistance = 50;
    float adjustFixedTime = 0.1f;
    float adjustUpdateTime = 0.1f;
    float adjustLateUpdateTime = 0.1f;

    std::vector<AgentData> agentData;

    bool IsInitialized() const { return isInitialized_; }
    void SetTarget(engine::Transform* target) { _target = target; }
    engine::Transform* Target() const { return _target.Get(); }
    PedestrianPoolingManager* PoolingManager() const { return poolingManager_.Get(); }

    // One streaming pass over any record array against any target; the second form with its
    // own spawn and release radii (destination crowds).
    void UpdateAgentDistance(std::vector<AgentData>& records, engine::Transform* target);
    void UpdateAgentDistance(std::vector<AgentData>& records, engine::Transform* target, float spawnRadius,
                             float releaseRadius);
    // The crowd setting's slots as records; false when there is no crowd setting.
    bool InitializeCrowd(std::vector<AgentData>& list);
    void ResetPedestrianSystem();
    // The points of the first path whose Index is `index`; empty when none.
    SharedArray<glm::vec3> GetPedestrianPaths(int index) const;
    PedestrianLOD GetLODResult(float distance) const {
        return distance <= activeDistance ? PedestrianLOD::LOW : PedestrianLOD::NONE;
    }
    bool IsWithinRange(const AgentData& record) const;
    int GetIndex(const engine::Transform* tf) const;
    void AddAgent(PedestrianAgent* agent);
    void UpdateProcess(float delta) {}

    // A dead pedestrian's agent went back to the pool: its record keeps the place until it
    // streams out as usual, but no longer claims the agent, which may serve someone else by then.
    void DetachRecordOf(int agentId);
    static constexpr int kNoAgent = -1;
    // Records with an agent standing for them.
    int LiveCount() const;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PurgeAgents();
    void StreamRecords(std::vector<AgentData>& records, engine::Transform* target, float spawnRadius,
                       float releaseRadius);
    static bool IsDown(PedestrianAgent& agent, PedestrianPoolingManager* pool);
    void Spawn(AgentData& record, PedestrianPoolingManager& pool);
    // Drops records the pool cannot serve, with one line per path and problem.
    void DropUnservableRecords();

    engine::Ref<engine::Transform> _target;
    // The skins' own draws: ten thousand records must not shift the shared sequence every other
    // system (props, traffic) plays from.
    engine::RandomGenerator random_;
    engine::Ref<PedestrianPoolingManager> poolingManager_;
    bool isInitialized_ = false;
    float _fixedUpdateTime = 0;
    float _updateTime = 0;
    float _lateUpdateTime = 0;
};
