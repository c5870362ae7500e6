#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/missions/side/DestinationEscortData.h"
#include "game/missions/side/GotoDestinationTracker.h"
#include "game/missions/side/KillTargetData.h"
#include "game/missions/side/MoveToTargetTask.h"
#include "game/missions/side/ScanMissionAroundPlayer.h"
#include "tests/game/missions/SideMissionTestUtil.h"

namespace gridtown::testing {
namespace {

using Status = MissionCore::IMissionForm::Status;

class SideScan : public SideWorld {
protected:
    ScanMissionAroundPlayer* scan = nullptr;

    void TearDown() override {
        ScanMissionAroundPlayer::shuffleSeed = nullptr;
        SideWorld::TearDown();
    }
    ScanMissionAroundPlayer* StartScan() {
        scan = CreateObject("Scan")->AddComponent<ScanMissionAroundPlayer>();
        scan->radiusScan = 100;
        scan->layerMaskForScan = 1u << kMissionPointLayer;
        scan->rescanInterval = 0;
        StepFrames(3);
        return scan;
    }
    // The mission of `point` taken and won.
    void Win(RegisterMission* point) {
        const std::string id = point->mission->missionId;
        if (!service->HasMission(id)) service->AddMission(point->mission->GenerateMission());
        ASSERT_TRUE(service->RegisterMission(id));
        service->SetDoneCurrentTask();
        StepFrames(2);
    }
    using SideWorld::Shown;
    static std::vector<bool> Shown(const std::vector<RegisterMission*>& points) {
        std::vector<bool> out;
        for (auto* p : points) out.push_back(SideWorld::Shown(p));
        return out;
    }
};

// Points found in the order A, B, C show one at a time as each is won; once all three are used
// a fresh order frees them all. A kill point shows beside them; a taxi point never shows.
TEST_F(SideScan, PointsOfATypeShowInTurnAndAreReshuffledOnceAllAreUsed) {
    StartWorld();
    RegisterMission* a = AddPoint("A", Goto("goto_a"), {0, 0, 10});
    RegisterMission* b = AddPoint("B", Goto("goto_b"), {0, 0, 20});
    RegisterMission* c = AddPoint("C", Goto("goto_c"), {0, 0, 30});
    auto kill = std::make_shared<MissionCore::KillTargetData>();
    kill->missionId = "kill_a";
    kill->infor.resize(1);
    RegisterMission* k = AddPoint("K", kill, {0, 0, 15});
    auto taxi = std::make_shared<MissionCore::DestinationEscortData>();
    taxi->missionId = "taxi";
    RegisterMission* t = AddPoint("T", taxi, {0, 0, 5});
    int seeds = 0;
    ScanMissionAroundPlayer::shuffleSeed = [&] { return static_cast<uint64_t>(++seeds); };
    StartScan();
    EXPECT_EQ(t->missionType(), -1);
    EXPECT_EQ(scan->DicRegisterActive.count(-1), 0u);
    EXPECT_EQ(Shown({a, b, c, k, t}), (std::vector<bool>{true, false, false, true, false}));

    Win(a);
    EXPECT_FALSE(a->canActive());
    EXPECT_EQ(Shown({a, b, c, k, t}), (std::vector<bool>{false, true, false, true, false}));
    Win(b);
    EXPECT_EQ(Shown({a, b, c, k, t}), (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(seeds, 0);
    Win(c);
    EXPECT_EQ(seeds, 1);
    EXPECT_TRUE(a->canActive() && b->canActive() && c->canActive());
    const std::vector<bool> after = Shown({a, b, c});
    EXPECT_EQ(std::count(after.begin(), after.end(), true), 1);
    EXPECT_TRUE(Shown(k));
    EXPECT_FALSE(Shown(t));
}

// Registering hides every marker and nothing shows while the mission is current; each way the
// mission can clear brings a new pass, a reset and a job's end included.
TEST_F(SideScan, EveryWayAMissionClearsBringsTheMarkersBack) {
    StartWorld();
    RegisterMission* a = AddPoint("A", Goto("goto_a"), {0, 0, 10});
    RegisterMission* b = AddPoint("B", Goto("goto_b"), {0, 0, 20});
    StartScan();
    service->AddMission(a->mission->GenerateMission());
    const struct {
        const char* name;
        std::function<void()> clear;
    } ends[] = {
        {"failure", [&] { service->SetMissionFailed(); }},
        {"reset", [&] { service->ResetCurrentMissionStatus(); }},
        {"job end", [&] { service->SetStatusCurrentMission(Status::Not_Active); }},
        {"taxi failure", [&] { service->SetCurrentMissionFailed(); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        ASSERT_TRUE(service->RegisterMission("goto_a"));
        StepFrames(3);
        EXPECT_EQ(Shown({a, b}), (std::vector<bool>{false, false}));
        end.clear();
        StepFrames(2);
        EXPECT_EQ(Shown({a, b}), (std::vector<bool>{true, false}));
    }
    // Death and the forced rescan make a pass when the markers were hidden by hand.
    const struct {
        const char* name;
        std::function<void()> request;
    } requests[] = {{"forced", [&] { scan->ForceRescan(); }}, {"death", [&] { health->KillInstantly(); }}};
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        a->ActiveVisual(false);
        StepFrames(2);
        EXPECT_FALSE(Shown(a));
        r.request();
        StepFrames(2);
        EXPECT_TRUE(Shown(a));
    }
}

TEST_F(SideScan, NoPassBeforeTheGameplayTutorialIsFinished) {
    StartWorld(false);
    RegisterMission* a = AddPoint("A", Goto("goto_a"), {0, 0, 10});
    StartScan();
    StepFrames(5);
    EXPECT_FALSE(Shown(a));
    store->SubMissionTutorialProgress()->FinishGameplayTutorial = true;
    StepFrames(5);
    EXPECT_TRUE(Shown(a));
}

// The scan looks at the 30 colliders nearest the player: a point beyond 30 plain triggers is
// never gathered.
TEST_F(SideScan, OnlyThirtyCollidersAreLookedAt) {
    StartWorld();
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* go = CreateObject("Trigger" + std::to_string(i));
        go->SetLayer(kMissionPointLayer);
        go->GetTransform().SetPosition({static_cast<float>(i % 6) * 2 - 5, 0, 5 + static_cast<float>(i / 6)});
        go->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    }
    RegisterMission* far = AddPoint("Far", Goto("goto_far"), {0, 0, 60});
    StartScan();
    EXPECT_TRUE(scan->DicRegisterActive.empty());
    EXPECT_FALSE(Shown(far));
}

// On foot each entry into a shown point asks for the offer; the mission is added once. Hidden
// points, other colliders and a body without the player's control ask nothing.
TEST_F(SideScan, WalkingIntoAShownPointNoticesEachTime) {
    StartWorld();
    RegisterMission* a = AddPoint("A", Goto("goto_a"), {0, 0, 10});
    RegisterMission* b = AddPoint("B", Goto("goto_b"), {0, 0, 20});
    StartScan();
    std::vector<std::string> notices;
    service->OnNoticeRegister.Add([&](const std::string& id) { notices.push_back(id); });
    auto* stranger = CreateObject("Stranger")->AddComponent<engine::BoxCollider>();
    auto* bare = CreateObject("Bare")->AddComponent<engine::BoxCollider>();
    bare->GetGameObject().SetTag("Player");
    a->OnTriggerEnter(*stranger);
    a->OnTriggerEnter(*bare);
    b->OnTriggerEnter(*body);
    EXPECT_TRUE(notices.empty());
    a->OnTriggerEnter(*body);
    a->OnTriggerEnter(*body);
    EXPECT_EQ(notices, (std::vector<std::string>{"goto_a", "goto_a"}));
    EXPECT_TRUE(service->HasMission("goto_a"));
    EXPECT_FALSE(service->HasMission("goto_b"));
}

// A point without an asset, or whose asset makes no mission, stays hidden (logged once) and the
// next point of its type shows instead.
TEST_F(SideScan, APointThatCannotMakeItsMissionStaysHidden) {
    StartWorld();
    RegisterMission* none = AddPoint("None", nullptr, {0, 0, 5});
    RegisterMission* empty = AddPoint("Empty", Goto("goto_empty", {}), {0, 0, 8});
    RegisterMission* good = AddPoint("Good", Goto("goto_good"), {0, 0, 12});
    StartScan();
    EXPECT_FALSE(Shown(none));
    EXPECT_FALSE(Shown(empty));
    EXPECT_TRUE(Shown(good));
    EXPECT_TRUE(Logged("'None' has no mission asset"));
    EXPECT_TRUE(Logged("'Empty' cannot make 'goto_empty'"));
    empty->ActiveVisual(true);
    EXPECT_FALSE(Shown(empty));
}

// ---- the go-to tracker --------------------------------------------------------------------

class GotoTracker : public SideWorld {
protected:
    GotoDestinationTracker* Take(std::vector<glm::vec3> route) {
        // Built here: the asset refuses an empty route, a stored record may still hold one.
        MissionCore::MissionBuilder builder;
        builder.CreateMissionInformation("Go", "Go there");
        auto task = std::make_shared<MissionCore::MoveToTargetTask>();
        task->points = std::move(route);
        builder.AddTask("task0", task);
        service->AddMission(builder.Build("goto"));
        EXPECT_TRUE(service->RegisterMission("goto"));
        auto* tracker = CreateObject("Tracker")->AddComponent<GotoDestinationTracker>();
        tracker->disInteractiveOutCar = 2;
        tracker->disInteractiveInCar = 6;
        tracker->Init(service->currentMission()->tasks[0]);
        return tracker;
    }
    Status StatusOf(const std::string& id) {
        MissionCore::MissionPtr m;
        return service->TryGetMissionById(id, m) ? m->statusMission : Status::Not_Active;
    }
};

// The route is reached point by point at the on-foot distance; the last one is the mission won.
TEST_F(GotoTracker, ReachingEachPointInTurnWinsTheMission) {
    StartWorld();
    GotoDestinationTracker* tracker = Take({{0, 0, 10}, {0, 0, 20}});
    engine::Ref<GotoDestinationTracker> ref = tracker;
    StepFrames(2);
    EXPECT_EQ(tracker->indexNode, 0);
    player->GetTransform().SetPosition({0, 0, 7.5f});
    StepFrames(2);
    EXPECT_EQ(tracker->indexNode, 0) << "2.5 m is beyond the on-foot distance";
    player->GetTransform().SetPosition({0, 0, 8.1f});
    StepFrames(2);
    EXPECT_EQ(tracker->indexNode, 1);
    EXPECT_EQ(tracker->currentPoint, glm::vec3(0, 0, 20));
    player->GetTransform().SetPosition({0, 0, 19});
    StepFrames(2);
    EXPECT_EQ(StatusOf("goto"), Status::Finish);
    EXPECT_FALSE(ref);
}

// Dying on the last point resets the mission rather than winning it; an empty route gives the
// mission back at the first step.
TEST_F(GotoTracker, DeathOnTheLastPointResetsAndAnEmptyRouteWaitsAgain) {
    StartWorld();
    Take({{0, 0, 1}});
    health->KillInstantly();
    StepFrames(2);
    EXPECT_EQ(StatusOf("goto"), Status::Not_Active);
    EXPECT_FALSE(service->HasAnyMissionActivated());

    service->RemoveMission("goto");
    auto* tracker = Take({});
    engine::Ref<GotoDestinationTracker> ref = tracker;
    EXPECT_TRUE(service->HasAnyMissionActivated());
    StepFrames(2);
    EXPECT_FALSE(service->HasAnyMissionActivated());
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Logged("has no points"));
}

}  // namespace
}  // namespace gridtown::testing
