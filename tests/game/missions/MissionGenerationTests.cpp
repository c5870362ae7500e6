/*
 * Checks that mission data assets build the mission records the service runs. The tests fill an
 * asset by hand, call GenerateMission and look into the tasks of the record, cast to their
 * concrete type. Assets that cannot be played must give null and log an error with the mission id
 * and the reason. The last test takes the game's own catalogue instead and passes each generated
 * record through the service.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Random.h"
#include "game/missions/side/DestinationEscortData.h"
#include "game/missions/side/EscortPersonWithVehicleTask.h"
#include "game/missions/side/GotoDestinationData.h"
#include "game/missions/side/KillTargetData.h"
#include "game/missions/side/ListRegisterMission.h"
#include "game/missions/side/SurvivalData.h"
#include "game/missions/side/SurvivalTask.h"
#include "tests/game/missions/MissionTestUtil.h"

namespace gridtown::testing {
namespace {

using namespace MissionCore;

// A complete taxi asset with just the number of fares left open; the unplayable cases below each
// spoil one part of it. Both point lists hold a single pair, so the points of a fare are known
// whatever is drawn.
std::shared_ptr<DestinationEscortData> Taxi(int maxFares) {
    auto d = std::make_shared<DestinationEscortData>();
    d->missionId = "taxi";
    d->maxFares = maxFares;
    d->DistanceUnit = 10;
    d->Sample.RuntimeAvatarIDs = {4, 5};
    d->Sample.PickUpSpawnPoints = {{glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}};
    d->Sample.DropAndDestinationPoints = {{glm::vec3(3, 0, 0), glm::vec3(4, 0, 0)}};
    return d;
}

TEST(MissionGeneration, TaxiFaresAreDrawnBelowMaxFares) {
    // A fixed seed repeats the same draws on each run, so the comparison of the sets cannot fail
    // by chance.
    engine::Random::Seed(7);
    // maxFares is an exclusive upper limit: 5 gives one to four fares. A limit of 1 would leave no
    // count below it, yet still gives one fare.
    const struct {
        int maxFares;
        std::set<size_t> seen;
    } cases[] = {{1, {1}}, {2, {1}}, {5, {1, 2, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxFares);
        auto asset = Taxi(c.maxFares);
        std::set<size_t> seen;
        for (int i = 0; i < 200; ++i) {
            MissionPtr m = asset->GenerateMission();
            ASSERT_NE(m, nullptr);
            ASSERT_EQ(m->tasks.size(), 1u);
            const auto& task = static_cast<const EscortPersonWithVehicleTask&>(*m->tasks[0]);
            seen.insert(task.Info.size());
            // The pick-up is the first point of its pair, while the destination is the second
            // point of the drop pair.
            EXPECT_EQ(task.Info[0].PickupPoint, glm::vec3(1, 0, 0));
            EXPECT_EQ(task.Info[0].DestinationPoint, glm::vec3(4, 0, 0));
        }
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(MissionGeneration, TaskIdsCountOnForTaxiJobsAndStartAgainForGoTo) {
    auto taxi = Taxi(3);
    // Two missions from one asset are separate records with the same Id; their task ids tell them
    // apart. Taxi ids have a space, "task 0", which the go-to ids below do not.
    MissionPtr first = taxi->GenerateMission(), second = taxi->GenerateMission();
    EXPECT_EQ(first->tasks[0]->IdTask, "task 0");
    EXPECT_EQ(second->tasks[0]->IdTask, "task 1");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Id, second->Id);
    EXPECT_FALSE(first->Details.has_value());
    // Fresh from the builder: reads finished with done tasks until the service adds it.
    EXPECT_EQ(first->statusMission, IMissionForm::Status::Finish);
    EXPECT_EQ(first->tasks[0]->StatusTask, ITaskOfMission::Status::Done);

    GotoDestinationData go;
    go.missionId = "go";
    go.MissionDetails = "Run";
    go.pointsToMove = {glm::vec3(1), glm::vec3(2)};
    // The same asset generates twice, so a counter that ran on would name the second task "task1".
    for (int i = 0; i < 2; ++i) {
        MissionPtr m = go.GenerateMission();
        EXPECT_EQ(m->tasks[0]->IdTask, "task0");
        EXPECT_EQ(*m->Details, "Run");
        EXPECT_EQ(m->tasks[0]->Kind(), TaskKind::MoveToTarget);
    }
    // After two missions the index is 1: each call starts it from 0 and counts one task, although
    // the asset has two points.
    EXPECT_EQ(go.index, 1);
}

TEST(MissionGeneration, KillAndSurvivalMakeOneTaskPerEntryInOrder) {
    KillTargetData kill;
    kill.missionId = "kill";
    kill.isActivePoliceSystem = true;  // not read: each target has its own flag
    // Only the second target has its flag set, so exactly task1 may carry it; taking the asset's
    // own flag would set it on all three.
    kill.infor = {{glm::vec3(1), {}, false}, {glm::vec3(2), {glm::vec3(3)}, true}, {glm::vec3(4), {}, false}};
    MissionPtr k = kill.GenerateMission();
    ASSERT_EQ(k->tasks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& t = static_cast<const KillTargetTask&>(*k->tasks[static_cast<size_t>(i)]);
        EXPECT_EQ(t.IdTask, "task" + std::to_string(i));
        EXPECT_EQ(t.spawnPosition, kill.infor[static_cast<size_t>(i)].spawnPoint);
        EXPECT_EQ(t.isActivePoliceSystem, i == 1);
    }
    SurvivalData survive;
    survive.missionId = "survive";
    // The last value of a stand is its countdown, so task1 must carry 45 and not the first stand's
    // 30.
    survive.infor = {{glm::vec3(1), {glm::vec3(5)}, 30}, {glm::vec3(2), {glm::vec3(6)}, 45}};
    MissionPtr s = survive.GenerateMission();
    ASSERT_EQ(s->tasks.size(), 2u);
    EXPECT_EQ(s->tasks[1]->IdTask, "task1");
    EXPECT_EQ(static_cast<const SurvivalTask&>(*s->tasks[1]).countdownTime, 45);
}

class UnplayableAssets : public MissionWorld {};

TEST_F(UnplayableAssets, GenerateNothingAndNameTheAsset) {
    // The assets share the id "taxi", and the last column is a piece of text that the error must
    // contain, so an asset refused for another reason fails its case.
    const struct {
        const char* name;
        std::function<std::shared_ptr<DataOfMission>()> make;
        const char* why;
    } cases[] = {
        {"maxFares 0", [] { return Taxi(0); }, "maxFares"},
        {"no looks", [] { auto t = Taxi(3); t->Sample.RuntimeAvatarIDs.clear(); return t; }, "looks"},
        {"no pick-ups", [] { auto t = Taxi(3); t->Sample.PickUpSpawnPoints.clear(); return t; }, "pick-up"},
        {"no drops", [] { auto t = Taxi(3); t->Sample.DropAndDestinationPoints.clear(); return t; }, "drop"},
        {"DistanceUnit 0", [] { auto t = Taxi(3); t->DistanceUnit = 0; return t; }, "DistanceUnit"},
        {"go-to without points", [] { auto g = std::make_shared<GotoDestinationData>(); g->missionId = "taxi"; return g; }, "no points"},
        {"kill without targets", [] { auto k = std::make_shared<KillTargetData>(); k->missionId = "taxi"; return k; }, "no targets"},
        {"survival without stands", [] { auto s = std::make_shared<SurvivalData>(); s->missionId = "taxi"; return s; }, "no stands"},
        {"survival stand without bots",
         [] {
             auto s = std::make_shared<SurvivalData>();
             s->missionId = "taxi";
             s->infor = {{glm::vec3(1), {}, 10}};
             return s;
         },
         "bot spawn"},
    };
    MissionManager* service = StartService();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each pass, so an error logged for an earlier case cannot satisfy this one.
        LogCapture log(engine::LogLevel::Error);
        std::shared_ptr<DataOfMission> asset = c.make();
        MissionPtr m = asset->GenerateMission();
        EXPECT_EQ(m, nullptr);
        EXPECT_FALSE(log.Find(engine::LogLevel::Error, {"'taxi'", c.why}).empty()) << log.Text();
        // The service is handed the null record on purpose: it must accept the call and still know
        // no such mission.
        service->AddMission(m);
        EXPECT_FALSE(service->HasMission("taxi"));
    }
    ClearLog();
}

// Every mission the catalogue lists generates a playable record the service takes.
TEST_F(UnplayableAssets, EveryListedMissionGeneratesAPlayableRecord) {
    auto list = engine::ContentDatabase::Get().LoadAsset<ListRegisterMission>("data/missions/AllSideMissions.json");
    ASSERT_NE(list, nullptr);
    // Without a minimum, an empty catalogue would pass, as the loop would check nothing.
    ASSERT_GE(list->GetData().size(), 4u);
    MissionManager* service = StartService();
    for (const auto& data : list->GetData()) {
        ASSERT_NE(data, nullptr);
        SCOPED_TRACE(data->missionId);
        service->AddMission(data->GenerateMission());
        EXPECT_TRUE(service->HasMission(data->missionId));
        ASSERT_TRUE(service->RegisterMission(data->missionId));
        // Clears the current mission before the next entry is registered, since each registration
        // is asserted to succeed.
        service->ResetCurrentMissionStatus();
    }
}

}  // namespace
}  // namespace gridtown::testing
