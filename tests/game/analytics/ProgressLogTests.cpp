#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/analytics/IngameAnalyticsHandler.h"
#include "game/analytics/LogGameEventMission.h"
#include "game/analytics/LogJobTaxiEvent.h"
#include "game/analytics/LogMinigameCallback.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/missions/side/EscortPersonWithVehicleTask.h"
#include "game/missions/side/EscortPersonWithVehicleTracker.h"
#include "game/missions/side/MissionManager.h"
#include "game/tutorials/director/CutsceneAndTutorialManager.h"
#include "game/tutorials/hints/HintModuleVer2.h"
#include "game/tutorials/mainmenu/MainMenuTutorial.h"
#include "tests/game/analytics/AnalyticsFixture.h"

namespace {

using Names = std::vector<std::string>;
using Status = MissionCore::IMissionForm::Status;

// A mini-game that only raises results.
class ResultGame : public engine::Component, public IMinigameApplication {
public:
    // Set by the test after the component is added, and before the game is handed to the host.
    int id = 0;
    int Id() const override { return id; }
    int frameRate() const override { return 30; }
    MinigameStatus Status() const override { return MinigameStatus::UNINITIALIZED; }
    void Initialize(IMinigameManager*) override {}
    void Restart() override {}
    void Pause() override {}
    void Continue() override {}
    void Suspend() override {}
    void GameUpdate(float) override {}
    void GameFixedUpdate(float) override {}
    void QuitGame() override {}
    void Select() override {}
    bool OnPress() const override { return false; }
    bool isPause() const override { return false; }
    void AddPoint(float) override {}
    void AddCoin(float) override {}
    // Returned by reference, so a subscriber and the test's own Raise meet on the same event
    // object.
    engine::Event<MinigameResult>& OnGameResultEvt() override { return result; }
    engine::Event<MinigameResult> result;
};

// A taxi job's tracker as the job reports it.
class FakeTaxiJob : public engine::Component {
public:
    // The tests raise these events by hand; no mission logic stands behind them, so the order is
    // whatever the test chooses.
    engine::Event<> OnStartMission;
    engine::Event<> OnCompletedStep;
    engine::Event<> OnWinMission;
    engine::Event<> OnFailMission;
};

class ProgressLogs : public gridtown::testing::AnalyticsFixture {
protected:
    void Settle() {
        // Gives the new components two frames to start, then discards whatever they sent or
        // triggered on the way.
        StepFrames(2);
        Sent();
        TakeTriggers();
    }
};

TEST_F(ProgressLogs, SideMissionsReportStartDoneAndFailByTheirMappedKind) {
    auto* missions = Add<MissionManager>("MissionManager");
    auto* log = Add<LogGameEventMission>("LogGameEventMission");
    log->missionManager = missions;
    // Each entry ties a list of mission ids to one kind. The sent name joins the phase, the kind
    // and the id, so finishing survival_dock gives ms_done_survival_survival_dock.
    log->maps = {{{"goto_market"}, Activity_GameEvent_Mission::GO_TO_DESTINATION},
                 {{"survival_yard", "survival_dock"}, Activity_GameEvent_Mission::SURVIVAL}};
    Settle();
    struct Case {
        const char* what;
        std::function<void()> act;
        Names sent;
        int triggers;
    };
    // Of the status updates, Finish alone is reported. Done and failed also ask for an ad, while a
    // start does not. An id missing from the table is still sent, under the kind "kill", so a gap
    // in the mapping shows up as a wrong kind rather than a lost event.
    const std::vector<Case> cases = {
        {"registered", [&] { missions->OnRegisterMission.Raise("survival_dock"); }, {"ms_start_survival_survival_dock"}, 0},
        {"active", [&] { missions->OnUpdateMission.Raise("survival_dock", Status::Active); }, {}, 0},
        {"not active", [&] { missions->OnUpdateMission.Raise("survival_dock", Status::Not_Active); }, {}, 0},
        {"finished", [&] { missions->OnUpdateMission.Raise("survival_dock", Status::Finish); },
         {"ms_done_survival_survival_dock"}, 1},
        {"failed", [&] { missions->OnMissionFailed.Raise("goto_market"); }, {"ms_fail_goto_goto_market"}, 1},
        {"unmapped", [&] { missions->OnRegisterMission.Raise("mystery"); }, {"ms_start_kill_mystery"}, 0},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Sent(), c.sent) << c.what;
        EXPECT_EQ(TakeTriggers(), c.triggers) << c.what;
    }
}

TEST_F(ProgressLogs, TaxiStepsAreCountedAcrossTheJobsOfTheScene) {
    auto* log = Add<LogJobTaxiEvent>("LogJobTaxiEvent");
    log->IdMission = "taxi_job";
    Settle();
    auto* first = Add<FakeTaxiJob>("Job1");
    log->AttachTracker(*first);
    log->AttachTracker(*first);  // attached once however often it is handed over
    first->OnStartMission.Raise();
    // Three fares must give exactly three progress events; a second subscription from the repeated
    // attach would double them.
    for (int fare = 0; fare < 3; ++fare) first->OnCompletedStep.Raise();
    first->OnWinMission.Raise();
    EXPECT_EQ(Sent(), (Names{"ms_start_taxi_taxi_job", "ms_prog_taxi_taxi_job", "ms_prog_taxi_taxi_job",
                             "ms_prog_taxi_taxi_job", "ms_done_taxi_taxi_job"}));
    // The one trigger comes from the win; the start and the three steps raise none.
    EXPECT_EQ(TakeTriggers(), 1);
    // The first job is gone before the second attaches, as when one job of a scene follows
    // another.
    engine::World::Destroy(&first->GetGameObject());
    StepFrames(1);

    auto* second = Add<FakeTaxiJob>("Job2");
    log->AttachTracker(*second);
    second->OnStartMission.Raise();
    second->OnCompletedStep.Raise();
    second->OnFailMission.Raise();
    EXPECT_EQ(Sent(), (Names{"ms_start_taxi_taxi_job", "ms_prog_taxi_taxi_job", "ms_fail_taxi_taxi_job"}));
    // Three steps from the first job plus one from the second: the count belongs to the logger and
    // isn't reset by a win, a failure or a new tracker.
    EXPECT_EQ(log->currentStep, 4);
}

TEST_F(ProgressLogs, EveryRealTaxiTrackerIsHeardFromTheMomentItIsGivenItsJob) {
    auto* log = Add<LogJobTaxiEvent>("LogJobTaxiEvent");
    log->IdMission = "taxi_job";
    Settle();
    auto* tracker = Add<EscortPersonWithVehicleTracker>("TaxiTracker");
    // Nothing here calls AttachTracker: giving the tracker its task is enough for the logger to
    // hear it, with no frame in between.
    tracker->Init(std::make_shared<MissionCore::EscortPersonWithVehicleTask>());
    tracker->OnStartMission.Raise();
    tracker->OnCompletedStep.Raise();
    EXPECT_EQ(Sent(), (Names{"ms_start_taxi_taxi_job", "ms_prog_taxi_taxi_job"}));
    // With the logger gone, Init must still work and later events must send nothing.
    engine::World::Destroy(&log->GetGameObject());
    StepFrames(1);
    auto* later = Add<EscortPersonWithVehicleTracker>("LaterTracker");
    later->Init(std::make_shared<MissionCore::EscortPersonWithVehicleTask>());  // no logger left to hear it
    later->OnStartMission.Raise();
    EXPECT_TRUE(Sent().empty());
}

class MinigameLogs : public ProgressLogs {
protected:
    void SetUp() override {
        // Settle is left to the tests, because one of them has to register a game before the
        // logger's first frame.
        ProgressLogs::SetUp();
        host = Add<MinigameManager>("MinigameManager");
        log = Add<LogMinigameCallback>("LogMinigameCallback");
        // Pairs a game's own id with the activity to report. The ids follow no order and need not
        // equal the activity's number.
        log->maps = {{5, Activity_FinishMinigame::A_FLAPPYGAME},
                     {4, Activity_FinishMinigame::A_PLANESHOOTER},
                     {2, Activity_FinishMinigame::SHOOTING_RANGE}};
    }
    ResultGame* Game(int id) {
        auto* g = Add<ResultGame>("Game" + std::to_string(id));
        g->id = id;
        return g;
    }
    MinigameManager* host = nullptr;
    LogMinigameCallback* log = nullptr;
};

TEST_F(MinigameLogs, AGameRegisteredBeforeTheLoggerStartsIsReportedOnce) {
    ResultGame* range = Game(2);
    // The logger hasn't run a frame yet, so it must pick up games that the host already knows when
    // it starts.
    host->CreateGameEvt(range);  // as the range does when the city loads
    Settle();
    // Registers the same game again after startup. The single result below must still give one
    // event, so the logger may not subscribe twice.
    host->CreateGameEvt(range);
    range->result.Raise(MinigameResult{true, 30, 120});
    EXPECT_EQ(Sent(), (Names{"minigame_done_shooting"}));
}

TEST_F(MinigameLogs, AResultNamesTheGameThatRaisedItNotTheHostsCurrentGame) {
    Settle();
    ResultGame* flappy = Game(5);
    host->CreateGameEvt(flappy);
    // The game has been quit, yet its result is still expected in the log, so quitting must not
    // end the subscription.
    host->QuitGameCallback();
    flappy->result.Raise(MinigameResult{false, 0, 3});
    ResultGame* plane = Game(4);
    host->CreateGameEvt(plane);
    // The plane game was registered last, but the name must follow the game whose event fired.
    flappy->result.Raise(MinigameResult{true, 50, 900});
    plane->result.Raise(MinigameResult{});
    // Id 77 is not in the table, and its result is sent as minigame_done_dance_stage rather than
    // dropped.
    ResultGame* unknown = Game(77);
    host->CreateGameEvt(unknown);
    unknown->result.Raise(MinigameResult{true, 1, 1});
    EXPECT_EQ(Sent(), (Names{"minigame_done_flappy", "minigame_done_flappy", "minigame_done_planeshooter",
                             "minigame_done_dance_stage"}));
    EXPECT_EQ(TakeTriggers(), 0);
}

TEST_F(ProgressLogs, TutorialChaptersOneToFourAndEveryHintAreSentWithTheirText) {
    auto* handler = Add<IngameAnalyticsHandler>("IngameAnalyticsHandler");
    Settle();
    // Steps 0 and 5 lie just outside the reported range. Six raises must therefore give four
    // events, for steps 1 to 4.
    for (int step = 0; step <= 5; ++step) CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Raise(step);
    HintModuleVer2::OnFinishHinted.Raise("healing_tutorial");
    MainMenuTutorial::OnMainMenuTutorialFinish.Raise("1_weapon_shop");
    // The recording sink joins name and parameter with a colon, so the part after it is the text
    // passed along with the event.
    EXPECT_EQ(Sent(), (Names{"finish_ingame_tutorial:1_follow_ruvizu_out_of_gym",
                             "finish_ingame_tutorial:2_follow_ruvizu_by_vehicle", "finish_ingame_tutorial:3_escape_police",
                             "finish_ingame_tutorial:4_destroy_enemy", "finish_hint:healing_tutorial",
                             "finish_mainmenu_tutorial:1_weapon_shop"}));
    EXPECT_EQ(TakeTriggers(), 0);

    // These events are static and outlive the handler, so a subscription left behind would still
    // fire after it is destroyed.
    engine::World::Destroy(&handler->GetGameObject());
    StepFrames(1);
    MainMenuTutorial::OnMainMenuTutorialFinish.Raise("3_final");
    HintModuleVer2::OnFinishHinted.Raise("healing_tutorial");
    EXPECT_TRUE(Sent().empty()) << "the subscriptions end with the component";
}

}  // namespace
