/*
 * Runs the story mission modules in a small world, stepping frames or seconds, and checks what
 * they leave behind: bots, label texts, raised events and the state of the mission service. The
 * fixtures build on one another: Waves adds the pools and a wave controller to the story service,
 * and Targets reuses that setup for the marker and escort modules. WaveHud and Tables start from
 * the bare story world, and their tests call StartService themselves where they need missions. The
 * usual path is to register a mission, fill in a module's fields, step time and then read the
 * service. Module fields are set by hand before the frame that first uses them, so that order has
 * to be kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/story/BotsPoolingManager.h"
#include "game/characters/CharacterInteractor.h"
#include "game/missions/story/modules/ActivitiesUIManager.h"
#include "game/missions/story/modules/AddHUDForTargetController.h"
#include "game/missions/story/modules/EscortDutyController.h"
#include "game/missions/story/modules/BotsManager.h"
#include "game/missions/story/modules/DefendMissionUIController.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/missions/story/modules/ModuleTexts.h"
#include "game/missions/story/modules/TableEndStuntContext.h"
#include "game/missions/story/modules/TableFailStunt.h"
#include "game/missions/story/modules/TableWinStunt.h"
#include "game/missions/story/modules/TicksController.h"
#include "game/missions/story/modules/WapperSurvivalMission.h"
#include "game/missions/story/modules/WrapperDataForUIMissionDefendController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "tests/game/missions/StoryMissionTestUtil.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::GameObject;
using gridtown::testing::EventTape;
using gridtown::testing::LogCapture;
using gridtown::testing::StoryMission;

// The order matters: Looks(n) loads the first n entries, and the spawn test works out from the
// same index which look a bot should have. A call may ask for six at most, as nothing checks the
// index against the length.
const char* const kLooks[] = {"ManRed", "ManGreen", "ManGrey", "WomanYellow", "WomanPurple", "WomanWhite"};

// The story service with one registered mission, the crowd's pool and the bot pool, and a wave
// controller with its bots manager.
class Waves : public gridtown::testing::StoryWorld {
protected:
    void SetUp() override {
        StoryWorld::SetUp();
        engine::PhysicsWorld::Install(World());
        CreateObject("Registry")->AddComponent<EntityManager>();
        config = engine::LoadAsset<NPCConfig>("data/missions/story/WaveBot.json");
        // A fatal failure here returns from SetUp, and GoogleTest then skips the test body.
        // Without it the pool setup below would read InitState through a null config.
        ASSERT_TRUE(config && config->InitState);
        {
            // The batch lives as long as this block, so it has ended before StartService steps the
            // first frame.
            engine::CreationBatch batch(World());
            auto* pool = CreateObject("Pedestrians")->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
            pool->states = {config->InitState};
            pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            pool->initSize = 2;
            pool->agentSizePerGroup = 0;
            pool->IsDebugMode = true;
            auto* botPool = CreateObject("BotPool")->AddComponent<BotsPoolingManager>();
            botPool->agentTemplate = engine::TemplateRef{"templates/npc/MissionBot.json"};
        }
        StartService({StoryMission("defend"), StoryMission("again")});
        // Gives each test of this fixture a current mission from the start. "again" stays
        // unregistered, for tests that need a second mission after "defend" has ended.
        ASSERT_TRUE(service->RegisterMission("defend"));
        GameObject* root = CreateObject("WaveDefence");
        bots = root->AddComponent<BotsManager>();
        bots->config = config;
        // The waits in the tests are sized by this delay. At half a second a bot, two bots need at
        // most 1 s and get 1.2 s, and six need at most 3 s and get 3.5 s. Raising it means
        // lengthening those waits.
        bots->timeDelaySpawn = 0.5f;
        waves = root->AddComponent<EnemyWavesController>();
        waves->_botsManager = bots;
        waves->timeBetweenOfWaves = 2;
        target = CreateChildAt(nullptr, {0, 0, 0});
        waves->targetDefend = target;
    }

    void Looks(int n) {
        for (int i = 0; i < n; ++i)
            bots->graphicDatas.push_back(
                engine::LoadAsset<NPCGraphicData>(std::string("data/npc/skins/") + kLooks[i] + ".json"));
    }
    // Puts the points on the x axis at 10, 20, 30 and so on. The wide spacing means a bot within
    // 1.5 m of one point cannot be taken for a bot of another. A second call would start again at
    // 10 and repeat positions.
    void Points(int n) {
        for (int i = 0; i < n; ++i) bots->listOfPointsSpawnBot.push_back(CreateChildAt(nullptr, {10.f * (i + 1), 0, 0}));
    }
    // Appends one wave and names it after its place in the list, so the first is "w0". An enemy
    // count of 0 is allowed and used to test the skipping of empty waves.
    void Wave(int enemies) {
        auto w = std::make_shared<EnemyWavesData>();
        w->_waveID = "w" + std::to_string(waves->listOfEnemyWaves.size());
        w->_numberEnemyOfThisWave = enemies;
        waves->listOfEnemyWaves.push_back(w);
    }
    // Counts active bots instead of taking the size of the list, because the entry of a bot that
    // was put away can stay in it. A dead bot still counts while its body is active.
    int Spawned() const {
        int n = 0;
        for (const auto& b : bots->Bots) n += b && b->ActiveSelf() ? 1 : 0;
        return n;
    }
    // Deactivates the bots without killing them. A wave ends when its bots are put away, not when
    // their health runs out, so this ends it without waiting out the time a dead body lingers.
    void KillAndPutAwayAll() {
        for (const auto& b : bots->Bots)
            if (b && b->ActiveSelf()) b->SetActive(false);
    }
    // The bot must carry a Character, as the result of the lookup is used unchecked.
    EntityHealth* Health(GameObject& bot) { return bot.GetComponent<Character>()->CharacterHealth(); }

    std::shared_ptr<NPCConfig> config;
    BotsManager* bots = nullptr;
    EnemyWavesController* waves = nullptr;
    engine::Transform* target = nullptr;
};

// Six bots over four points take every point in turn, the looks stop at the last one, health is
// the multiplier times 100, and the count asked for in the frame of the request is the one used.
TEST_F(Waves, ASpawnUsesEveryPointCapsTheLookAndSetsHealth) {
    Looks(3);
    Points(4);
    bots->botHpMultiply = 0.5f;
    bots->Initialize(2);
    bots->SpawnBot(false);
    // No frame has stepped since SpawnBot, so this call replaces the count of 2 before the bots
    // appear, and six are expected below.
    bots->Initialize(6);
    StepSeconds(3.5f);
    ASSERT_EQ(bots->Bots.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        GameObject* bot = bots->Bots[i].Get();
        ASSERT_NE(bot, nullptr) << i;
        // With four points, bots 0 to 3 take points 0 to 3, and bots 4 and 5 start over at points
        // 0 and 1.
        const glm::vec3 at = bots->listOfPointsSpawnBot[i % 4]->GetPosition();
        // Multiplying by (1, 0, 1) drops the bot's height, so only the distance on the ground
        // counts against the point, which lies at height 0.
        EXPECT_LT(glm::distance(bot->GetTransform().GetPosition() * glm::vec3(1, 0, 1), at), 1.5f) << "bot " << i;
        const std::string look = std::string("data/npc/skins/") + kLooks[std::min<size_t>(i, 2)] + ".json";
        // Three looks are loaded, so bots 0, 1 and 2 get looks 0, 1 and 2, and bots 3 to 5 keep
        // look 2 instead of wrapping round as the points do.
        EXPECT_EQ(bot->GetComponent<NPCRagdollAvatar>()->RagdollID, bots->graphicDatas[std::min<size_t>(i, 2)]->AvatarID);
        // A multiplier of 0.5 gives 0.5 * 100 = 50 health, but a bot whose own maximum is lower is
        // expected to have that maximum instead.
        EXPECT_FLOAT_EQ(Health(*bot)->currentHP(), std::min(50.f, Health(*bot)->GetCurrentMaxHP())) << look;
    }
}

// A bot lying dead still counts until it is put away; only then does the wave end.
TEST_F(Waves, ADeadBotStandsUntilItIsPutAway) {
    Looks(1);
    Points(1);
    bots->Initialize(2);
    bots->SpawnBot(false);
    StepSeconds(1.2f);
    ASSERT_EQ(Spawned(), 2);
    EventTape tape;
    tape.Watch(bots->OnSetInforWave, [](int left, int total) { return std::to_string(left) + "/" + std::to_string(total); });
    Health(*bots->Bots[0])->KillInstantly();
    StepFrames(1);
    EXPECT_FALSE(bots->CheckEndCurrentWave());
    EXPECT_EQ(tape.entries.back(), "2/2");
    // Past the linger time the body is put away and the count falls from 2/2 to 1/2. The wave goes
    // on, because the second bot still stands.
    StepSeconds(BotsManager::kDeadBotLinger + 0.2f);
    EXPECT_FALSE(bots->Bots[0]->ActiveSelf());
    EXPECT_FALSE(bots->CheckEndCurrentWave());
    EXPECT_EQ(tape.entries.back(), "1/2");
    // The last bot is put away alive, which shows that the end of a wave depends on active bots
    // and not on deaths.
    bots->Bots[1]->SetActive(false);
    EXPECT_TRUE(bots->CheckEndCurrentWave());
    EXPECT_EQ(tape.entries.back(), "0/2");
}

// The warning counts down once a second, then the wave spawns; after the last wave the mission
// completes once.
TEST_F(Waves, WarningsThenWavesThenOneEnd) {
    Looks(1);
    Points(2);
    Wave(1);
    Wave(0);
    Wave(2);
    LogCapture log(engine::LogLevel::Info);
    EventTape tape;
    // Writes each event as a sign and the seconds left: plus while the wave is still coming, minus
    // when the warning is over.
    tape.Watch(waves->OnNewWave, [](bool coming, float left) {
        return std::string(coming ? "+" : "-") + ModuleTexts::General(left);
    });
    waves->isStart = true;
    StepSeconds(2.5f);
    // With 2 s between waves the listener hears 1 and 0 seconds left and then the end of the
    // warning. The starting value of 2 is not reported.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"+1", "+0", "-0"}));
    EXPECT_TRUE(log.Contains("Wave attack is coming in 1 sec."));
    EXPECT_TRUE(log.Contains("Wave spawn started."));
    // The index already points past the wave that is standing: it is 1 while the bot of wave 0 is
    // alive.
    EXPECT_EQ(waves->index, 1);
    EXPECT_EQ(Spawned(), 1);
    KillAndPutAwayAll();
    // The time covers one 2 s warning and the two bots of wave 2 at half a second each, 3 s in
    // all. The empty wave 1 is passed over without a warning of its own, since a second 2 s would
    // not fit into 3.5 s.
    StepSeconds(3.5f);
    EXPECT_TRUE(log.Contains("has no enemies; skipped"));
    // Wave 1 was skipped and wave 2 spawned, so the index has moved from 1 to 3, the length of the
    // list. The mission is not yet complete, as the last two bots still stand.
    EXPECT_EQ(waves->index, 3);
    EXPECT_EQ(Spawned(), 2);
    EXPECT_FALSE(service->allCompleted);
    KillAndPutAwayAll();
    StepFrames(2);
    EXPECT_TRUE(service->allCompleted);
    EXPECT_TRUE(waves->canSet);
    // The completed flag is set within two frames, but the current mission is cleared later. Tests
    // in this file that look for a null current mission after an end therefore wait at least a
    // second first.
    StepSeconds(1.5f);
    EXPECT_EQ(service->GetCurrentMission(), nullptr);
    EXPECT_EQ(service->GetPreviousMissionId(), "defend");
}

// With no warning time each wave spawns at once; repeating, the waves start over and never end
// the mission.
TEST_F(Waves, NoWarningSpawnsAtOnceAndRepeatNeverEnds) {
    Looks(1);
    Points(1);
    Wave(1);
    Wave(1);
    waves->timeBetweenOfWaves = 0;
    waves->isRepeat = true;
    waves->isStart = true;
    StepFrames(3);
    EXPECT_EQ(waves->index, 1);
    EXPECT_EQ(Spawned(), 1);
    // With two waves in the list the three rounds spawn wave 1, wave 0 and wave 1 again. The index
    // goes from 1 to 2, back to 1 and on to 2, which is the value checked after the loop.
    for (int round = 0; round < 3; ++round) {
        KillAndPutAwayAll();
        StepFrames(4);
        EXPECT_EQ(Spawned(), 1) << round;
    }
    EXPECT_EQ(waves->index, 2);
    // This wait is as long as the one after a real end, so a mission that was ended late would
    // show up here.
    StepSeconds(1.5f);
    EXPECT_FALSE(service->allCompleted);
    EXPECT_NE(service->GetCurrentMission(), nullptr);
}

// A wave spawner that has nowhere to put its bots fails the mission at the start instead of
// leaving one that cannot end; its bots are put away when the scene closes.
TEST_F(Waves, NoSpawnPointFailsTheMissionAndTheSceneCloseClearsBots) {
    Looks(1);
    Wave(2);
    LogCapture log;
    waves->isStart = true;
    StepFrames(2);
    EXPECT_TRUE(log.Contains("no spawn point"));
    StepSeconds(1.5f);
    EXPECT_EQ(service->GetCurrentMission(), nullptr);
    // Tells failure from success: the current mission is gone in both cases, but the completed
    // flag is set only when the mission was finished.
    EXPECT_FALSE(service->allCompleted);

    ASSERT_TRUE(service->RegisterMission("defend"));
    // Now there is a point, and the bots manager is driven directly, without the wave controller,
    // to get two standing bots for the close.
    Points(1);
    bots->Initialize(2);
    bots->SpawnBot(false);
    StepSeconds(1.2f);
    ASSERT_EQ(Spawned(), 2);
    // The event is raised by hand and no frame steps before the count, so the bots have to be put
    // away inside the event's listener.
    service->OnCancelMissionScene.Raise(MissionEndType::FAILED);
    EXPECT_EQ(Spawned(), 0);
}

// The target module and the escort goal over the same pools.
class Targets : public Waves {
protected:
    // The parameter bots is a number and hides the fixture's BotsManager of the same name. The
    // spawn points lie 8 m apart along x at z 5. All fields are filled before the caller steps a
    // frame, and the module's first frame relies on them, so no step may come in between.
    AddHUDForTargetController* Module(int bots, int points, std::vector<glm::vec3> patrol = {}) {
        auto* m = CreateObject("Target")->AddComponent<AddHUDForTargetController>();
        m->maxNumberBot = bots;
        m->config = config;
        m->HUD = CreateObject("Marker");
        for (int i = 0; i < points; ++i) m->listOfPointsSpawnBot.push_back(CreateChildAt(nullptr, {8.f * (i + 1), 0, 5}));
        for (const glm::vec3& p : patrol) m->listOfPointsPatrol.push_back(CreateChildAt(nullptr, p));
        return m;
    }
    // Places the player, links its interactor by hand and makes it known to the service.
    // CanInteract starts as true so that a test can see the escort lock it and give it back. The
    // service must exist already, which SetUp sees to.
    void AddPlayer(glm::vec3 at) {
        GameObject* go = CreateObject("Player");
        go->GetTransform().SetPosition(at);
        player = go->AddComponent<Character>();
        interactor = go->AddComponent<CharacterInteractor>();
        interactor->CanInteract = true;
        player->_characterInteractor = engine::Ref<Interactor>(interactor);
        service->SetCharacter(player);
    }
    Character* player = nullptr;
    CharacterInteractor* interactor = nullptr;
};

// Five bots over three points take 0, 1, 2, 0, 1; the marker floats 2 m over the first, whose
// death ends the mission once (or raises the end request when the scene asks for it).
TEST_F(Targets, BotsTakeEveryPointAndTheTargetsDeathEndsOnce) {
    for (bool viaRequest : {false, true}) {
        const std::string id = viaRequest ? "again" : "defend";
        // In the first round SetUp has already registered "defend"; the second round starts once
        // that mission has ended and registers "again" itself.
        if (viaRequest) {
            ASSERT_TRUE(service->RegisterMission(id));
        }
        AddHUDForTargetController* m = Module(5, 3);
        m->UnloadAfterKillTarget = viaRequest;
        EventTape tape;
        tape.Watch(manager->OnEndMission, [](bool v) { return std::string(v ? "request" : "fail"); });
        StepFrames(3);
        ASSERT_EQ(m->Bots.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            ASSERT_TRUE(m->Bots[i]) << i;
            // Only x is compared, which is enough since the points differ in x alone: 8, 16 and
            // 24.
            const glm::vec3 p = m->Bots[i]->GetTransform().GetPosition();
            EXPECT_NEAR(p.x, m->listOfPointsSpawnBot[i % 3]->GetPosition().x, 0.5f) << "bot " << i;
        }
        StepFrames(2);
        EXPECT_NEAR(m->HUD->GetTransform().GetPosition().y - m->Bots[0]->GetTransform().GetPosition().y, 2.f, 0.01f);
        // Bot 0 is the target. Its death alone ends the mission, while the other four bots are
        // still alive.
        Health(*m->Bots[0])->KillInstantly();
        StepFrames(3);
        EXPECT_TRUE(m->flagEnd);
        EXPECT_TRUE(service->allCompleted);
        // The empty tape in the first round shows that the mission ended without a request through
        // the manager. In the second round exactly one request is heard, although frames went on
        // after the death.
        EXPECT_EQ(tape.entries, viaRequest ? std::vector<std::string>{"request"} : std::vector<std::string>{});
        StepSeconds(1.5f);
        EXPECT_EQ(service->GetCurrentMission(), nullptr);
        EXPECT_EQ(service->GetPreviousMissionId(), id);
        // Copies the references first, because the module's own list goes away with the module.
        // After that a bot may be gone or inactive, and both count as handed back.
        std::vector<engine::Ref<GameObject>> placed = m->Bots;
        engine::World::Destroy(&m->GetGameObject());
        StepFrames(1);
        for (const auto& b : placed) EXPECT_TRUE(!b || !b->ActiveSelf()) << "pooled bots go back to the crowd";
    }
}

// Without spawn points the module fails the mission at its start.
TEST_F(Targets, NoSpawnPointFailsTheMission) {
    LogCapture log;
    Module(1, 0);
    StepFrames(3);
    EXPECT_TRUE(log.Contains("has no spawn point"));
    StepSeconds(1.2f);
    EXPECT_EQ(service->GetCurrentMission(), nullptr);
    EXPECT_FALSE(service->allCompleted);
}

// The escorted bot waits at the route's end; only with the player within 3 m does the escort
// end. Interaction is locked meanwhile and given back however the escort ends.
TEST_F(Targets, EscortEndsWithThePlayerNearAndAlwaysUnlocks) {
    // The player starts about 33 m from the route's end at (8, 0, 5), far outside the 3 m that end
    // the escort.
    AddPlayer({30, 0, 30});
    // The one patrol point is the same place as the spawn point, so the bot arrives almost at once
    // and half a second is enough to find it waiting.
    AddHUDForTargetController* m = Module(1, 1, {{8, 0, 5}});
    auto* escort = m->GetGameObject().AddComponent<EscortDutyController>();
    escort->_botController = m;
    StepFrames(5);
    ASSERT_TRUE(m->currentBot());
    EXPECT_FALSE(interactor->CanInteract);
    StepSeconds(0.5f);
    EXPECT_TRUE(m->IsHoldingBot()) << "arrived, it waits";
    // While the bot is held its brain is switched off. The escort stays open and the mission
    // current, since arriving without the player does not finish it.
    EXPECT_FALSE(m->currentBot()->GetComponent<NPCBrainStateMachine>()->IsEnabled());
    EXPECT_FALSE(escort->flag);
    EXPECT_NE(service->GetCurrentMission(), nullptr);
    // Moves the player to 2 m from where the bot really stands, inside the 3 m limit, instead of
    // relying on the route's end.
    player->GetTransform().SetPosition(m->currentBot()->GetTransform().GetPosition() + glm::vec3(2, 0, 0));
    StepFrames(2);
    EXPECT_TRUE(escort->flag);
    EXPECT_TRUE(interactor->CanInteract);
    EXPECT_TRUE(service->allCompleted);

    // A second escort abandoned half-way: its scene goes and the locks go with it.
    StepSeconds(1.5f);
    ASSERT_TRUE(service->RegisterMission("again"));
    // The player is still beside the route's end from the first escort, so without this move the
    // second would finish as soon as its bot arrived.
    player->GetTransform().SetPosition({30, 0, 30});
    AddHUDForTargetController* again = Module(1, 1, {{8, 0, 5}});
    auto* second = again->GetGameObject().AddComponent<EscortDutyController>();
    second->_botController = again;
    StepSeconds(0.5f);
    ASSERT_TRUE(again->IsHoldingBot());
    EXPECT_FALSE(interactor->CanInteract);
    // The pointer is fetched while the module still exists, because currentBot cannot be asked
    // after the Destroy.
    GameObject* bot = again->currentBot();
    engine::World::Destroy(&again->GetGameObject());
    StepFrames(1);
    EXPECT_TRUE(interactor->CanInteract);
    EXPECT_TRUE(!bot || !bot->ActiveSelf());
}

// Fractions of a second are cut off, not rounded: 3725.4 is 1 h, 2 min and 5 s, and 125.9 gives
// 02:05. Clock drops whole days, so 86400 + 3601 reads 01:00:01, while MinutesSeconds lets the
// minutes run on, so 3600 reads 60:00. A negative time in Clock and a NaN in MinutesSeconds both
// read as zero. General prints a whole number without decimals.
TEST(ModuleTexts, ClockMinutesAndGeneralForms) {
    EXPECT_EQ(ModuleTexts::Clock(3725.4f), "01:02:05");
    EXPECT_EQ(ModuleTexts::Clock(86400 + 3600 + 1), "01:00:01");
    EXPECT_EQ(ModuleTexts::Clock(-3), "00:00:00");
    EXPECT_EQ(ModuleTexts::MinutesSeconds(125.9f), "02:05");
    EXPECT_EQ(ModuleTexts::MinutesSeconds(3600), "60:00");
    EXPECT_EQ(ModuleTexts::MinutesSeconds(std::numeric_limits<float>::quiet_NaN()), "00:00");
    EXPECT_EQ(ModuleTexts::General(4), "4");
    EXPECT_EQ(ModuleTexts::General(2.5f), "2.5");
}

// The wave HUD: the description fades in over fadeTime and out again; the clock, the enemy count
// and the notice mirror the controller; with no current mission the texts stay empty.
class WaveHud : public gridtown::testing::StoryWorld {
protected:
    engine::Text* Label(const std::string& name) {
        return CreateObject(name)->AddComponent<engine::Text>();
    }
};

TEST_F(WaveHud, FadesAndMirrorsTheWaves) {
    StartService({StoryMission("defend")});
    GameObject* root = CreateObject("Waves");
    auto* bots = root->AddComponent<BotsManager>();
    auto* waves = root->AddComponent<EnemyWavesController>();
    waves->_botsManager = bots;
    bool stale = false;
    // Attached before the HUD's first frame, so that the test can later prove that a HUD which
    // starts up clears the earlier listeners.
    waves->OnTick.Add([&](float) { stale = true; });
    auto* hud = CreateObject("Hud")->AddComponent<ActivitiesUIManager>();
    hud->_enemyWavesController = waves;
    hud->missionName = Label("Name");
    hud->missionDescription = Label("Description");
    hud->noticeText = Label("Notice");
    hud->Clock = Label("Clock");
    hud->NumberEnemyOfWave = Label("Enemies");
    hud->elements = {hud->missionName.Get(), hud->missionDescription.Get()};
    hud->fadeTime = 1;
    StepFrames(1);
    // No mission is registered yet, so the first HUD starts with nothing to show.
    EXPECT_EQ(hud->missionName->GetText(), "");
    EXPECT_LT(hud->missionName->GetAlpha(), 0.1f);

    // Registered before the second HUD is created, so that its first frame already finds a current
    // mission to take the name and description from.
    ASSERT_TRUE(service->RegisterMission("defend"));
    auto* second = CreateObject("Hud2")->AddComponent<ActivitiesUIManager>();
    second->_enemyWavesController = waves;
    second->missionName = Label("Name2");
    second->missionDescription = Label("Description2");
    // The list holds just the name, so the alpha checks follow one label. The description is
    // filled in all the same.
    second->elements = {second->missionName.Get()};
    second->fadeTime = 1;
    StepFrames(1);
    EXPECT_EQ(second->missionName->GetText(), "Name defend");
    EXPECT_EQ(second->missionDescription->GetText(), "About defend");
    StepSeconds(0.5f);
    // With a fade time of 1 s the alpha rises for one second and falls for the next. It is near
    // 0.5 after 0.5 s, about 0.9 after 1.1 s, near 0.4 after 1.6 s and zero by 2.3 s.
    EXPECT_NEAR(second->missionName->GetAlpha(), 0.5f, 0.1f);
    StepSeconds(0.6f);
    EXPECT_GT(second->missionName->GetAlpha(), 0.8f);
    StepSeconds(0.5f);
    EXPECT_NEAR(second->missionName->GetAlpha(), 0.4f, 0.15f);
    StepSeconds(0.7f);
    EXPECT_LT(second->missionName->GetAlpha(), 0.01f);

    // Cleared first, so that a true value afterwards can come only from the raise on the next
    // line.
    stale = false;
    waves->OnTick.Raise(3725.4f);
    EXPECT_FALSE(stale) << "listeners attached before the HUD are dropped";
    waves->OnNewWave.Raise(true, 2.5f);
    bots->OnSetInforWave.Raise(3, 8);
    // The second HUD reset the events, so the first shows nothing of these.
    EXPECT_EQ(hud->Clock->GetText(), "");
    // Clears whatever is attached and adds the first HUD's handlers by hand, as that HUD has the
    // clock, notice and enemy labels the checks below read.
    waves->ClearEvent();
    bots->ClearEvent();
    waves->OnTick.Add(hud, &ActivitiesUIManager::OnTick);
    waves->OnNewWave.Add(hud, &ActivitiesUIManager::OnNewWave);
    bots->OnSetInforWave.Add(hud, &ActivitiesUIManager::OnSetInforWave);
    waves->OnTick.Raise(3725.4f);
    waves->OnNewWave.Raise(true, 2.5f);
    bots->OnSetInforWave.Raise(3, 8);
    EXPECT_EQ(hud->Clock->GetText(), "01:02:05");
    EXPECT_EQ(hud->noticeText->GetText(), "Wave attack is coming in 2.5 sec.");
    EXPECT_EQ(hud->NumberEnemyOfWave->GetText(), "3/8");
    waves->OnNewWave.Raise(false, 0);
    EXPECT_EQ(hud->noticeText->GetText(), "");
}

TEST_F(WaveHud, SurvivalHudShowsKillsTimeAndNotice) {
    GameObject* body = CreateObject("Content");
    auto* ui = CreateObject("Survival")->AddComponent<DefendMissionUIController>();
    ui->content = body;
    ui->Wave = Label("Kills");
    ui->Timer = Label("Timer");
    ui->Notice = Label("Notice");
    // The content is hidden here and not shown again, and the setters still fill the labels. No
    // frame steps in this test, so each setter has to write its text at once.
    ui->SetStatusContent(false);
    EXPECT_FALSE(body->ActiveSelf());
    ui->SetKillCounter(7);
    ui->SetTime(3725.4f);
    ui->SetNotice(true, 4);
    // The label called Wave shows the number of kills.
    EXPECT_EQ(ui->Wave->GetText(), "7");
    EXPECT_EQ(ui->Timer->GetText(), "01:02:05");
    EXPECT_EQ(ui->Notice->GetText(), "Wave attack is coming in 4 sec.");
    // With the flag false the notice is emptied, whatever number of seconds comes with it.
    ui->SetNotice(false, 4);
    EXPECT_EQ(ui->Notice->GetText(), "");
}

// The holdout's holder starts its countdown with the waves and shows it on the survival HUD.
TEST_F(WaveHud, HoldoutCountdownStartsWithTheWaves) {
    StartService({StoryMission("hold")});
    ASSERT_TRUE(service->RegisterMission("hold"));
    GameObject* root = CreateObject("Holdout");
    auto* waves = root->AddComponent<EnemyWavesController>();
    waves->_botsManager = root->AddComponent<BotsManager>();
    waves->isRepeat = true;
    auto* ticks = root->AddComponent<TicksController>();
    ticks->maxTime = 120;
    auto* ui = CreateObject("Survival")->AddComponent<DefendMissionUIController>();
    ui->content = CreateObject("Content");
    // Starts hidden, so finding it active later shows that it was opened when the waves began.
    ui->content->SetActive(false);
    ui->Timer = Label("Timer");
    ui->Notice = Label("Notice");
    auto* holder = root->AddComponent<WapperSurvivalMission>();
    holder->_uIController = ui;
    holder->_enemyWavesController = waves;
    holder->_ticksController = ticks;
    // Longer than one tick of a second, so a countdown that ran too early would already show in
    // currentTime.
    StepSeconds(1.5f);
    EXPECT_EQ(ticks->currentTime, 0) << "not before the waves start";
    waves->isStart = true;
    // Two whole ticks take 120 down to 118, which the timer shows as 00:01:58. The extra 0.1 s
    // keeps the check away from the edge of a tick.
    StepSeconds(2.1f);
    EXPECT_EQ(ticks->currentTime, 118);
    EXPECT_TRUE(ui->content->ActiveSelf());
    EXPECT_EQ(ui->Timer->GetText(), "00:01:58");
    // Raised on the wave controller and read from the HUD's label, so this checks the link that
    // the holder makes between the two.
    waves->OnNewWave.Raise(true, 3);
    EXPECT_EQ(ui->Notice->GetText(), "Wave attack is coming in 3 sec.");
}

// The result tables and the wrapper that opens them.
class Tables : public gridtown::testing::StoryWorld {
protected:
    // Builds both tables, their context and the wrapper, and leaves the tables hidden. The wrapper
    // gets no wave controller here, so a test that needs the wave clock sets it afterwards. Tests
    // with missions call StartService before this, since the frame stepped below is the first one
    // the wrapper sees.
    void Build() {
        GameObject* root = CreateObject("Tables");
        context = root->AddComponent<TableEndStuntContext>();
        GameObject* winObject = CreateObject("Win");
        win = winObject->AddComponent<TableWinStunt>();
        for (int i = 0; i < 3; ++i) win->ImgStars.push_back(CreateObject("Star")->AddComponent<engine::Image>());
        win->txtRcdTime = CreateObject("Time")->AddComponent<engine::Text>();
        win->txtScore = CreateObject("Score")->AddComponent<engine::Text>();
        win->txtCoin = CreateObject("Coin")->AddComponent<engine::Text>();
        win->BtnRestart = CreateObject("Restart")->AddComponent<engine::Button>();
        win->BtnNext = CreateObject("Next")->AddComponent<engine::Button>();
        GameObject* failObject = CreateObject("Fail");
        fail = failObject->AddComponent<TableFailStunt>();
        fail->BtnQuit = CreateObject("Quit")->AddComponent<engine::Button>();
        fail->BtnRestart = CreateObject("FailRestart")->AddComponent<engine::Button>();
        context->tableWin = win;
        context->tableFail = fail;
        wrapper = root->AddComponent<WrapperDataForUIMissionDefendController>();
        wrapper->_tableEndStuntContext = context;
        wrapper->canvas = root->AddComponent<engine::Canvas>();
        // Both tables are active for this frame and are hidden after it. Hiding them first would
        // change the state in which their components get their first frame.
        StepFrames(1);
        winObject->SetActive(false);
        failObject->SetActive(false);
    }
    // Returns the fill of each star in list order, so a whole row can be compared at once.
    std::vector<float> Fills() const {
        std::vector<float> out;
        for (const auto& s : win->ImgStars) out.push_back(s->fillAmount);
        return out;
    }
    TableEndStuntContext* context = nullptr;
    TableWinStunt* win = nullptr;
    TableFailStunt* fail = nullptr;
    WrapperDataForUIMissionDefendController* wrapper = nullptr;
};

TEST_F(Tables, WinTableShowsStarsTimeScoreAndCoins) {
    Build();
    struct Case {
        float stars;
        std::vector<float> fills;
    };
    for (const Case& c : std::vector<Case>{{0, {0, 0, 0}},
                                           {2, {1, 1, 0}},
                                           {2.3f, {1, 1, 0.5f}},
                                           {3, {1, 1, 1}},
                                           {3.5f, {1, 1, 1}},
                                           {-2, {0, 0, 0}},
                                           {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}}}) {
        // The same table is reused for each case. The third star is half full for 2.3, and 3.5
        // fills no more than three. The cases after it, -2 and NaN, therefore also check that full
        // stars are emptied again.
        context->SetTableWin(true, c.stars, 1200, 125.9f);
        EXPECT_EQ(Fills(), c.fills) << c.stars;
    }
    EXPECT_TRUE(win->GetGameObject().ActiveSelf());
    EXPECT_EQ(win->txtRcdTime->GetText(), "Recorder time: 02:05");
    EXPECT_EQ(win->txtScore->GetText(), "Score: 0");
    EXPECT_EQ(win->txtCoin->GetText(), "1200");
    // The first argument decides whether the recorded time is visible, not whether its text is
    // written. A negative coin count of -5 is shown as 0.
    context->SetTableWin(false, 1, -5, 3600);
    EXPECT_FALSE(win->txtRcdTime->GetGameObject().ActiveSelf());
    EXPECT_EQ(win->txtRcdTime->GetText(), "Recorder time: 60:00") << "hidden, still filled";
    EXPECT_EQ(win->txtCoin->GetText(), "0");
}

// The mission's end opens its table with the wave clock as the time and holds the scene open;
// every button closes table and scene: Next past the last mission of the type wraps to the first,
// Restart of a finished mission (no record left) only closes, Restart of a failed one registers
// it again, Quit closes, and a wrapper destroyed while its table shows lets the close go.
TEST_F(Tables, EveryButtonClosesTheTableAndTheScene) {
    // The list order and the types decide what Next picks. "defend" is the last Player mission, so
    // Next goes back to "first" and passes over "other", which is a Vehicle mission.
    StartService({StoryMission("first"), StoryMission("defend"), StoryMission("other", {{"go"}}, 0, TypeMission::Vehicle)});
    Build();
    auto* waves = CreateObject("Waves")->AddComponent<EnemyWavesController>();
    wrapper->_enemyWavesController = waves;
    int closes = 0;
    service->OnCancelMissionScene.Add([&](MissionEndType) { ++closes; });
    // Registers and ends a mission, then waits long enough for its table to open. A failed
    // assertion in here leaves the lambda only, and the test body carries on.
    auto end = [&](const std::string& id, MissionEndType type) {
        ASSERT_TRUE(service->RegisterMission(id));
        service->EndMission(true, 0, type);
        StepSeconds(1.2f);
    };

    StepFrames(1);
    waves->timer = 125.9f;
    end("defend", MissionEndType::COMPLETED);
    EXPECT_TRUE(win->GetGameObject().ActiveSelf());
    EXPECT_EQ(win->txtRcdTime->GetText(), "Recorder time: 02:05");
    EXPECT_EQ(win->txtCoin->GetText(), "1200");
    EXPECT_EQ(Fills(), (std::vector<float>{1, 1, 1}));
    // The canvas is raised to 101 while a table shows and goes back to 0 once the table closes.
    EXPECT_EQ(wrapper->canvas->sortingOrder, 101);
    EXPECT_EQ(closes, 0) << "the table holds the scene";
    win->BtnNext->onClick.Invoke();
    EXPECT_FALSE(win->GetGameObject().ActiveSelf());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(service->currentMissionId, "first") << "wraps past the last of the type";
    EXPECT_EQ(wrapper->canvas->sortingOrder, 0);

    // Next has just registered "first", so it can be ended without registering it again.
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    StepSeconds(1.2f);
    win->BtnRestart->onClick.Invoke();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(service->GetCurrentMission(), nullptr) << "a finished mission has no record to restart";

    end("other", MissionEndType::FAILED);
    EXPECT_TRUE(fail->GetGameObject().ActiveSelf());
    fail->BtnRestart->onClick.Invoke();
    EXPECT_EQ(closes, 3);
    EXPECT_FALSE(fail->GetGameObject().ActiveSelf());
    EXPECT_EQ(service->currentMissionId, "other");
    // Restart has made "other" current again, which is why it can be failed a second time here
    // without a call to the helper.
    service->EndMission(true, 0, MissionEndType::FAILED);
    StepSeconds(1.2f);
    fail->BtnQuit->onClick.Invoke();
    EXPECT_EQ(closes, 4);
    EXPECT_EQ(service->GetCurrentMission(), nullptr);

    end("other", MissionEndType::FAILED);
    // The fail table is open and the close is still held back, so the count stays at 4. Destroying
    // the wrapper releases it, and the count reaches 5 without a button being pressed.
    EXPECT_TRUE(wrapper->HoldsSceneClose());
    EXPECT_EQ(closes, 4);
    engine::World::Destroy(&wrapper->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(closes, 5);
}

// The sole mission is already completed, so there is nothing to go on to: NextLevel returns false
// and closes the table instead of starting "only" again. It is called directly, not through the
// button, so that its result can be checked.
TEST_F(Tables, NextWithoutAnyMissionToGoOnToCloses) {
    StartService({StoryMission("only")});
    Build();
    ASSERT_TRUE(service->RegisterMission("only"));
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    StepSeconds(1.2f);
    LogCapture log(engine::LogLevel::Info);
    EXPECT_FALSE(context->NextLevel());
    EXPECT_TRUE(log.Contains("no mission to go on to"));
    EXPECT_FALSE(context->IsShowing());
}

// maxTime 3 reports 2, 1, 0 and 0 again before the end request; maxTime 0 both at once.
TEST_F(Tables, CountdownTicksThenAsksForTheEnd) {
    StartService({StoryMission("t3"), StoryMission("t0")});
    for (int maxTime : {3, 0}) {
        // The ids are made from the number, so 3 picks "t3" and 0 picks "t0", and both must be
        // among the missions given to the service.
        ASSERT_TRUE(service->RegisterMission("t" + std::to_string(maxTime)));
        auto* ticks = CreateObject("Ticks")->AddComponent<TicksController>();
        ticks->maxTime = maxTime;
        EventTape tape;
        tape.Watch(ticks->onTick, [](float t) { return ModuleTexts::General(t); });
        // Ticks and the end request go on the same tape, so the comparison also checks that the
        // request comes after the last tick.
        tape.Watch(manager->OnEndMission, [](bool v) { return std::string(v ? "end" : "fail"); });
        StepFrames(1);
        ticks->isStart = true;
        StepSeconds(maxTime + 0.2f);
        const std::vector<std::string> expected =
            maxTime ? std::vector<std::string>{"2", "1", "0", "0", "end"} : std::vector<std::string>{"0", "end"};
        EXPECT_EQ(tape.entries, expected);
        // Switches the countdown off and on again after its end. The wait that follows is longer
        // than a tick, so a second run would add entries to the tape.
        ticks->isStart = false;
        ticks->isStart = true;
        StepSeconds(1.2f);
        EXPECT_EQ(tape.entries.size(), maxTime ? 5u : 2u) << "runs once";
        EXPECT_TRUE(service->allCompleted);
        engine::World::Destroy(&ticks->GetGameObject());
        // Leaves the ended mission time to clear before the next round registers its own.
        StepSeconds(1.2f);
    }
}

}  // namespace
