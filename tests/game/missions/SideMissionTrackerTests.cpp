/*
 * Runs the kill and survival trackers against a live service, a bot pool and the police switch.
 * StartAll builds the world, then a Take helper registers a one-task mission, configures a new
 * tracker and hands it the task; from then on a test steps time and watches the tracker, the
 * mission status and the police. Tables of cases rebuild the world for each row, so no row sees
 * the state another left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/missions/side/ActiveMissionController.h"
#include "game/missions/side/KillTargetTask.h"
#include "game/missions/side/KillTargetTracker.h"
#include "game/missions/side/SurvivalTask.h"
#include "game/missions/side/SurvivalTracker.h"
#include "game/missions/story/BotsPoolingManager.h"
#include "game/missions/story/EndCallForMissionController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/police/PoliceManager.h"
#include "tests/game/missions/SideMissionTestUtil.h"

namespace gridtown::testing {
namespace {

using Status = MissionCore::IMissionForm::Status;

// The side world with the crowd's pool, the mission bot pool and the police switch.
class SideTrackers : public SideWorld {
protected:
    PoliceManager* police = nullptr;
    BotsPoolingManager* bots = nullptr;

    void StartAll(bool policeOn = true) {
        // Comes before the batch because it resets nothing here but opens and closes a batch of
        // its own, and the trackers rely on its player and service.
        StartWorld();
        engine::CreationBatch batch(World());
        police = CreateObject("Police")->AddComponent<PoliceManager>();
        // This is the state a tracker is expected to put back when its task ends.
        police->IsActive = policeOn;
        auto walker = engine::LoadAsset<NPCConfig>("data/npc/PedestrianWalker.json");
        auto* pool = CreateObject("Pedestrians")->AddComponent<PedestrianPoolingManager>();
        pool->pedestrianDataPool = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
        pool->states = {walker->InitState};
        pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
        pool->initSize = 6;
        pool->agentSizePerGroup = 0;
        pool->IsDebugMode = true;
        bots = CreateObject("Bots")->AddComponent<BotsPoolingManager>();
        bots->maxNumberBot = 6;
        bots->agentTemplate = engine::TemplateRef{"templates/npc/MissionBot.json"};
    }
    // Registers a one-task mission and hands its task to a new tracker of type T.
    template <class T, class TaskT>
    T* Take(const std::string& id, std::shared_ptr<TaskT> task, std::function<void(T&)> setUp) {
        MissionCore::MissionBuilder builder;
        builder.CreateMissionInformation(id, id);
        builder.AddTask("task0", task);
        service->AddMission(builder.Build(id));
        // EXPECT is used because an ASSERT cannot be placed in a function that returns a value.
        EXPECT_TRUE(service->RegisterMission(id));
        auto* tracker = CreateObject("Tracker")->AddComponent<T>();
        // Runs before Init, so that Init finds the profiles, limits and config already set; a
        // tracker without its profiles or spawn points fails its task.
        setUp(*tracker);
        // The task is taken from the current mission, which exists because RegisterMission has
        // just made this one current.
        tracker->Init(service->currentMission()->tasks[0]);
        return tracker;
    }
    Status StatusOf(const std::string& id) {
        MissionCore::MissionPtr m;
        // An id the service does not hold reads as Not_Active, the same as a mission waiting to be
        // taken.
        return service->TryGetMissionById(id, m) ? m->statusMission : Status::Not_Active;
    }
    static std::shared_ptr<NPCConfig> Config(const char* address) { return engine::LoadAsset<NPCConfig>(address); }
};

// ---- kill target --------------------------------------------------------------------------

class KillTracker : public SideTrackers {
protected:
    KillTargetTracker* TakeKill(bool taskPolice, std::vector<glm::vec3> patrol = {{4, 0, 10}, {8, 0, 10}},
                                std::vector<KillTargetTracker::BotProfiles> profiles = {{"Pedestrian_ManRed", {}}}) {
        auto task = std::make_shared<MissionCore::KillTargetTask>();
        task->spawnPosition = {0, 0, 10};
        task->patrolPoints = std::move(patrol);
        task->isActivePoliceSystem = taskPolice;
        // The lambda may capture by reference because Take calls it before returning, while
        // profiles is still alive.
        return Take<KillTargetTracker>("kill", task, [&](KillTargetTracker& t) {
            t._botProfiles = profiles;
            t.config = Config("data/npc/MissionEnemyAttacker.json");
        });
    }
    // Steps until the tracker has its bot.
    bool WaitForBot(KillTargetTracker* tracker) {
        // The bot arrives some frames after Init, so this polls one frame at a time, for 120 at
        // the most, and stops as soon as the tracker holds the target's health. Callers assert the
        // result before they touch the bot.
        for (int i = 0; i < 120 && !tracker->healthTarget; ++i) StepFrames(1);
        return tracker->healthTarget;
    }
};

// Every profile can be drawn; with one profile it is always that one.
TEST_F(KillTracker, TheLookIsDrawnOverEveryProfile) {
    KillTargetTracker tracker;
    tracker._botProfiles.resize(3);
    // A fixed seed makes the 60 draws the same on every run. The full set {0, 1, 2} proves that
    // the last index can be drawn and that none falls outside the list.
    engine::Random::Seed(7);
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) drawn.insert(tracker.DrawProfile());
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    tracker._botProfiles.resize(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tracker.DrawProfile(), 0);
}

// The bot comes in its drawn look at the spawn point under its marker 2 m up; with a patrol it
// is handed the player as its target, without one it keeps the pool's status.
TEST_F(KillTracker, TheTargetIsPlacedMarkedAndGivenThePatrol) {
    StartAll();
    KillTargetTracker* tracker = TakeKill(false);
    // The tracker's own HUD reference is cleared; the marker is made by hand further down and
    // given to AddHUD directly.
    tracker->HUD = {};
    ASSERT_TRUE(WaitForBot(tracker));
    PedestrianAgent* bot = tracker->bot.Get();
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(bot->GetGameObject().ActiveSelf());
    EXPECT_EQ(tracker->customSkinAvatar, "Pedestrian_ManRed");
    // The target is the player's transform itself, and the two patrol positions are TakeKill's
    // default route.
    EXPECT_EQ(bot->BrainState()->StateStatus.AttackTarget.Get(), &player->GetTransform());
    EXPECT_EQ(bot->BrainState()->StateStatus.PatrolPositions.Length(), 2u);
    engine::GameObject* marker = CreateObject("Marker");
    tracker->hud = &marker->GetTransform();
    tracker->AddHUD(&bot->GetTransform());
    EXPECT_NEAR(marker->GetTransform().GetPosition().y - bot->GetTransform().GetPosition().y, 2.0f, 1e-4f);

}

// The counterpart of the test above: with no patrol points the tracker does not hand over the
// player, so the attack target stays null.
TEST_F(KillTracker, AnEmptyPatrolKeepsThePoolsStatus) {
    StartAll();
    KillTargetTracker* tracker = TakeKill(false, {});
    ASSERT_TRUE(WaitForBot(tracker));
    EXPECT_EQ(tracker->bot->BrainState()->StateStatus.AttackTarget.Get(), nullptr);
}

// However the task ends (the target dies, the player dies, the tracker goes), the police are
// back as they were before it.
TEST_F(KillTracker, ThePoliceAreRestoredOnEveryEnd) {
    // In every row the task's police setting is the opposite of the one before it, so a tracker
    // that left the switch alone would be caught. The first three rows go on, off, on; the last
    // goes off, on, off. Destroying the tracker restores the police but leaves the mission Active,
    // since nothing has told the service of an end.
    const struct {
        const char* name;
        bool before, task;
        std::function<void(KillTargetTracker&)> end;
        Status status;
    } cases[] = {
        {"target killed", true, false, [](KillTargetTracker& t) { t.healthTarget->KillInstantly(); },
         Status::Finish},
        {"player killed", true, false, [this](KillTargetTracker&) { health->KillInstantly(); },
         Status::Not_Active},
        {"tracker destroyed", true, false,
         [](KillTargetTracker& t) { engine::World::Destroy(&t.GetGameObject()); }, Status::Active},
        {"police were off", false, true, [](KillTargetTracker& t) { t.healthTarget->KillInstantly(); },
         Status::Finish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already been set up when the test begins, so each row closes the current
        // world before opening a new one. The last row's world is closed by the fixture itself.
        TearDown();
        SetUp();
        StartAll(c.before);
        KillTargetTracker* tracker = TakeKill(c.task);
        // The switch follows the task as soon as TakeKill returns, before any bot has arrived.
        EXPECT_EQ(police->IsActive, c.task);
        ASSERT_TRUE(WaitForBot(tracker));
        c.end(*tracker);
        // The ends take effect over the following frames, so time must pass before the police and
        // the status are read.
        StepSeconds(0.2f);
        EXPECT_EQ(police->IsActive, c.before);
        EXPECT_EQ(StatusOf("kill"), c.status);
    }
}

TEST_F(KillTracker, NoProfilesFailsTheTaskAtOnce) {
    StartAll(true);
    TakeKill(false, {{4, 0, 10}}, {});
    // The police are switched before the missing profiles end the task, so even this short run has
    // to give them back, which is checked two frames later.
    EXPECT_FALSE(police->IsActive);
    StepFrames(2);
    EXPECT_FALSE(service->HasAnyMissionActivated());
    EXPECT_EQ(StatusOf("kill"), Status::Not_Active);
    EXPECT_TRUE(police->IsActive);
    EXPECT_TRUE(Logged("it has no bot profiles"));
}

// ---- survival -----------------------------------------------------------------------------

class Survival : public SideTrackers {
protected:
    // The clock does not run after this call: a test sets isStart itself or lets a start zone do
    // it.
    SurvivalTracker* TakeSurvival(float seconds, std::vector<glm::vec3> spawns = {{20, 0, 0}, {0, 0, 20}, {-20, 0, 0}},
                                  int max = 2) {
        auto task = std::make_shared<MissionCore::SurvivalTask>();
        task->spawnPoint = {0, 0, 5};
        task->botsSpawnPoint = std::move(spawns);
        task->countdownTime = seconds;
        return Take<SurvivalTracker>("hold", task, [&](SurvivalTracker& t) {
            t.maxNumberBot = max;
            t.config = Config("data/npc/MissionEnemyRusher.json");
        });
    }
};

// The clock ticks the seconds left, one a second from a second after the start, and the task is
// done at the check after the last tick; no HUD needs to listen.
TEST_F(Survival, TheClockTicksDownAndTheTaskEndsAfterTheLastTick) {
    // The number of ticks is the time rounded up: 2.5 s gives three, 2.5, 1.5 and 0.5. The second
    // row adds no listener, so its empty list is never compared. The 60 s row is checked by its
    // count and its two ends instead of a written list.
    const struct {
        float seconds;
        std::vector<float> ticks;
        bool listen;
    } cases[] = {{2.5f, {2.5f, 1.5f, 0.5f}, true}, {2.5f, {}, false}, {60, {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        TearDown();
        SetUp();
        StartAll(true);
        SurvivalTracker* tracker = TakeSurvival(c.seconds);
        EXPECT_FALSE(police->IsActive);
        std::vector<float> ticks;
        // Added before isStart is set, so the first tick cannot be missed.
        if (c.listen) tracker->OnTick.Add([&](float t) { ticks.push_back(t); });
        tracker->isStart = true;
        // For 2.5 s this is 3: the task must still be active at 2.8 s and finished at 3.2 s, which
        // brackets the end around the third second.
        const int whole = static_cast<int>(std::ceil(c.seconds));
        StepSeconds(static_cast<float>(whole) - 0.2f);
        EXPECT_EQ(StatusOf("hold"), Status::Active);
        StepSeconds(0.4f);
        EXPECT_EQ(StatusOf("hold"), Status::Finish);
        EXPECT_TRUE(police->IsActive);
        if (c.seconds == 60) {
            ASSERT_EQ(ticks.size(), 60u);
            EXPECT_EQ(ticks.front(), 60);
            EXPECT_EQ(ticks.back(), 1);
        } else if (c.listen) {
            EXPECT_EQ(ticks, c.ticks);
        }
    }
}

// Attackers join one per 2.5 s up to the maximum, at every spawn point; a kill counts when it
// happens and frees a place.
TEST_F(Survival, AttackersComeEveryTwoAndAHalfSecondsAndKillsCountAtOnce) {
    StartAll();
    SurvivalTracker* tracker = TakeSurvival(60, {{20, 0, 0}, {0, 0, 20}, {-20, 0, 0}}, 2);
    std::vector<int> kills;
    tracker->OnUpdateKillCounter.Add([&](int k) { kills.push_back(k); });
    StepSeconds(3);
    EXPECT_TRUE(tracker->listBots.empty()) << "nothing before the start zone";
    // Times from here, counted from the start: one attacker at 0.2 s, still one at 2.2 s, the
    // second by 2.7 s. At 5.2 s a third would be due, but the maximum of 2 holds it back.
    tracker->isStart = true;
    StepSeconds(0.2f);
    EXPECT_EQ(tracker->listBots.size(), 1u);
    StepSeconds(2.0f);
    EXPECT_EQ(tracker->listBots.size(), 1u);
    StepSeconds(0.5f);
    EXPECT_EQ(tracker->listBots.size(), 2u);
    StepSeconds(2.5f);
    EXPECT_EQ(tracker->listBots.size(), 2u) << "held at the maximum";
    // The kill must reach both the event and the counter within 0.1 s, without waiting for the
    // next 2.5 s spawn.
    tracker->listBots[0]->KillInstantly();
    StepSeconds(0.1f);
    EXPECT_EQ(kills, (std::vector<int>{1}));
    EXPECT_EQ(tracker->killCounter, 1);

    // All three indices must turn up, the last one included, so that no spawn point is left out.
    std::set<int> drawn;
    engine::Random::Seed(3);
    for (int i = 0; i < 60; ++i) drawn.insert(tracker->DrawSpawnPoint());
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

// The player's death, or leaving the area, ends the task: police back, attackers gone, the
// mission waiting again.
TEST_F(Survival, DeathOrLeavingTheAreaResetsTheMission) {
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"death", [this] { health->KillInstantly(); }},
        {"left the area",
         [this] {
             // The area's exit handler is called directly, first with an untagged collider and
             // then with the player's, so the player need not be moved through physics.
             auto* area = CreateObject("Area")->AddComponent<EndCallForMissionController>();
             area->nameTag = "Player";
             area->OnTriggerExit(*CreateObject("Other")->AddComponent<engine::BoxCollider>());
             EXPECT_TRUE(service->HasAnyMissionActivated()) << "only the tagged collider counts";
             area->OnTriggerExit(*body);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartAll(true);
        SurvivalTracker* tracker = TakeSurvival(60);
        engine::Ref<SurvivalTracker> ref = tracker;
        tracker->isStart = true;
        StepSeconds(3);
        // Three seconds are enough for both: the first attacker joins at the start and the second
        // after 2.5 s.
        ASSERT_EQ(tracker->listBots.size(), 2u);
        // Copied before the end, because the tracker is destroyed with its task and its list goes
        // with it.
        std::vector<engine::Ref<EntityHealth>> attackers = tracker->listBots;
        c.end();
        StepFrames(2);
        EXPECT_FALSE(ref);
        EXPECT_TRUE(police->IsActive);
        EXPECT_FALSE(service->HasAnyMissionActivated());
        EXPECT_EQ(StatusOf("hold"), Status::Not_Active);
        // An attacker counts as gone if its object was destroyed or if it was merely switched off.
        for (const auto& a : attackers) EXPECT_FALSE(a && a->GetGameObject().ActiveSelf());
    }
}

// The start zone starts the tracker once the player is within 1 m; a task without spawn points
// fails at once with the police restored.
TEST_F(Survival, TheStartZoneStartsItAndNoSpawnPointsFailsAtOnce) {
    StartAll(true);
    SurvivalTracker* tracker = TakeSurvival(60);
    auto* zone = CreateObject("Zone")->AddComponent<ActiveMissionController>();
    zone->GetTransform().SetPosition({0, 0, 5});
    zone->_survivalTracker = tracker;
    StepFrames(3);
    EXPECT_FALSE(tracker->isStart);
    // The zone lies at z = 5, so the player goes from 5 m away to 0.8 m, inside the 1 m limit. The
    // zone then switches itself off.
    player->GetTransform().SetPosition({0, 0, 4.2f});
    StepFrames(3);
    EXPECT_TRUE(tracker->isStart);
    EXPECT_FALSE(zone->GetGameObject().ActiveSelf());
    // Clears the first run before the second: destroying the tracker does not by itself end the
    // mission, so the service is reset as well, which frees it to register another.
    engine::World::Destroy(&tracker->GetGameObject());
    service->ResetCurrentMissionStatus();
    StepFrames(1);

    // Set by hand so that the last police check depends on the second task alone.
    police->IsActive = true;
    // Take adds a mission under the same id again, so the old one is removed first.
    service->RemoveMission("hold");
    TakeSurvival(60, {});
    StepFrames(2);
    EXPECT_FALSE(service->HasAnyMissionActivated());
    EXPECT_TRUE(police->IsActive);
    EXPECT_TRUE(Logged("it has no spawn points"));
}

}  // namespace
}  // namespace gridtown::testing
