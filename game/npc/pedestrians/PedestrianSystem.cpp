/*
 * Builds a flat array of pedestrian records from path points and crowd slots, then streams pooled
 * agents in and out of the world around a target. Start fills the array, initialises the pool if
 * needed and drops records the pool cannot serve; the target arrives separately through SetTarget,
 * and without one nothing streams. Each physics step then compares the saved places with the
 * target: Spawn dresses and activates an agent for a near record, while a far one saves its
 * agent's place and brain state before switching it off. Random draws made while streaming are
 * kept apart from the shared generator.
 */
#include "game/npc/pedestrians/PedestrianSystem.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/NPCGraphicData.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/FriendlyFireTag.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/PathSystem.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianCrowdAreaSetting.h"
#include "game/npc/pedestrians/PedestrianPathConfig.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/police/IPoliceObjectHandler.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/vehicles/GraphicTransformInterpolator.h"

// The agent slots, stored records and shared positions are left out of the registered fields
// because Initialize builds them anew from the points.
GT_DEFINE_TYPE(PedestrianSystemPath, "PedestrianSystem.Path") {
    t.Field("config", &PedestrianSystemPath::config)
        .Field("Paths", &PedestrianSystemPath::Paths)
        .Field("Index", &PedestrianSystemPath::Index)
        .Field("PedestrianNum", &PedestrianSystemPath::PedestrianNum)
        .Field("SpawnRadius", &PedestrianSystemPath::SpawnRadius);
}

GT_DEFINE_TYPE(PedestrianSystem, "PedestrianSystem") {
    t.Field("updateInterval", &PedestrianSystem::updateInterval)
        .Field("PopulationGroup", &PedestrianSystem::PopulationGroup)
        .Field("pedestrianDataPool", &PedestrianSystem::pedestrianDataPool)
        .Field("agents", &PedestrianSystem::agents)
        .Field("crowdSetting", &PedestrianSystem::crowdSetting)
        .Field("pathConfig", &PedestrianSystem::pathConfig)
        .Field("paths", &PedestrianSystem::paths)
        .Field("legacyRagdollSystem", &PedestrianSystem::legacyRagdollSystem)
        .Field("maxSize", &PedestrianSystem::maxSize)
        .Field("activeDistance", &PedestrianSystem::activeDistance)
        .Field("closeDistance", &PedestrianSystem::closeDistance)
        .Field("adjustFixedTime", &PedestrianSystem::adjustFixedTime)
        .Field("adjustUpdateTime", &PedestrianSystem::adjustUpdateTime)
        .Field("adjustLateUpdateTime", &PedestrianSystem::adjustLateUpdateTime);
}

namespace {

// Null both when there is no police manager and when the manager has no handler, so callers test
// one pointer.
const IPoliceObjectHandler* PoliceHandler() {
    PoliceManager* police = PoliceManager::Instance();
    return police ? police->Handler() : nullptr;
}

bool IsPoliceSkin(int runtimeId) {
    PoliceManager* police = PoliceManager::Instance();
    return police && police->IsPolice(runtimeId);
}

// A missing state becomes id 0, which DropUnservableRecords later looks up in the pool like any
// other id.
int StateId(const std::shared_ptr<Core::AI::AIBaseState>& state) {
    return state ? state->runtimeID : 0;
}

}  // namespace

// Own points win; otherwise they are copied from the path config into Paths. Each point yields one
// record that starts inactive as far as this function is concerned, placed on the point and
// carrying Index as its path id. GetPedestrianPaths and Spawn find the path again by that same
// Index.
bool PedestrianSystemPath::Initialize(const PedestrianPathConfig* pathConfig,
                                      const std::vector<std::shared_ptr<NPCGraphicData>>& pedestrianPool, int slot,
                                      engine::RandomGenerator& random) {
    if (Paths.empty()) {
        if (!pathConfig || !pathConfig->HasPath(Index)) {
            GT_LOG_ERROR("PedestrianSystem: path " << slot << " takes entry " << Index
                                                   << " of the path config, which "
                                                   << (pathConfig ? "has no such entry" : "is not set")
                                                   << "; the path has no pedestrians");
            positions = SharedArray<glm::vec3>::Make({});
            return false;
        }
        Paths = pathConfig->GetPath(Index);
    }
    positions = SharedArray<glm::vec3>::Make(Paths);
    agentArr.assign(Paths.size(), {});
    _storedData.clear();
    // Comes after the positions are set, so the path's points can still be looked up when there
    // are no skins to make records with. It also keeps the draw below from indexing an empty
    // vector.
    if (pedestrianPool.empty()) return false;
    const int initState = config ? StateId(config->InitState) : 0;
    const IPoliceObjectHandler* police = PoliceHandler();
    _storedData.reserve(Paths.size());
    for (size_t i = 0; i < Paths.size(); ++i) {
        // The upper bound has to be exclusive: with 4 skins the draw must give 0 to 3. A null
        // entry can be drawn too and yields skin id -1.
        const auto& skin = pedestrianPool[static_cast<size_t>(random.Range(0, static_cast<int>(pedestrianPool.size())))];
        PedestrianAgentData record;
        record.AgentTypeID = skin ? skin->RuntimeID : -1;
        record.InitStateID = record.LastStateID = initState;
        record.PatrolPathID = Index;
        // Starts as the index of the record's own point; once an agent has been released it holds
        // the patrol index its brain had reached.
        record.LastMoveState = static_cast<int>(i);
        record.AgentLastPos = Paths[i];
        // A police skin takes its starting state from the police behaviour rather than from the
        // path's config. Without a handler or behaviour the path's state stays.
        if (police && skin && IsPoliceSkin(skin->RuntimeID))
            if (const NPCConfig* behaviour = police->PolicePedBehavior())
                record.InitStateID = record.LastStateID = StateId(behaviour->InitState);
        _storedData.push_back(record);
    }
    return true;
}

namespace {
// Spawning, pooling and skin picks draw from the crowd's own stream, so the size of the crowd
// never shifts what traffic and the rest of the game draw from the shared generator.
class CrowdRandomScope {
public:
    // The shared state is saved in the initialiser list, before the body overwrites it with the
    // crowd's own. Until the scope ends, code that draws from engine::Random, pool code included,
    // advances the crowd's stream.
    explicit CrowdRandomScope(engine::RandomGenerator& own) : own_(own), shared_(engine::Random::GetState()) {
        engine::Random::SetState(own_.GetState());
    }
    // Order matters: the advanced crowd state must be read out before the saved shared state
    // overwrites it, or the crowd would repeat its draws.
    ~CrowdRandomScope() {
        own_.SetState(engine::Random::GetState());
        engine::Random::SetState(shared_);
    }
    // A copy would run the restore a second time and rewind draws made on the shared generator in
    // between.
    CrowdRandomScope(const CrowdRandomScope&) = delete;
    CrowdRandomScope& operator=(const CrowdRandomScope&) = delete;

private:
    engine::RandomGenerator& own_;
    engine::RandomGenerator::State shared_;
};
}  // namespace

PedestrianSystem* PedestrianSystem::Instance() {
    return engine::SceneSingleton<PedestrianSystem>::Instance();
}

void PedestrianSystem::Start() {
    std::vector<AgentData> list;
    // Seeded from the shared generator's state without drawing from it.
    random_.Seed(engine::Random::GetState()[0] ^ 0x9E3779B97F4A7C15ull);
    const CrowdRandomScope crowdRandom(random_);
    if (pedestrianDataPool.empty())
        GT_CLOG_ERROR("the skin pool (pedestrianDataPool) is empty: no pedestrian records are made");
    for (size_t p = 0; p < paths.size(); ++p) {
        paths[p].Initialize(pathConfig.get(), pedestrianDataPool, static_cast<int>(p), random_);
        list.insert(list.end(), paths[p]._storedData.begin(), paths[p]._storedData.end());
    }
    GetGameObject().AddComponent<PathSystem>()->Initialize(*this);
    std::vector<AgentData> crowd;
    if (InitializeCrowd(crowd)) {
        // An ordinary start, not a fault: every city boot builds its crowd slots.
        GT_CLOG_INFO("initialize crowd");
        list.insert(list.end(), crowd.begin(), crowd.end());
    }
    // Must be in place before the pool check below, which erases from agentData directly.
    agentData = std::move(list);
    poolingManager_ = GetComponent<PedestrianPoolingManager>();
    if (PedestrianPoolingManager* pool = poolingManager_.Get()) {
        // The pool may already have been initialised elsewhere. It has to be ready before records
        // are checked, since the check asks it which skin and state ids it knows.
        if (!pool->IsInitialized()) pool->Initialize();
        DropUnservableRecords();
    } else {
        GT_CLOG_ERROR("no PedestrianPoolingManager beside the pedestrian system: nobody spawns");
    }
    PurgeAgents();
    for (const auto& ref : agents)
        if (PedestrianAgent* agent = ref.Get()) agent->GetTransform().SetParent(PopulationGroup.Get(), true);
    isInitialized_ = true;
}

// Requires a live pool, which Start has checked. Removing the records once here spares every later
// streaming pass from asking the pool for something it cannot supply.
void PedestrianSystem::DropUnservableRecords() {
    const PedestrianPoolingManager& pool = *poolingManager_.Get();
    // One line per path and missing id, naming the first record that names it.
    std::set<std::pair<int, std::string>> reported;
    auto report = [&](const AgentData& r, const char* what, int id) {
        // The key joins kind and number, so "skin7" and "state7" on one path are reported
        // separately, while a hundred records missing skin 7 on that path give one line.
        if (!reported.emplace(r.PatrolPathID, std::string(what) + std::to_string(id)).second) return;
        GT_CLOG_ERROR("path " << r.PatrolPathID << ", record " << r.LastMoveState << ": " << what << " " << id
                              << " is not in the pool; such records never spawn");
    };
    std::erase_if(agentData, [&](const AgentData& r) {
        bool ok = true;
        // The checks don't stop at the first failure, so a record lacking both skin and state gets
        // both reported. The last check skips an id equal to the initial one, which has been
        // tested already.
        if (!pool.HasSkin(r.AgentTypeID)) report(r, "skin", r.AgentTypeID), ok = false;
        if (!pool.HasState(r.InitStateID)) report(r, "state", r.InitStateID), ok = false;
        if (r.LastStateID != r.InitStateID && !pool.HasState(r.LastStateID)) report(r, "state", r.LastStateID), ok = false;
        return !ok;
    });
}

void PedestrianSystem::PurgeAgents() {
    std::erase_if(agents, [](const engine::Ref<PedestrianAgent>& a) { return !a.Get(); });
}

// The timer limits only the purge; streaming runs on every physics step. With a 0.02 s step and
// the default 0.1 s interval, dead references are cleared about every fifth step.
void PedestrianSystem::FixedUpdate() {
    if (_fixedUpdateTime > 0) _fixedUpdateTime -= engine::Time::FixedDeltaTime();
    if (_fixedUpdateTime <= 0) {
        PurgeAgents();
        _fixedUpdateTime = adjustFixedTime;
    }
    UpdateAgentDistance(agentData, _target.Get());
}

// Replaces whatever the list held. A crowd setting without slots still returns true with an empty
// list; false means only that there is no setting.
bool PedestrianSystem::InitializeCrowd(std::vector<AgentData>& list) {
    list.clear();
    if (!crowdSetting) return false;
    for (const CrowdAreaSetting& crowd : crowdSetting->Crowds)
        for (const PedestrianInfoData& slot : crowd.PedestrianData) {
            int type = slot.GraphicIndex;
            // A police skin is swapped for a random pool skin with a different id, and kept only
            // when the pool offers no other.
            if (IsPoliceSkin(type)) {
                std::vector<int> others;
                for (const auto& skin : pedestrianDataPool)
                    if (skin && skin->RuntimeID != type) others.push_back(skin->RuntimeID);
                if (!others.empty()) type = others[static_cast<size_t>(random_.Range(0, static_cast<int>(others.size())))];
            }
            AgentData record;
            record.AgentTypeID = type;
            // The slot's value is used directly as a runtime state id, so it must be one the pool
            // knows or the record is dropped in Start.
            record.InitStateID = record.LastStateID = slot.InitStateIndex;
            record.CrowdIndex = static_cast<int>(slot.CrowdType);
            record.AgentLastPos = slot.Position;
            record.AgentLastRot = slot.Rotation;
            list.push_back(record);
        }
    return true;
}

void PedestrianSystem::Update() {
    if (!isInitialized_) return;
    _updateTime -= engine::Time::DeltaTime();
    if (_updateTime <= 0) {
        _updateTime = adjustUpdateTime;
        const CrowdRandomScope crowdRandom(random_);
        // Receives the current frame's delta, not the time gathered since the previous call.
        UpdateProcess(engine::Time::DeltaTime());
    }
}

void PedestrianSystem::LateUpdate() {
    _lateUpdateTime -= engine::Time::DeltaTime();
    if (_lateUpdateTime <= 0) _lateUpdateTime = adjustLateUpdateTime;
    PurgeAgents();
}

void PedestrianSystem::OnDestroy() {}

void PedestrianSystem::UpdateAgentDistance(std::vector<AgentData>& records, engine::Transform* target) {
    UpdateAgentDistance(records, target, activeDistance, closeDistance);
}

void PedestrianSystem::UpdateAgentDistance(std::vector<AgentData>& records, engine::Transform* target,
                                           float spawnRadius, float releaseRadius) {
    // Tested before the random scope opens, so a pass without a target leaves both generators
    // untouched.
    if (!target) return;
    const CrowdRandomScope crowdRandom(random_);
    StreamRecords(records, target, spawnRadius, releaseRadius);
}

// Keep spawnRadius below releaseRadius. With 30 and 50 the squared limits are 900 and 2500: a
// record 40 away (1600) keeps its present state, so a target hovering near one edge causes no
// flicker. Were the radii reversed, records between them would spawn and release on alternate
// passes.
void PedestrianSystem::StreamRecords(std::vector<AgentData>& records, engine::Transform* target, float spawnRadius,
                                     float releaseRadius) {
    const glm::vec3 t = target->GetPosition();
    const float a = spawnRadius * spawnRadius, c = releaseRadius * releaseRadius;
    PedestrianPoolingManager* pool = poolingManager_.Get();
    EntityManager* registry = nullptr;
    for (AgentData& record : records) {
        // Measured from the saved place, which this system leaves unchanged while the record is
        // active, not from where the agent has walked since.
        const glm::vec3 d = record.AgentLastPos - t;
        const float dist = d.x * d.x + d.y * d.y + d.z * d.z;
        if (record.Active) {
            if (dist < c) continue;
            // DetachRecordOf cut this record loose, so there is no agent to save from or switch
            // off; the last saved place and state remain.
            if (record.AgentID == kNoAgent) {
                record.Active = false;
                continue;
            }
            // Looked up on the first release that needs it and reused for the rest of the pass.
            // When this or a later lookup fails, the record stays active and is tried again next
            // pass.
            if (!registry && !(registry = EntityManager::Instance())) continue;
            Entity* entity = nullptr;
            if (!registry->TryGetEntity(record.AgentID, entity) || !entity) continue;
            PedestrianAgent* agent = entity->GetComponent<PedestrianAgent>();
            if (!agent) continue;
            // A body stands in for a downed agent and will hand it back: releasing the record now
            // would leave an agent nobody streams out, and a twin when the record spawns again.
            if (IsDown(*agent, pool)) continue;
            // Everything is read before the agent is switched off, because the pool may then hand
            // it to another record. A brain without a current or initial state leaves the earlier
            // id in place.
            record.AgentLastPos = agent->GetTransform().GetPosition();
            if (NPCBrainStateMachine* brain = agent->BrainState()) {
                if (brain->CurrentState()) record.LastStateID = brain->CurrentState()->runtimeID;
                if (brain->InitialState()) record.InitStateID = brain->InitialState()->runtimeID;
                record.LastMoveState = brain->StateStatus.PatrolIndex;
            }
            agent->GetGameObject().SetActive(false);
            record.Active = false;
        } else if (dist <= a && pool) {
            Spawn(record, *pool);
        }
    }
}

// When the pool has no agent to give, the record stays inactive and the next pass tries again.
// Otherwise the agent is equipped while setting up and activated near the end, and only then does
// the record claim it.
void PedestrianSystem::Spawn(AgentData& record, PedestrianPoolingManager& pool) {
    PedestrianAgent* agent = pool.GetAvailableAgent(record);
    if (!agent) return;
    Character* character = agent->GetCharacter();
    NPCBrainStateMachine* brain = agent->BrainState();
    // A reused agent may still carry its last role's items, so this must precede the weapons given
    // out below.
    if (CharacterInventory* inventory = brain ? brain->InventorySystem() : nullptr) inventory->ForceResetInventory();
    if (character && IsPoliceSkin(record.AgentTypeID)) {
        character->SetRole(Entity::EntityRole::POLICE);
        agent->ResetState();
        // An officer stands his ground instead of fleeing from gunfire.
        if (CharacterReaction* reaction = agent->GetComponent<CharacterReaction>()) reaction->SetEnabled(false);
        if (PoliceManager* police = PoliceManager::Instance()) police->LoadPreEquipWeapon(*character);
        if (brain) {
            if (EntityManager* registry = EntityManager::Instance())
                brain->StateStatus.DesignedEnemyAttack = registry->LocalCharacterId();
            // The chase's cover search and obstacle check cast into it, as a wave officer's do.
            brain->StateStatus.RaycastHits = SharedArray<engine::RaycastHit>::Make(std::vector<engine::RaycastHit>(5));
        }
    } else if (character) {
        // The path's own kind of walker: armed groups get their weapons here, after the reset.
        for (const PedestrianSystemPath& path : paths)
            if (path.Index == record.PatrolPathID && path.config) {
                path.config->ApplyAttributes(*character);
                break;
            }
    }
    if (FriendlyFireTag* tag = agent->GetComponent<FriendlyFireTag>()) tag->SetTag(record.AgentTypeID);
    agent->GetGameObject().SetActive(true);
    // A pooled agent may last have stood far away; resetting here keeps its graphics from sliding
    // over from the old spot.
    if (GraphicTransformInterpolator* interpolator = agent->Interpolator()) interpolator->ResetTransform();
    record.AgentID = character ? character->id : 0;
    record.Active = true;
}

// Either sign is enough: the agent's own ragdoll flag or its place in the pool's ragdoll list.
// Without a pool only the flag counts.
bool PedestrianSystem::IsDown(PedestrianAgent& agent, PedestrianPoolingManager* pool) {
    if (const NPCRagdollAvatar* avatar = agent.GetComponent<NPCRagdollAvatar>(); avatar && avatar->IsRagdolled) return true;
    return pool && pool->RagdollManager().HasElement(&agent);
}

void PedestrianSystem::DetachRecordOf(int agentId) {
    // The Active test matters because released records keep their old AgentID. If record A gave
    // back agent 17 and record B now uses it, only B is detached. Arrays that callers stream
    // themselves through UpdateAgentDistance are not searched.
    for (AgentData& record : agentData)
        if (record.Active && record.AgentID == agentId) record.AgentID = kNoAgent;
}

void PedestrianSystem::ResetPedestrianSystem() {
    if (!isInitialized_) return;
    // Only the flags are cleared; agents are not switched off here, and saved places and states
    // stay. The next pass treats records within the spawn radius as new spawns.
    for (AgentData& record : agentData) record.Active = false;
}

SharedArray<glm::vec3> PedestrianSystem::GetPedestrianPaths(int index) const {
    for (const Path& path : paths)
        if (path.Index == index) return path.positions;
    return {};
}

// Uses the same inclusive limit as spawning with the default radius, and the saved place rather
// than the agent's current one.
bool PedestrianSystem::IsWithinRange(const AgentData& record) const {
    engine::Transform* target = _target.Get();
    if (!target) return false;
    const glm::vec3 d = record.AgentLastPos - target->GetPosition();
    return d.x * d.x + d.y * d.y + d.z * d.z <= activeDistance * activeDistance;
}

// Searches direct children only; -1 when the transform is not among them.
int PedestrianSystem::GetIndex(const engine::Transform* tf) const {
    const auto& children = GetTransform().Children();
    auto it = std::find(children.begin(), children.end(), tf);
    return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

// Null and already listed agents are ignored, so repeated calls are harmless to the list.
void PedestrianSystem::AddAgent(PedestrianAgent* agent) {
    if (!agent) return;
    for (const auto& ref : agents)
        if (ref.Get() == agent) return;
    agents.emplace_back(agent);
}

// Detached records count as well until they stream out.
int PedestrianSystem::LiveCount() const {
    return static_cast<int>(std::count_if(agentData.begin(), agentData.end(), [](const AgentData& r) { return r.Active; }));
}
