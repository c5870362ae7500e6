#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/story/AutoTurnOnGraphicNPC.h"
#include "game/missions/story/BotsPoolingManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/world/rewards/RewardDropper.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;

// The crowd's pool on the real agent template, and the bot pool beside it.
class BotPool : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        CreateObject("Registry")->AddComponent<EntityManager>();
        config = engine::LoadAsset<NPCConfig>("data/npc/PedestrianWalker.json");
        ASSERT_TRUE(config && config->InitState);
        GameObject* host = CreateObject("Pedestrians");
        {
            engine::CreationBatch batch(World());
            pool = host->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
            pool->states = {config->InitState};
            pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            pool->initSize = 2;
            pool->agentSizePerGroup = 0;
            pool->IsDebugMode = true;  // starts itself, with no crowd system
            bots = CreateObject("Bots")->AddComponent<BotsPoolingManager>();
            bots->maxNumberBot = 4;
            bots->agentTemplate = engine::TemplateRef{"templates/npc/MissionBot.json"};
        }
        StepFrames(1);
        ASSERT_TRUE(pool->IsInitialized());
    }

    static bool Drops(GameObject& bot) {
        auto* dropper = bot.GetComponentInChildren<RewardDropper>(true);
        EXPECT_NE(dropper, nullptr);
        return dropper && dropper->DropAutoAssign;
    }

    std::shared_ptr<NPCConfig> config;
    PedestrianPoolingManager* pool = nullptr;
    BotsPoolingManager* bots = nullptr;
};

// A random-look bot is a crowd agent, inactive, graphic on, in the config's state, keeping the
// template's random drop; the bot list has its size and no entries.
TEST_F(BotPool, ARandomLookBotIsACrowdAgentThatKeepsItsDrop) {
    EXPECT_EQ(BotsPoolingManager::Instance(), bots);
    ASSERT_EQ(bots->Agents().size(), 4u);
    for (const auto& a : bots->Agents()) EXPECT_FALSE(a);

    // Crowd agents with a random drop and a graphic switch, as the rewards and story templates give.
    for (const auto& a : pool->AgentList()) {
        a->GetGameObject().AddComponent<RewardDropper>()->DropAutoAssign = true;
        a->GetGameObject().AddComponent<AutoTurnOnGraphicNPC>()->GraphicNPC = &a->GraphicRoot->GetGameObject();
    }
    GameObject* bot = bots->GetPooledObject(*config);
    ASSERT_NE(bot, nullptr);
    auto* agent = bot->GetComponent<PedestrianAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(bot->ActiveSelf());
    bool fromCrowd = false;
    for (const auto& a : pool->AgentList()) fromCrowd |= a.Get() == agent;
    EXPECT_TRUE(fromCrowd);
    auto* graphicSwitch = bot->GetComponent<AutoTurnOnGraphicNPC>();
    ASSERT_NE(graphicSwitch, nullptr);
    ASSERT_TRUE(graphicSwitch->GraphicNPC);
    EXPECT_TRUE(graphicSwitch->GraphicNPC->ActiveSelf());
    ASSERT_NE(agent->BrainState(), nullptr);
    EXPECT_EQ(agent->BrainState()->CurrentState(), config->InitState);
    EXPECT_TRUE(Drops(*bot));
}

// A custom-skin bot is a new agent under the bot pool wearing a copy of the skin at the graphic
// root's origin, at full health and dropping nothing at random; one with a given look comes from
// the crowd's pool and drops nothing either.
TEST_F(BotPool, CustomBotsWearTheirSkinAndDropNothing) {
    GameObject* bot = bots->SpawnBotCustom(*config, engine::TemplateRef{"templates/props/Cone.json"});
    ASSERT_NE(bot, nullptr);
    EXPECT_FALSE(bot->ActiveSelf());
    EXPECT_EQ(bot->GetTransform().GetParent(), &bots->GetTransform());
    auto* agent = bot->GetComponent<PedestrianAgent>();
    ASSERT_TRUE(agent && agent->GraphicRoot && bots->graphic);
    EXPECT_EQ(bots->graphic->GetTransform().GetParent(), agent->GraphicRoot.Get());
    EXPECT_EQ(bots->graphic->GetTransform().GetLocalPosition(), glm::vec3(0));
    EXPECT_FALSE(Drops(*bot));
    EntityHealth* health = agent->GetCharacter() ? agent->GetCharacter()->CharacterHealth() : nullptr;
    ASSERT_NE(health, nullptr);
    EXPECT_GT(health->GetCurrentMaxHP(), 0.f);
    EXPECT_EQ(health->currentHP(), health->GetCurrentMaxHP());

    for (const auto& a : pool->AgentList()) a->GetGameObject().AddComponent<RewardDropper>()->DropAutoAssign = true;
    PedestrianAgent* looked = bots->SpawnBotCustom(*config, std::string("Pedestrian_Woman"));
    ASSERT_NE(looked, nullptr);
    EXPECT_FALSE(Drops(looked->GetGameObject()));
    EXPECT_EQ(looked->BrainState()->CurrentState(), config->InitState);
}

// A template that makes no agent, and a world without the crowd's pool, give no bot and say why.
TEST_F(BotPool, NoAgentNoBot) {
    gridtown::testing::LogCapture log;
    bots->agentTemplate = engine::TemplateRef{"templates/props/Cone.json"};
    EXPECT_EQ(bots->SpawnBotCustom(*config, engine::TemplateRef{"templates/props/Cone.json"}), nullptr);
    EXPECT_TRUE(log.Contains("has no PedestrianAgent"));
    engine::World::Destroy(&pool->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(bots->GetPooledObject(*config), nullptr);
    EXPECT_TRUE(log.Contains("no pedestrian pool for a mission bot"));
}

}  // namespace
