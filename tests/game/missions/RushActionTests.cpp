/*
 * Runs mission bots through their rush behaviour in a small world with real pools, configs and
 * physics. The fixture sets up a crowd pool and a bot pool, and Spawn places one bot at the
 * origin, facing a target the tests can move. A rush sets the bot's stop distance to zero so that
 * it runs right up to the target. The last test checks that this change does not stay with the bot
 * when the crowd reuses it as a walker.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <glm/geometric.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/side/SurvivalTracker.h"
#include "game/missions/story/BotsPoolingManager.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianAgentData.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;

// Wave bots from the crowd's pool, run by the mission enemy graph, at a defended target 12 m
// away; the pool also knows the walkers' patrol state.
class Rush : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        CreateObject("Registry")->AddComponent<EntityManager>();
        walker = engine::LoadAsset<NPCConfig>("data/npc/PedestrianWalker.json");
        ASSERT_TRUE(walker && walker->InitState);
        GameObject* host = CreateObject("Pedestrians");
        {
            // Both managers are added and given their fields within this batch; the assignments
            // belong inside its scope.
            engine::CreationBatch batch(World());
            pool = host->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
            // The pool must know this state, because the reuse test asks for an agent by its
            // runtimeID.
            pool->states = {walker->InitState};
            pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            // Sizes are kept to a minimum here and for the bots below. The reuse test expects the
            // crowd to hand out the very object that was just switched off.
            pool->initSize = 1;
            pool->agentSizePerGroup = 0;
            pool->IsDebugMode = true;
            bots = CreateObject("Bots")->AddComponent<BotsPoolingManager>();
            bots->maxNumberBot = 1;
            bots->agentTemplate = engine::TemplateRef{"templates/npc/MissionBot.json"};
        }
        target = &CreateObject("Defended")->GetTransform();
        target->SetPosition({0, 0, 12});
        StepFrames(1);
    }

    // One bot at the origin in the config's state.
    NPCBrainStateMachine* Spawn(const char* config) {
        auto enemy = engine::LoadAsset<NPCConfig>(config);
        // The function returns a value, and the framework's ASSERT macros work only in functions
        // that return void, so these checks record a failure and carry on.
        EXPECT_TRUE(enemy && enemy->InitState);
        GameObject* bot = bots->GetPooledObject(*enemy);
        EXPECT_NE(bot, nullptr);
        // The position is set while the bot is still inactive, so it starts its first tick from
        // the origin.
        bot->GetTransform().SetPosition({0, 0, 0});
        bot->SetActive(true);
        return bot->GetComponent<NPCBrainStateMachine>();
    }

    std::shared_ptr<NPCConfig> walker;
    PedestrianPoolingManager* pool = nullptr;
    BotsPoolingManager* bots = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(Rush, SurvivalRushersStartOnTheSecondTickAndRunUntilTheirStateChanges) {
    CreateObject("Tracker")->AddComponent<SurvivalTracker>()->targetDefend = target;
    NPCBrainStateMachine* bot = Spawn("data/npc/MissionEnemyRusher.json");
    BotMovementController* move = bot->MoveSystem();
    // Read before any tick, since the rush overwrites it. It must be above zero or the later
    // change to 0 would show nothing.
    const float templateStop = move->stopDist;
    ASSERT_GT(templateStop, 0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(move->stopDist, templateStop) << "the first tick only finds the tracker";
    StepSeconds(1);
    EXPECT_FLOAT_EQ(move->_speed, 3);
    EXPECT_EQ(move->stopDist, 0);
    // At speed 3 a bot covers at most about 3 m in this second; half of that leaves room for the
    // late start and for getting up to speed.
    EXPECT_GT(bot->GetTransform().GetPosition().z, 1.5f);
    // About six seconds at speed 3 would cover 18 m, more than the 12 m to the target, so the bot
    // has time to arrive and must then stay there.
    StepSeconds(5);
    EXPECT_LT(glm::distance(bot->GetTransform().GetPosition(), target->GetPosition()), 0.5f)
        << "runs right up to the target";
}

TEST_F(Rush, TutorialRushersMoveAtOnceAndOneAlreadyThereStays) {
    CreateObject("Waves")->AddComponent<EnemyWavesController>()->targetDefend = target;
    // Half a metre away is closer than the template's stop distance, so the bot has no reason to
    // move on its first tick.
    target->SetPosition({0, 0, 0.5f});
    NPCBrainStateMachine* bot = Spawn("data/npc/MissionEnemyTutorialRusher.json");
    StepFrames(1);
    EXPECT_TRUE(bot->MoveSystem()->IsStopRequested()) << "within the template's stop distance";
    // Moving the target away shows that the distance is looked at again on a later tick, not just
    // when the state begins.
    target->SetPosition({0, 0, 12});
    StepFrames(1);
    EXPECT_FALSE(bot->MoveSystem()->IsStopRequested());
    EXPECT_FLOAT_EQ(bot->MoveSystem()->_speed, 3);
}

// A bot handed back to the crowd walks its patrol again: the stop distance a rush zeroed comes
// back with the template's value, so it reaches its points and moves on.
TEST_F(Rush, ABotReusedAsAWalkerReachesItsPatrolPoints) {
    CreateObject("Waves")->AddComponent<EnemyWavesController>()->targetDefend = target;
    NPCBrainStateMachine* bot = Spawn("data/npc/MissionEnemyTutorialRusher.json");
    const float templateStop = bot->MoveSystem()->stopDist;
    // Long enough for the rush to zero the stop distance, which the next line requires; otherwise
    // the later check would pass without anything having been restored.
    StepSeconds(0.5f);
    ASSERT_EQ(bot->MoveSystem()->stopDist, 0);
    // Switching the bot off is what makes it available to the crowd again.
    bot->GetGameObject().SetActive(false);

    PedestrianAgentData record;
    record.InitStateID = record.LastStateID = walker->InitState->runtimeID;
    record.AgentLastPos = {30, 0, 0};
    record.PatrolPathID = -1;
    PedestrianAgent* agent = pool->GetAvailableAgent(record);
    ASSERT_EQ(agent, bot->GetComponent<PedestrianAgent>());
    // The template's value must be back as soon as the agent is handed out, before it is
    // activated.
    EXPECT_FLOAT_EQ(bot->MoveSystem()->stopDist, templateStop);
    // Set before activation so that the walker has its route from the first tick. The first two
    // legs are 4 m long and the way back to the start is about 5.7 m.
    bot->StateStatus.PatrolPositions = SharedArray<glm::vec3>::Make({{30, 0, 0}, {30, 0, 4}, {34, 0, 4}});
    bot->StateStatus.PatrolIndex = 0;
    agent->GetGameObject().SetActive(true);
    std::set<int> targets;
    for (int frame = 0; frame < 50 * 8; ++frame) {
        StepFrames(1);
        targets.insert(bot->StateStatus.PatrolIndex);
    }
    // The set ignores order and repeats. A bot that never counted as having arrived would leave
    // just 0, and an index running past the last point would add 3.
    EXPECT_EQ(targets, (std::set<int>{0, 1, 2})) << "it reached each point and moved on, wrapping after the last";
}

}  // namespace
