/*
 * Exercises the streaming of pedestrians around a target: records built from path points, a pool
 * of agents made from the real template, and the distance pass that joins the two. In the main
 * fixture Build configures pool and system, steps one frame to start them and then sets the
 * target; after that tests call Stream for single passes and read agentData, with AgentOf
 * resolving a record to its agent. A record keeps position, state and move index between spawns,
 * so its agent can serve another record meanwhile. The other fixtures cover exact point lookups
 * over paths, interpolation by culling band, and the template's body culling and hit bones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/MannequinRenderer.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/RigConstraint.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterController.h"
#include "game/characters/DamageTransform.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/NPCInterpolateHandler.h"
#include "game/npc/pedestrians/PathSystem.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianBodyCulling.h"
#include "game/npc/pedestrians/PedestrianPathConfig.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/render_tools/PredefineCullableObject.h"
#include "game/vehicles/GraphicTransformInterpolator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using Record = PedestrianSystem::AgentData;
// kPatrol has to equal the runtime id stored in the loaded Patrol state, since records are
// compared with it; kFlee is free to choose, because SetUp writes it into a state made in code.
constexpr int kPatrol = 13, kFlee = 12;

// Error lines of this code; the bare test world has no weapon data, which combat reports too.
size_t OwnErrors(const gridtown::testing::LogCapture& log) {
    // Counts the captured lines that do not mention missing weapon data, so a test can demand an
    // exact number of errors although spawned agents add that line of their own.
    return static_cast<size_t>(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("no weapon data") == std::string::npos;
    }));
}

// A pedestrian system over paths built in code, with the real agent template and skins.
class Pedestrians : public gridtown::testing::WorldFixture {
protected:
    // The registry has to exist before any agent is made, as AgentOf finds agents through it. A
    // failed ASSERT here ends the setup, so no test goes on with a null state, library or config.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        patrol = engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Pedestrian.json#Patrol");
        ASSERT_TRUE(patrol);
        // This state carries nothing but its id. That is enough for tests that save the state in a
        // record and look it up again.
        flee = std::make_shared<Core::AI::AIState>();
        flee->runtimeID = kFlee;
        library = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
        walker = engine::LoadAsset<NPCConfig>("data/npc/PedestrianWalker.json");
        ASSERT_TRUE(library && walker);
        target = &CreateObject("Target")->GetTransform();
    }

    // Searches the library by avatar name and gives null for an unknown one. Callers read
    // RuntimeID straight from the result, so the names they pass must be in the library.
    std::shared_ptr<NPCGraphicData> Skin(const std::string& avatar) const {
        for (const auto& s : library->Data())
            if (s->AvatarID == avatar) return s;
        return nullptr;
    }

    // The system and its pool, started; `paths` are the points of each path in slot order.
    void Build(const std::vector<std::vector<glm::vec3>>& paths, int initSize = 20, bool withSkins = true) {
        // An override wins over the default skin even when withSkins is false; the system is left
        // without any skin only if the override is empty as well.
        std::vector<std::shared_ptr<NPCGraphicData>> skins = skinsOverride;
        if (withSkins && skins.empty()) skins = {Skin("Pedestrian_Man")};
        engine::GameObject* host = CreateObject("Pedestrians");
        {
            // Both components get their fields while the batch is open, so the frame stepped after
            // it starts them fully configured.
            engine::CreationBatch batch(World());
            pool = host->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = library;
            pool->states = {patrol, flee};
            pool->states.insert(pool->states.end(), extraStates.begin(), extraStates.end());
            // A record saved in one of these states restarts in its InitStateID when it spawns
            // again, instead of resuming the saved state.
            pool->fallbackToInitStateList = {flee};
            pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            pool->initSize = initSize;
            // With the group size at 0 the pool starts with exactly initSize agents, which the
            // tests on pool growth count on.
            pool->agentSizePerGroup = 0;
            system = host->AddComponent<PedestrianSystem>();
            system->pedestrianDataPool = skins;
            for (size_t i = 0; i < paths.size(); ++i) {
                PedestrianSystem::Path p;
                p.config = walker;
                p.Paths = paths[i];
                // The id is kept apart from the slot: slot 0 gets 100, slot 1 gets 101. Records
                // carry this number as PatrolPathID and GetPedestrianPaths is asked with it, so
                // mixing up slot and id would show.
                p.Index = static_cast<int>(i) + 100;
                system->paths.push_back(p);
            }
        }
        // The target is set after this frame, so the frame itself has nothing to stream around and
        // agentData is still idle when Build returns.
        StepFrames(1);
        // A failed ASSERT leaves only Build, not the test that called it; the target then stays
        // unset.
        ASSERT_TRUE(system->IsInitialized());
        system->SetTarget(target);
    }

    // Runs one distance pass without stepping a frame, so no agent walks or thinks in between and
    // a changed record comes from the pass alone.
    void Stream() { system->UpdateAgentDistance(system->agentData, target); }

    // Gives null when the id is not registered, when the registry holds no entity for it, or when
    // that entity has no PedestrianAgent. Tests ASSERT on the result before using it.
    PedestrianAgent* AgentOf(const Record& r) {
        Entity* e = nullptr;
        return registry->TryGetEntity(r.AgentID, e) && e ? e->GetComponent<PedestrianAgent>() : nullptr;
    }

    EntityManager* registry = nullptr;
    std::vector<std::shared_ptr<NPCGraphicData>> skinsOverride;
    std::vector<std::shared_ptr<Core::AI::AIState>> extraStates;
    std::shared_ptr<Core::AI::AIState> patrol, flee;
    std::shared_ptr<NPCGraphicDataLibrary> library;
    std::shared_ptr<NPCConfig> walker;
    engine::Transform* target = nullptr;
    PedestrianPoolingManager* pool = nullptr;
    PedestrianSystem* system = nullptr;
};

// The spawn radius is 30 m and the release radius 50 m. The band between them keeps a record as it
// is, so a pedestrian near one border does not flicker in and out.
TEST_F(Pedestrians, RadiiSpawnAtOrWithinActiveReleaseAtOrBeyondCloseAndCountHeight) {
    // Each point its own path, so each record is easy to find.
    struct Case {
        glm::vec3 at;
        bool liveAfterSpawnPass;
    };
    // The distance is measured in all three axes. The point at (0, -30.5, 0) is 0 m away on the
    // ground but 30.5 m in space, so it stays idle; (21.2, 21.2, 0) is about 29.98 m away and
    // spawns.
    const Case cases[] = {
        {{30, 0, 0}, true},     // exactly the spawn radius
        {{0, 0, 29.9f}, true},  // inside
        {{40, 0, 0}, false},    // in the band: an idle record stays idle
        {{0, -30.5f, 0}, false},  // under a bridge: the height counts
        {{21.2f, 21.2f, 0}, true},
    };
    std::vector<std::vector<glm::vec3>> paths;
    for (const Case& c : cases) paths.push_back({c.at});
    Build(paths);
    Stream();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(system->agentData[i].Active, cases[i].liveAfterSpawnPass) << "case " << i;

    // Live records: 40 m away keeps it, exactly 50 m releases it.
    target->SetPosition({-10, 0, 0});  // case 0 now 40 m away
    // Case 0 is now as far away as case 2 was in the spawn pass. The same 40 m leaves an idle
    // record idle and a live one live.
    Stream();
    EXPECT_TRUE(system->agentData[0].Active);
    target->SetPosition({-20, 0, 0});  // exactly 50 m
    Stream();
    EXPECT_FALSE(system->agentData[0].Active);
}

TEST_F(Pedestrians, FiftyRecordsInOneStepAllSpawnAndGrowThePool) {
    std::vector<glm::vec3> ring;
    // The ring has a radius of 10 m and 0.1256 is about a fiftieth of a full turn, so the 50
    // points are distinct and all lie well inside the spawn radius.
    for (int i = 0; i < 50; ++i)
        ring.push_back({10 * std::cos(i * 0.1256f), 0.15f, 10 * std::sin(i * 0.1256f)});
    Build({ring});
    ASSERT_EQ(pool->PoolSize(), 20);
    // A single pass has to serve all 50 records: the 20 pooled agents run out and the pool makes
    // the other 30 within the same call, without a limit per step.
    Stream();
    EXPECT_EQ(system->LiveCount(), 50);
    EXPECT_EQ(pool->PoolSize(), 50);
    // Collecting the pointers catches an agent handed to two records, which the live count alone
    // would not show.
    std::set<const PedestrianAgent*> distinct;
    for (const Record& r : system->agentData) {
        PedestrianAgent* agent = AgentOf(r);
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->GetGameObject().ActiveInHierarchy());
        // The agent stands exactly on the saved point, compared without a tolerance, so nothing
        // may snap or shift it during the spawn.
        EXPECT_EQ(agent->GetTransform().GetPosition(), r.AgentLastPos);
        distinct.insert(agent);
    }
    EXPECT_EQ(distinct.size(), 50u);
}

TEST_F(Pedestrians, PathRecordsNumberTheirPointsAndStartIdle) {
    std::vector<glm::vec3> points;
    // Twelve points 3 m apart, 500 m from the target. No pass is run, so the values below are
    // those the records get at the start.
    for (int i = 0; i < 12; ++i) points.push_back({static_cast<float>(i) * 3, 0.15f, 500});
    Build({points});
    ASSERT_EQ(system->agentData.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const Record& r = system->agentData[static_cast<size_t>(i)];
        // LastMoveState starts as the point's index within its own path, so each pedestrian sets
        // out from the point it was placed on.
        EXPECT_EQ(r.LastMoveState, i);
        EXPECT_EQ(r.PatrolPathID, 100);
        EXPECT_EQ(r.InitStateID, kPatrol);
        EXPECT_EQ(r.LastStateID, kPatrol);
        EXPECT_EQ(r.AgentLastPos, points[static_cast<size_t>(i)]);
        EXPECT_FALSE(r.Active);
        EXPECT_EQ(r.AgentTypeID, Skin("Pedestrian_Man")->RuntimeID);
    }
}

TEST_F(Pedestrians, ReleaseSavesWhereAndWhatButNotTheRotationAndFallbackStatesRestartInitial) {
    Build({{{5, 0.15f, 0}, {8, 0.15f, 0}}});
    Stream();
    // Held by reference, so the values written by later passes are visible through it; agentData
    // must not be resized in the meantime.
    Record& r = system->agentData[0];
    PedestrianAgent* agent = AgentOf(r);
    ASSERT_NE(agent, nullptr);
    // The fleeing agent ran off and turned round; then the player went away.
    agent->GetTransform().SetPositionAndRotation({12, 0.15f, 3}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    agent->BrainState()->SetCurrentState(flee);
    // The path has only two points, so 7 cannot come from a fresh spawn. Finding it again later
    // proves that the index was saved and restored as it was.
    agent->BrainState()->StateStatus.PatrolIndex = 7;
    target->SetPosition({200, 0, 0});
    Stream();
    EXPECT_FALSE(r.Active);
    EXPECT_FALSE(agent->GetGameObject().ActiveSelf());
    // The saved position is where the agent stood at release, (12, 0.15, 3), and no longer the
    // path point (5, 0.15, 0) it spawned on.
    EXPECT_EQ(r.AgentLastPos, glm::vec3(12, 0.15f, 3));
    EXPECT_EQ(r.LastStateID, kFlee);
    EXPECT_EQ(r.InitStateID, kPatrol);
    EXPECT_EQ(r.LastMoveState, 7);
    // The agent was turned by one radian before the release, yet the record still holds the four
    // zeros it started with.
    EXPECT_EQ(r.AgentLastRot, glm::quat(0, 0, 0, 0));

    // Back again: the saved flee is in the fallback list, so it restarts patrolling where it stood,
    // and the all-zero rotation is the identity, not a NaN pose.
    target->SetPosition({0, 0, 0});
    Stream();
    ASSERT_TRUE(r.Active);
    // The agent is looked up afresh, since the record may be given a different one from the pool
    // than before.
    PedestrianAgent* again = AgentOf(r);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->BrainState()->CurrentState(), patrol);
    EXPECT_EQ(again->GetTransform().GetPosition(), glm::vec3(12, 0.15f, 3));
    const glm::quat q = again->GetTransform().GetRotation();
    EXPECT_FALSE(std::isnan(q.w));
    // The absolute value is taken because q and -q describe the same rotation, so w may be 1 or
    // -1.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
    EXPECT_EQ(again->MoveIndex(), 7);
    EXPECT_EQ(again->BrainState()->StateStatus.PatrolIndex, 7);
    EXPECT_EQ(again->BrainState()->StateStatus.PatrolPositions, system->GetPedestrianPaths(100));
}

// A downed pedestrian's record waits for its agent: released while a body stands in, the agent
// would come back active though idle, and the record would spawn a twin.
TEST_F(Pedestrians, RecordsOfDownedAgentsWaitAndDeadOnesLetTheirAgentGo) {
    Build({{{5, 0.15f, 0}}, {{-5, 0.15f, 0}}});
    Stream();
    Record& down = system->agentData[0];
    Record& dead = system->agentData[1];
    PedestrianAgent* agent = AgentOf(down);
    ASSERT_NE(agent, nullptr);
    auto* avatar = agent->GetComponent<NPCRagdollAvatar>();
    struct Case {
        bool ragdolled, listed;
    };
    // Either sign alone must hold the record: the avatar's own flag, or the entry in the ragdoll
    // list. The second record has neither, so the first pass at 200 m already releases it.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        avatar->IsRagdolled = c.ragdolled;
        if (c.listed) pool->RagdollManager().AddElement(agent);
        target->SetPosition({200, 0, 0});
        Stream();
        EXPECT_TRUE(down.Active);
        // This also runs in the case that never added the agent, so removing an absent agent has
        // to be harmless.
        pool->RagdollManager().RemoveElement(agent);
        avatar->IsRagdolled = false;
    }
    Stream();
    EXPECT_FALSE(down.Active) << "up again, it streams out on the next step";
    EXPECT_FALSE(agent->GetGameObject().ActiveSelf());

    // A dead one's body went back: the record lets go of the agent, which may already serve
    // someone else when the record idles out of range.
    target->SetPosition({0, 0, 0});
    Stream();
    ASSERT_TRUE(dead.Active);
    PedestrianAgent* deadAgent = AgentOf(dead);
    ASSERT_NE(deadAgent, nullptr);
    // Detaching cuts the link from the record to the agent but leaves both active. The next pass
    // in range must keep the record live and not spawn a replacement for it.
    system->DetachRecordOf(deadAgent->GetCharacter()->id);
    Stream();
    EXPECT_TRUE(dead.Active);
    target->SetPosition({200, 0, 0});
    Stream();
    EXPECT_FALSE(dead.Active);
    EXPECT_TRUE(deadAgent->GetGameObject().ActiveSelf()) << "the idle record left the reused agent alone";
}

TEST_F(Pedestrians, NoTargetNoPoolAndAnUnregisteredAgentLeaveRecordsAlone) {
    Build({{{5, 0.15f, 0}}});
    // A pass without a target returns with the records untouched, even though a point lies only 5
    // m from where the target would be.
    system->UpdateAgentDistance(system->agentData, nullptr);
    EXPECT_FALSE(system->agentData[0].Active);

    Stream();
    Record& r = system->agentData[0];
    ASSERT_TRUE(r.Active);
    // The registry forgot the agent: the record stays live far away, and nothing else spawns.
    r.AgentID = 987654;
    // At 500 m the record is far past the release radius, but its agent cannot be found by id and
    // so cannot be put away. The record therefore keeps its state.
    target->SetPosition({500, 0, 0});
    Stream();
    EXPECT_TRUE(r.Active);
}

TEST_F(Pedestrians, ResetIdlesEveryRecordAndTheNextPassRespawnsAroundTheNewTarget) {
    Build({{{5, 0.15f, 0}, {300, 0.15f, 0}}});
    Stream();
    ASSERT_EQ(system->LiveCount(), 1);
    PedestrianAgent* first = AgentOf(system->agentData[0]);
    // Pool and system are reset one after the other, and the checks follow only when both are
    // done: the records are idle and the agent is inactive.
    pool->ResetSystem();
    system->ResetPedestrianSystem();
    EXPECT_EQ(system->LiveCount(), 0);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    // The second point is now 10 m away and the first about 295 m, so the two records swap roles
    // compared with the first pass.
    target->SetPosition({300, 0, 10});
    Stream();
    EXPECT_FALSE(system->agentData[0].Active);
    EXPECT_TRUE(system->agentData[1].Active);
}

TEST_F(Pedestrians, PoolSkipsAgentsInUseAndRestoresTheStopDistance) {
    // There are no paths, so agentData is empty and no record competes for the four agents. Each
    // of them is put out of reach below in a different way.
    Build({}, 4);
    const auto& agents = pool->AgentList();
    ASSERT_EQ(agents.size(), 4u);
    PedestrianAgent* driving = agents[0].Get();
    PedestrianAgent* ragdolled = agents[1].Get();
    PedestrianAgent* behindRagdoll = agents[2].Get();
    PedestrianAgent* mission = agents[3].Get();
    driving->GetComponent<NPCTrafficDriver>()->SetIsDriving(true);
    ragdolled->GetComponent<NPCRagdollAvatar>()->IsRagdolled = true;
    ragdolled->GetComponent<NPCRagdollAvatar>()->RagdollID = "kept";
    pool->RagdollManager().AddElement(behindRagdoll);
    // The second add of the same agent must change nothing. A double entry would survive one
    // RemoveElement and keep the agent blocked.
    pool->RagdollManager().AddElement(behindRagdoll);
    EXPECT_EQ(pool->RagdollManager().Agents().size(), 1u);
    mission->SetOnMissionControlled(true);

    // This record stands alone and is not part of agentData; the pool reads the skin, the states
    // and the last position from it.
    Record record;
    record.AgentTypeID = Skin("Pedestrian_Woman")->RuntimeID;
    record.InitStateID = record.LastStateID = kPatrol;
    record.AgentLastPos = {1, 0.15f, 1};
    // All four agents are taken, so the request has to create a fifth instead of returning null or
    // seizing one in use.
    PedestrianAgent* fresh = pool->GetAvailableAgent(record);
    ASSERT_NE(fresh, nullptr);
    for (PedestrianAgent* skipped : {driving, ragdolled, behindRagdoll, mission}) EXPECT_NE(fresh, skipped);
    EXPECT_EQ(pool->PoolSize(), 5);
    EXPECT_FALSE(fresh->GetGameObject().ActiveSelf()) << "the caller activates it";
    // The skipped agent keeps its old ragdoll id, so the search must not write to candidates it
    // turns down. The new agent takes the id from the avatar name of its skin.
    EXPECT_EQ(ragdolled->GetComponent<NPCRagdollAvatar>()->RagdollID, "kept");
    EXPECT_EQ(fresh->GetComponent<NPCRagdollAvatar>()->RagdollID, "Pedestrian_Woman");
    EXPECT_TRUE(fresh->GetComponent<NPCGraphicLoader>()->IsFemale());

    // A traffic seat asks by skin: the ragdolled agent qualifies there (only driving, the
    // ragdoll list and missions are skipped), and gets that skin.
    PedestrianAgent* seat = pool->GetAvailableAgent(Skin("Pedestrian_Man")->RuntimeID);
    EXPECT_EQ(seat, ragdolled);
    // Marking the seat as driving takes this agent out of the running for the request that
    // follows.
    seat->GetComponent<NPCTrafficDriver>()->SetIsDriving(true);

    // A rush left the stop distance at 0: the next request gives the template's back.
    auto* move = fresh->GetCharacter()->MoveController();
    ASSERT_NE(move, nullptr);
    // The distance is remembered from the agent itself before it is overwritten, so the test holds
    // whatever number the template has.
    const float templateStop = move->stopDist;
    move->stopDist = 0;
    fresh->GetGameObject().SetActive(false);
    EXPECT_EQ(pool->GetAvailableAgent(record), fresh);
    EXPECT_EQ(move->stopDist, templateStop);
    move->stopDist = 0;
    // ResetState restores the distance too, so an agent reset without a new request to the pool
    // does not keep the 0.
    fresh->ResetState();
    EXPECT_EQ(move->stopDist, templateStop);
}

// A path point drawn with the police skin walks the beat as an officer: police role, the street
// behaviour's state, no stress reaction, the player as enemy. Its agent, handed out again for a
// plain person, is a civilian with a reaction again.
TEST_F(Pedestrians, StreetOfficersSpawnAsPoliceAndTheirAgentsComeBackAsCivilians) {
    // The player must be the registered local character before the officer spawns, because the
    // officer's designated enemy is expected to be this id.
    engine::GameObject* me = CreateObject("Player");
    Character* player = me->AddComponent<Character>();
    player->Initialize();
    registry->SetLocalCharacter(player);
    engine::GameObject* host = CreateObject("Police");
    auto* handler = host->AddComponent<PoliceObjectHandler>();
    handler->data = engine::LoadAsset<NPCGraphicData>("data/npc/PoliceOfficer.json");
    handler->policePedBehavior = engine::LoadAsset<NPCConfig>("data/npc/police/PoliceOfficers.json#Street");
    host->AddComponent<PoliceManager>();
    ASSERT_TRUE(handler->data && handler->policePedBehavior && handler->policePedBehavior->InitState);
    // The state id is read from the loaded behaviour, so the test follows the data when the number
    // there changes.
    const int beat = handler->policePedBehavior->InitState->runtimeID;
    skinsOverride = {handler->data};
    // The pool otherwise knows just patrol and flee. The officer's state is added so that the id
    // in the record can be matched to a state object.
    extraStates = {handler->policePedBehavior->InitState};
    // A pool of one agent makes sure that the officer's agent is the very one handed out again
    // further down.
    Build({{{2, 0.15f, 0}}}, 1);
    ASSERT_EQ(system->agentData.size(), 1u);
    const Record& record = system->agentData[0];
    EXPECT_EQ(record.AgentTypeID, handler->data->RuntimeID);
    // The path itself uses the walker config, whose records start in patrol. With the police skin
    // the street behaviour decides the state instead.
    EXPECT_EQ(record.InitStateID, beat);
    EXPECT_EQ(record.LastStateID, beat);

    Stream();
    PedestrianAgent* officer = AgentOf(record);
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ(officer->GetCharacter()->Role(), Entity::EntityRole::POLICE);
    EXPECT_FALSE(officer->GetComponent<CharacterReaction>()->IsEnabled());
    ASSERT_NE(officer->BrainState(), nullptr);
    EXPECT_EQ(officer->BrainState()->StateStatus.DesignedEnemyAttack, player->id);
    ASSERT_NE(officer->BrainState()->CurrentState(), nullptr);
    EXPECT_EQ(officer->BrainState()->CurrentState()->runtimeID, beat);

    // At 500 m the record is released, which makes the only agent idle again so that it can serve
    // the plain record.
    target->SetPosition({500, 0, 0});
    Stream();
    ASSERT_FALSE(officer->GetGameObject().ActiveSelf());
    Record plain;
    plain.AgentTypeID = Skin("Pedestrian_Man")->RuntimeID;
    plain.InitStateID = plain.LastStateID = kPatrol;
    ASSERT_EQ(pool->GetAvailableAgent(plain), officer);
    EXPECT_EQ(officer->GetCharacter()->Role(), Entity::EntityRole::CIVILIAN);
    EXPECT_TRUE(officer->GetComponent<CharacterReaction>()->IsEnabled());
}

TEST_F(Pedestrians, PoolAnswersBeforeItsStartAndByUnknownIds) {
    engine::GameObject* host = CreateObject("Lonely");
    auto* lonely = host->AddComponent<PedestrianPoolingManager>();
    // Nothing has been built at this point, so the reset has to cope with an empty, unstarted
    // manager and must not start it either.
    lonely->ResetSystem();  // before Initialize: nothing to do, nothing breaks
    EXPECT_FALSE(lonely->IsInitialized());
    Build({});
    EXPECT_EQ(pool->GetRawGraphicData(424242), nullptr);
    EXPECT_EQ(pool->GetRawGraphicData("nobody"), nullptr);
    EXPECT_EQ(pool->RagdollManager().GetAgent(424242), nullptr);
}

TEST_F(Pedestrians, BadRecordsAreReportedOnceAtStartAndNeverSpawn) {
    // A skin the library lacks, and a path pointing past the end of the path config.
    auto stranger = std::make_shared<NPCGraphicData>();
    // This skin is valid as an object, but its id is not in the library the pool uses, so no agent
    // could be dressed with it.
    stranger->AvatarID = "Stranger";
    stranger->RuntimeID = 777;
    auto config = std::make_shared<PedestrianPathConfig>();
    // The config has a single entry. A path without points of its own takes its points from here
    // by Index, so 5 lies past the end.
    config->Paths.push_back({{{0, 0.15f, 1}}});
    engine::GameObject* host = CreateObject("Pedestrians");
    {
        engine::CreationBatch batch(World());
        pool = host->AddComponent<PedestrianPoolingManager>();
        pool->pedestrianDataPool = library;
        pool->states = {patrol, patrol};  // the second of an id is reported, the first kept
        pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
        pool->initSize = 1;
        pool->agentSizePerGroup = 0;
        system = host->AddComponent<PedestrianSystem>();
        system->pedestrianDataPool = {stranger};
        system->pathConfig = config;
        PedestrianSystem::Path own;
        own.config = walker;
        own.Paths = {{1, 0.15f, 0}, {2, 0.15f, 0}, {3, 0.15f, 0}};
        PedestrianSystem::Path missing;
        missing.config = walker;
        missing.Index = 5;
        system->paths = {own, missing};
    }
    // The capture opens after the setup and before the frame that starts the components, so it
    // holds the startup errors and those of the three passes.
    gridtown::testing::LogCapture errors(engine::LogLevel::Error);
    StepFrames(1);
    system->SetTarget(target);
    for (int i = 0; i < 3; ++i) Stream();
    EXPECT_TRUE(errors.Contains("runtime id 13"));
    EXPECT_TRUE(errors.Contains("path 1 takes entry 5"));
    EXPECT_TRUE(errors.Contains("skin 777"));
    // The three are the repeated state, the path without an entry and the unknown skin. The skin
    // would serve three points, yet it is named once and not once per point.
    EXPECT_EQ(OwnErrors(errors), 3u) << "one line each, none per step";
    EXPECT_TRUE(system->agentData.empty());
    EXPECT_EQ(system->LiveCount(), 0);
}

TEST_F(Pedestrians, EmptySkinPoolMakesNoRecordsAndSaysSo) {
    gridtown::testing::LogCapture errors(engine::LogLevel::Error);
    // With withSkins off and no override the system has a path but nothing to draw a skin from,
    // which is reported once while the records are built.
    Build({{{1, 0.15f, 0}}}, 1, false);
    Stream();
    EXPECT_TRUE(errors.Contains("skin pool"));
    EXPECT_EQ(OwnErrors(errors), 1u);
    EXPECT_TRUE(system->agentData.empty());
}

TEST_F(Pedestrians, SkinsDressTheRigOfTheirSexAndAnUnknownIdShowsNothing) {
    Build({}, 1);
    PedestrianAgent* agent = pool->AgentList()[0].Get();
    NPCGraphicLoader* loader = agent->GetComponent<NPCGraphicLoader>();
    ASSERT_NE(loader, nullptr);
    loader->LoadGraphic(Skin("Pedestrian_Man")->RuntimeID);
    EXPECT_FALSE(loader->IsFemale());
    loader->LoadGraphic(Skin("Pedestrian_WomanYellow")->RuntimeID);
    EXPECT_TRUE(loader->IsFemale());
    gridtown::testing::LogCapture errors(engine::LogLevel::Error);
    // An unknown id must be reported without breaking the loader: the next call, by avatar name
    // this time, dresses the agent as usual.
    loader->LoadGraphic(424242);
    EXPECT_EQ(OwnErrors(errors), 1u);
    EXPECT_TRUE(errors.Contains("data is null"));
    loader->LoadGraphic("Pedestrian_ManRed");
    EXPECT_FALSE(loader->IsFemale());
}

// Path lookups over a pedestrian system's paths, without agents.
class PathLookups : public gridtown::testing::WorldFixture {
protected:
    // Builds a host with the given paths and sets up the lookup by hand, without stepping a frame.
    // The paths have to be in place before Initialize, which reads them from the system.
    PathSystem& Lookup(const std::vector<std::vector<glm::vec3>>& paths) {
        engine::GameObject* host = CreateObject("Paths");
        auto* system = host->AddComponent<PedestrianSystem>();
        for (const auto& points : paths) {
            PedestrianSystem::Path p;
            p.positions = SharedArray<glm::vec3>::Make(points);
            system->paths.push_back(p);
        }
        lookup = host->AddComponent<PathSystem>();
        lookup->Initialize(*system);
        return *lookup;
    }
    PathSystem* lookup = nullptr;
};

TEST_F(PathLookups, EmptyOrUnbuiltNetworksFindNothing) {
    engine::GameObject* host = CreateObject("Unbuilt");
    PathSystem* unbuilt = host->AddComponent<PathSystem>();
    // Starts as (9, 9, 9), so the zero checked after the miss must have been written by the call.
    // The same trick is used again for the empty network.
    glm::vec3 found{9};
    EXPECT_FALSE(unbuilt->TryFindClosest({0, 0, 0}, found));
    EXPECT_EQ(found, glm::vec3(0));
    PathSystem& empty = Lookup({});
    found = glm::vec3(9);
    EXPECT_FALSE(empty.TryFindClosest({0, 0, 0}, found));
    EXPECT_EQ(found, glm::vec3(0));
}

TEST_F(PathLookups, ChainedQueriesLeadBackToThePathWhateverTheDistance) {
    const std::vector<glm::vec3> far = {{1000, 0, 0}, {1003, 0, 0}};
    const std::vector<glm::vec3> farther = {{-2000, 5, 0}};
    PathSystem& paths = Lookup({far, farther});
    // Each round goes from the nearest point to its slot and index and back to the point. The
    // nearest one is 1000 m off, so no search radius may cut the query short, and repeating it
    // must not wear out the lookup.
    for (int i = 0; i < 20; ++i) {
        glm::vec3 found;
        ASSERT_TRUE(paths.TryFindClosest({0, 0, 0}, found));
        int slot = -1, index = -1;
        ASSERT_TRUE(paths.GetPathAndIndex(found, slot, index));
        SharedArray<glm::vec3> points;
        ASSERT_TRUE(paths.TryGetPathByIndex(slot, points));
        ASSERT_LT(static_cast<size_t>(index), points.Length());
        EXPECT_EQ(points[static_cast<size_t>(index)], found);
    }
    int slot = 7, index = 7;
    EXPECT_TRUE(paths.GetPathAndIndex({-2000, 5, 0}, slot, index));
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(index, 0);
    // Off in any component, however slightly: a miss with zeroed outputs.
    for (const glm::vec3& near : {glm::vec3(1000.001f, 0, 0), glm::vec3(1000, 1e-4f, 0), glm::vec3(1000, 0, -1e-4f)}) {
        // Matching is exact, so callers must pass a point that came from the lookup. Even 1000.001
        // counts as different, as floats near 1000 are only about 0.00006 apart.
        EXPECT_FALSE(paths.GetPathAndIndex(near, slot, index));
        EXPECT_EQ(slot, 0);
        EXPECT_EQ(index, 0);
    }
    // The array starts with a point in it, so finding it empty shows that the failed call cleared
    // it. Slot 2 is the first one past the two paths.
    SharedArray<glm::vec3> none = SharedArray<glm::vec3>::Make({{1, 2, 3}});
    EXPECT_FALSE(paths.TryGetPathByIndex(2, none));
    EXPECT_TRUE(none.Empty());
}

TEST_F(PathLookups, ARepeatedPointIsLeftOutWithBothCodesNamed) {
    // The capture has to open before Lookup, because the repeat is found while the network is
    // being set up.
    gridtown::testing::LogCapture errors(engine::LogLevel::Error);
    PathSystem& paths = Lookup({{{1, 0, 1}, {2, 0, 2}}, {{5, 0, 5}, {2, 0, 2}}});
    EXPECT_EQ(OwnErrors(errors), 1u);
    EXPECT_TRUE(errors.Contains("1#1")) << "the repeat";
    EXPECT_TRUE(errors.Contains("0#1")) << "the first, which wins";
    // Four points went in and one repeats (2, 0, 2), which leaves three. The shared point then
    // resolves to the path that came first.
    EXPECT_EQ(paths.PositionList().size(), 3u);
    int slot = -1, index = -1;
    ASSERT_TRUE(paths.GetPathAndIndex({2, 0, 2}, slot, index));
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(index, 1);
}

}  // namespace

namespace {

class CulledInterpolation : public gridtown::testing::WorldFixture {};

TEST_F(CulledInterpolation, InterpolatesOnlyInTheFirstThreeBands) {
    engine::World& world = World();
    engine::GameObject* npc = CreateObject("Npc");
    GraphicTransformInterpolator* interpolator = nullptr;
    PredefineCullableObject* cullable = nullptr;
    {
        // Adding all three in one batch lets the handler find the cullable and the interpolator
        // beside it when it starts.
        engine::CreationBatch batch(world);
        cullable = npc->AddComponent<PredefineCullableObject>();
        interpolator = npc->AddComponent<GraphicTransformInterpolator>();
        npc->AddComponent<NPCInterpolateHandler>();
    }
    // Band 1 comes up again after band 3, so the switch must work in both directions and not just
    // turn off once.
    const std::pair<int, bool> bands[] = {{-1, false}, {0, true}, {1, true}, {2, true}, {3, false}, {1, true}, {4, false}};
    for (const auto& [band, on] : bands) {
        cullable->OnLODChangedEvt.Raise(band);
        EXPECT_EQ(interpolator->FlagUpdateInterpolator, on) << "band " << band;
    }
}

}  // namespace

namespace {

// The real agent template's body culling, band by band: near people animate and carry hit boxes
// that follow the bones; past the near band the pose settles for a few frames and freezes and
// the hit boxes go; culled ones draw nothing. The rig builder never runs for a standing crowd.
class AgentBands : public gridtown::testing::WorldFixture {};

TEST_F(AgentBands, NearPeopleAnimateAndCarryHitBoxesFarOnesFreeze) {
    // The physics world and the registry must be there before the template is instantiated, since
    // its components use them when they start.
    engine::PhysicsWorld::Install(World());
    CreateObject("Registry")->AddComponent<EntityManager>();
    engine::GameObject* agent = engine::Instantiate(engine::TemplateRef{"templates/npc/PedestrianAgent.json"});
    ASSERT_NE(agent, nullptr);
    StepFrames(2);
    auto* culling = agent->GetComponent<PedestrianBodyCulling>();
    auto* cullable = agent->GetComponent<PredefineCullableObject>();
    ASSERT_TRUE(culling && cullable);
    engine::AnimationPlayer* player = culling->animationPlayer.Get();
    engine::GameObject* hitBoxes = culling->boneFollowers.at(0).Get();
    engine::Component* follower = culling->boneFollowerComponents.at(0).Get();
    auto* rig = player->GetComponent<engine::RigBuilder>();
    ASSERT_TRUE(player && hitBoxes && follower && rig);

    cullable->OnLODChangedEvt.Raise(0);
    // Waiting longer than the settling time proves that the player runs because the person is
    // near, not because its pose is still settling.
    StepFrames(culling->settleFrames + 2);
    EXPECT_TRUE(player->IsEnabled());
    EXPECT_TRUE(hitBoxes->ActiveSelf());
    EXPECT_TRUE(follower->IsEnabled());
    // The rig runs near while a constraint counts, and not once all are at weight 0.
    std::vector<engine::RigConstraint*> constraints =
        player->GetGameObject().GetComponentsInChildren<engine::RigConstraint>(true);
    ASSERT_FALSE(constraints.empty());
    // All weights go to 0 first, so the single constraint raised afterwards is the only possible
    // reason for the rig to run again.
    for (engine::RigConstraint* c : constraints) c->weight = 0;
    StepFrames(1);
    EXPECT_FALSE(rig->IsEnabled()) << "every constraint at weight 0";
    constraints[0]->weight = 1;
    StepFrames(1);
    EXPECT_TRUE(rig->IsEnabled());

    // The hit boxes go at once, inside the event, before another frame runs. The animation stays
    // on for settleFrames frames: with 5, for example, it is still enabled after 4 and off after
    // the fifth.
    cullable->OnLODChangedEvt.Raise(1);
    EXPECT_FALSE(hitBoxes->ActiveSelf());
    EXPECT_FALSE(follower->IsEnabled());
    StepFrames(culling->settleFrames - 1);
    EXPECT_TRUE(player->IsEnabled()) << "still settling into its pose";
    StepFrames(1);
    EXPECT_FALSE(player->IsEnabled());
    EXPECT_TRUE(culling->PoseFrozen());
    EXPECT_FALSE(rig->IsEnabled()) << "nor does a far one's rig run";

    // Which body each band draws is the skinned bodies' own test.
    cullable->OnLODChangedEvt.Raise(-1);
    // Both bands are raised without a frame between them. The near band must undo the frozen pose
    // however short the stay in the other one was.
    cullable->OnLODChangedEvt.Raise(0);
    StepFrames(1);
    EXPECT_TRUE(player->IsEnabled());
    EXPECT_TRUE(hitBoxes->ActiveSelf());
    EXPECT_FALSE(culling->PoseFrozen());
}

// Hit bones within the tolerance of their animated bone stay put; beyond it they follow.
TEST_F(AgentBands, HitBonesFollowOnlyPastTheirTolerance) {
    engine::GameObject* body = CreateObject("Body");
    engine::Transform* bone = CreateChildAt(&body->GetTransform(), {0, 1, 0}, "Hips");
    // The hit bone is a sibling of the animated one and starts in the same pose, so moving the
    // animated bone never carries it along by itself.
    engine::Transform* hit = CreateChildAt(&body->GetTransform(), {0, 1, 0}, "Hips");
    DamageTransform* follow = nullptr;
    {
        engine::CreationBatch batch(World());
        follow = body->AddComponent<DamageTransform>();
        follow->targetRootBone = bone;
        follow->_rootBone = hit;
        // The position tolerance is 3 cm and the rotation tolerance 4 degrees. The cases below lie
        // on either side of each: 2 and 5 cm, 3 and 6 degrees.
        follow->positionTolerance = 0.03f;
        follow->rotationTolerance = 4;
    }
    StepFrames(1);
    const struct {
        glm::vec3 offset;
        float degrees;
        bool follows;
    } cases[] = {{{0.02f, 0, 0}, 0, false}, {{0, 0, 0}, 3, false}, {{0.05f, 0, 0}, 0, true}, {{0, 0, 0}, 6, true}};
    for (const auto& c : cases) {
        // Both bones are placed anew for each case, so a hit bone that followed in one case does
        // not start the next one displaced.
        hit->SetPositionAndRotation({0, 1, 0}, glm::quat(1, 0, 0, 0));
        bone->SetPositionAndRotation(glm::vec3(0, 1, 0) + c.offset,
                                     glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 1, 0)));
        StepFrames(1);
        // Past the tolerance the hit bone takes over the exact pose, not a part of the way. In the
        // cases that stay put the offset or turn remains, so the two poses differ.
        EXPECT_EQ(hit->GetPosition() == bone->GetPosition() && hit->GetRotation() == bone->GetRotation(), c.follows)
            << c.offset.x << " m, " << c.degrees << " degrees";
    }
}

}  // namespace
