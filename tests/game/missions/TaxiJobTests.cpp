/*
 * Checks the taxi job from its fares and distance limits to the ways it can end, and the job board
 * where such work is taken. The countdown tests call UpdateProcess by hand with 0.02 s steps, so a
 * time limit can be checked as a number of steps; the world is stepped for delayed work such as
 * the banner, the firing after a wreck and the removal of objects. The failure counter follows the
 * tracker's own event, while the service tells whether the mission has ended, since the two need
 * not come together. The board tests build the game's template and press its buttons through their
 * click events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/missions/side/EscortPersonWithVehicleTracker.h"
#include "game/missions/side/JobHandlerInteractive.h"
#include "game/missions/ui/UIJobCentreManager.h"
#include "game/services/IAds.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/game/missions/MissionTestUtil.h"
#include "tests/support/EventTape.h"
#include "tests/support/FakeAds.h"

namespace {

using MissionCore::IMissionForm;

TEST(TaxiFares, EachTripPaysWholeUnitsAtThePriceWithinTheLimits) {
    EscortPersonWithVehicleTracker job;
    job._distanceUnit = 100;
    job._pricePerDistUnit = 20;
    job.minReward = 50;
    job.maxReward = 100;
    const struct {
        float distance;
        int fare;
    } cases[] = {{523.7f, 100}, {180, 50}, {99.9f, 50}, {300, 60}, {399.99f, 60}, {1200, 100}};
    for (const auto& c : cases) EXPECT_EQ(job.Fare(c.distance), c.fare) << c.distance;

    for (float d : {523.7f, 180.0f, 300.0f}) job.PassengerTripStatusList.push_back({{}, {}, {}, {}, d, 0, false});
    // Both outputs start with leftovers, -1 and 7, so the call must replace them, not add to them:
    // 100 + 50 + 60 makes 210.
    int sum = -1;
    std::vector<int> fares{7};
    job.CaculateMoneys(sum, fares);
    EXPECT_EQ(fares, (std::vector<int>{100, 50, 60}));
    EXPECT_EQ(sum, 210);
}

TEST(TaxiThresholds, PickUpIsStrictDropOffTakesThreeMetresAndTheReturnNeedsUnderOne) {
    using T = EscortPersonWithVehicleTracker;
    // Speed counts as well as distance. Pick-up needs under 3 m and a speed under 1; drop-off
    // takes 3 m itself and speeds under 2, so 3.0 m at 1.99 passes and at 2.0 does not.
    const struct {
        float distance, speed;
        bool pickUp, dropOff;
    } cases[] = {{3.0f, 0.0f, false, true}, {2.99f, 0.99f, true, true}, {2.99f, 1.0f, false, true},
                 {3.0f, 1.99f, false, true}, {3.0f, 2.0f, false, false}, {3.01f, 0.0f, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(T::AtPickUp(c.distance, c.speed), c.pickUp) << c.distance << " m at " << c.speed;
        EXPECT_EQ(T::AtDropOff(c.distance, c.speed), c.dropOff) << c.distance << " m at " << c.speed;
    }
    EXPECT_TRUE(T::Stopped(0.49f));
    EXPECT_FALSE(T::Stopped(0.5f));
    EXPECT_FALSE(T::AtReturn(1.0f));
    EXPECT_TRUE(T::AtReturn(0.99f));
}

// A running taxi mission, a player and a cab in a bare world; the tracker is wired by hand as
// its set-up would, so the watch and the endings run on their own.
class TaxiTrackerTest : public gridtown::testing::MissionWorld {
protected:
    // gtest runs the constructor before SetUp, so the step length is in place by the time
    // MissionWorld sets itself up.
    TaxiTrackerTest() { config.fixedDeltaTime = 0.02f; }
    void SetUp() override {
        MissionWorld::SetUp();
        service = StartService();
        // Loading may take some frames. The cap of 100 turns a load that never finishes into a
        // failed assertion and not a hang.
        for (int i = 0; i < 100 && !service->isLoaded(); ++i) StepFrames(1);
        ASSERT_TRUE(service->isLoaded());
        service->AddMission(gridtown::testing::KillMission("taxi_job", 1));
        ASSERT_TRUE(service->RegisterMission("taxi_job"));
        service->AddMission(gridtown::testing::KillMission("other", 1));
        player = CreateObject("Player")->AddComponent<Character>();
        // Well outside the 30 m safe distance of the cab, which stays at the origin, so a new job
        // starts with the away countdown unarmed.
        PlayerAt(100);
        NewJob();
        ASSERT_NE(service->currentMission(), nullptr);
        ASSERT_EQ(MissionCore::ISystemOfMission::Instance(), service);
    }
    // A cab and its tracker; ending the job takes the cab with it.
    void NewJob() {
        engine::GameObject* cabObj = CreateObject("Cab");
        health = cabObj->AddComponent<VehicleHealth>();
        health->maxHP = 100;
        health->SetCurrentHP(100);
        cab = cabObj->AddComponent<VehicleInteractive>();
        cab->vehicleHealth = health;
        job = CreateObject("Taxi")->AddComponent<EscortPersonWithVehicleTracker>();
        job->missionId = "taxi_job";
        job->_targetCharacter = player;
        job->_targetVehicle = cab;
        job->_checkSafeDistance = 30;
        job->_timeTorReturnMission = 20;
        // The counter belongs to the fixture, so it carries on over several jobs in one test.
        job->OnFailMission.Add(job, [this] { ++failures; });
        StepFrames(1);
    }
    void TearDown() override {
        // The ads pointer is global and the fake lives in this world, so it is cleared before the
        // world is torn down.
        ThirdPartyPlugin::SetAds(nullptr);
        MissionWorld::TearDown();
    }
    void PlayerAt(float metres) { player->GetTransform().SetPosition(glm::vec3(metres, 0, 0)); }
    bool Ended() const { return !service->currentMission(); }
    // Gives the status as its number in text, or "none" when the service no longer knows the
    // mission; 1 is the not-active status the endings leave.
    std::string StoredStatus() {
        MissionCore::MissionPtr m;
        return service->TryGetMissionById("taxi_job", m) ? std::to_string(static_cast<int>(m->statusMission)) : "none";
    }

    MissionManager* service = nullptr;
    Character* player = nullptr;
    VehicleHealth* health = nullptr;
    VehicleInteractive* cab = nullptr;
    EscortPersonWithVehicleTracker* job = nullptr;
    int failures = 0;
};

TEST_F(TaxiTrackerTest, ATripCountdownTicksEveryStepAndFailsOnTheFirstStepBelowZero) {
    std::vector<float> ticks;
    UIEvent::OnTimerFormat.Add(job, [&](float s) { ticks.push_back(s); });
    std::vector<UIEvent::Callback> banners;
    UIEvent::OnShowBannerFailed.Add(job, [&](UIEvent::Callback c) { banners.push_back(std::move(c)); });
    PlayerAt(0);
    // The trip clock is started directly, without a passenger; with the player beside the cab, the
    // away countdown cannot be what fails the job.
    job->_timerFlag = true;
    job->currentTimePerTrip = 12.5f;
    int steps = 0;
    while (failures == 0 && steps < 1000) {
        job->UpdateProcess(0.02f);
        ++steps;
    }
    // 12.5 s of 0.02 s steps: the 626th takes it below 0 (625 leave it a hair above or at 0).
    EXPECT_GE(steps, 625);
    EXPECT_LE(steps, 626);
    // One tick more than steps: the first shows the untouched 12.5 and the last the value clamped
    // to 0. The drop to that clamped value may be less than a full step, so the loop below leaves
    // it out.
    ASSERT_EQ(ticks.size(), static_cast<size_t>(steps) + 1);
    EXPECT_FLOAT_EQ(ticks.front(), 12.5f);
    EXPECT_FLOAT_EQ(ticks.back(), 0.0f);
    for (size_t i = 1; i + 1 < ticks.size(); ++i) EXPECT_NEAR(ticks[i - 1] - ticks[i], 0.02f, 1e-4f);
    EXPECT_EQ(job->currentTimePerTrip, 0);

    // A second cause while it fails changes nothing: one failure, one banner.
    health->SetCurrentHP(0);
    PlayerAt(100);
    // One 0.02 s step is enough to use this up, so wreck, distance and a direct call all press for
    // a failure on top of the first.
    job->currentReturnTime = 0.01f;
    for (int i = 0; i < 10; ++i) job->UpdateProcess(0.02f);
    job->SetMissionFailed(true);
    StepSeconds(2.2f);
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_FALSE(Ended()) << "the job stays current until the banner is left";
    banners[0]();  // no HUD to fade through: the job ends at once
    StepFrames(2);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(StoredStatus(), "1");
    EXPECT_EQ(World().FindObjectOfType<EscortPersonWithVehicleTracker>(), nullptr);
}

TEST_F(TaxiTrackerTest, TheAwayCountdownArmsOnlyNearTheCabAndABuildingRefillsIt) {
    PlayerAt(100);
    // 2000 steps make 40 s, twice the 20 s allowed away, so an armed countdown would have failed
    // the job here.
    for (int i = 0; i < 2000; ++i) job->UpdateProcess(0.02f);
    EXPECT_EQ(failures, 0) << "never near the cab: the countdown never armed";
    EXPECT_EQ(job->currentReturnTime, 0);

    PlayerAt(30);  // the safe distance itself is near
    job->UpdateProcess(0.02f);
    EXPECT_EQ(job->currentReturnTime, 20);
    PlayerAt(31);
    for (int i = 0; i < 500; ++i) job->UpdateProcess(0.02f);
    EXPECT_NEAR(job->currentReturnTime, 10, 1e-3f);
    player->SetIsAtTheBuilding(true);
    job->UpdateProcess(0.02f);
    EXPECT_EQ(job->currentReturnTime, 20);
    player->SetIsAtTheBuilding(false);
    int steps = 0;
    while (failures == 0 && steps < 2000) {
        job->UpdateProcess(0.02f);
        ++steps;
    }
    // The refill is to the full 20 s, so 1000 steps are needed and not the 500 that were left; one
    // more is allowed for rounding.
    EXPECT_GE(steps, 1000);
    EXPECT_LE(steps, 1001);
    EXPECT_EQ(job->currentReturnTime, 0);
    // No job HUD listens: the banner's continuation runs by itself once it is due.
    StepSeconds(2.2f);
    StepFrames(2);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(failures, 1);
}

TEST_F(TaxiTrackerTest, AWreckedCabFailsFiveSecondsLaterWithoutTheBanner) {
    gridtown::testing::EventTape lines;
    lines.Watch(UIEvent::OnInstructionNotification, [](const std::string& t, bool) { return t; });
    int banners = 0;
    UIEvent::OnShowBannerFailed.Add(job, [&](UIEvent::Callback) { ++banners; });
    // Next to the cab, so that the wreck is the one cause of failure.
    PlayerAt(0);
    health->SetCurrentHP(0);
    job->UpdateProcess(0.02f);
    EXPECT_TRUE(job->isVehicleDeath);
    StepFrames(1);
    EXPECT_EQ(lines.entries, (std::vector<std::string>{"You destroyed the cab. You're fired !"}));
    // 4.8 s stays short of the five-second wait and the next 0.4 s crosses it, which pins the
    // delay from both sides.
    StepSeconds(4.8f);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(Ended());
    StepSeconds(0.4f);
    StepFrames(2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(banners, 0);
    EXPECT_TRUE(Ended());
}

// A passenger that can neither walk to a door nor be seated ends the trip with the banner, so the
// player is not left in a stopped, locked cab.
TEST_F(TaxiTrackerTest, APassengerThatCannotBoardFailsTheJobWithTheBanner) {
    int banners = 0;
    UIEvent::OnShowBannerFailed.Add(job, [&](UIEvent::Callback) { ++banners; });
    // The first four fields are left empty, so there is no one to walk or seat.
    job->PassengerTripStatusList.push_back({{}, {}, {}, {}, 150, 30, false});
    job->SetCurrentPassengerEnter(0);
    job->SetPassengerEnterCommand();
    StepSeconds(2.2f);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(banners, 1);
    EXPECT_FALSE(job->IsBoarding());
}

TEST_F(TaxiTrackerTest, PayOutEndsTheJobWhateverTheAdDoes) {
    // The continuation and the immediate end depend on an earned reward. Without one, or with no
    // ad service, the job stays open until CloseCallback, and the win is still raised exactly
    // once.
    const struct {
        const char* name;
        bool service, earn;
        int continuations;
        bool closed;
    } cases[] = {{"rewarded", true, true, 1, true}, {"unrewarded", true, false, 0, false}, {"no ads", false, false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the job from SetUp. Later ones find the mission ended and the
        // tracker gone, so both are made anew.
        if (!job) {
            ASSERT_TRUE(service->RegisterMission("taxi_job"));
            NewJob();
        }
        gridtown::testing::FakeAds* ads = c.service ? CreateObject("Ads")->AddComponent<gridtown::testing::FakeAds>() : nullptr;
        if (ads) ads->claim = c.earn;
        ThirdPartyPlugin::SetAds(ads);
        int continuations = 0, wins = 0;
        job->OnWinMission.Add(job, [&] { ++wins; });
        job->AdsCallback([&] { ++continuations; }, 150);
        StepFrames(2);
        EXPECT_EQ(continuations, c.continuations);
        EXPECT_EQ(Ended(), c.closed);
        if (!c.closed) {
            // The panel's leave button closes with the base pay.
            job->CloseCallback();
            StepFrames(2);
            EXPECT_TRUE(Ended());
        }
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(StoredStatus(), "1") << "a finished taxi job is stored as not active";
        job = nullptr;
        ThirdPartyPlugin::SetAds(nullptr);
    }
}

TEST_F(TaxiTrackerTest, OnlyItsOwnMissionsEndOrTheplayersRespawnStopsTheJob) {
    // The updates go straight to the tracker, not through the service. A different id, or its own
    // mission becoming active, must leave it standing; its own mission turning not active removes
    // it.
    job->Instance_OnUpdateMission("other", IMissionForm::Status::Not_Active);
    job->Instance_OnUpdateMission("taxi_job", IMissionForm::Status::Active);
    StepFrames(1);
    ASSERT_NE(World().FindObjectOfType<EscortPersonWithVehicleTracker>(), nullptr);
    job->Instance_OnUpdateMission("taxi_job", IMissionForm::Status::Not_Active);
    StepFrames(1);
    EXPECT_EQ(World().FindObjectOfType<EscortPersonWithVehicleTracker>(), nullptr);

    NewJob();
    job->OnSpawnPlayer();
    StepFrames(1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(StoredStatus(), "1");
    EXPECT_EQ(failures, 0) << "a respawn fails the job without the failure event";
}

// The game's job centre template in a bare world, its board filled by hand.
class JobBoardTest : public gridtown::testing::MissionWorld {
protected:
    // A failed assertion here keeps the test body from running, so the tests may index six slots
    // and four description rows without checks of their own.
    void SetUp() override {
        MissionWorld::SetUp();
        root = engine::Instantiate(engine::TemplateRef{"templates/world/JobCentre.json"});
        ASSERT_NE(root, nullptr);
        centre = root->GetComponent<JobHandlerInteractive>();
        ASSERT_NE(centre, nullptr);
        board = centre->UICanvas.Get();
        ASSERT_NE(board, nullptr);
        StepFrames(1);
        ASSERT_EQ(board->slotList.size(), 6u);
        ASSERT_EQ(board->descriptionList.size(), 4u);
    }
    static JobDetailData Job(const std::string& id, bool available, int lines) {
        JobDetailData d;
        d.MissionId = id;
        d.JobName = "Job " + id;
        d.IsAvailable = available;
        for (int i = 0; i < lines; ++i) d.JobDetails.push_back({"D" + std::to_string(i), "E" + std::to_string(i)});
        return d;
    }
    engine::GameObject* root = nullptr;
    JobHandlerInteractive* centre = nullptr;
    UIJobCentreManager* board = nullptr;
};

TEST_F(JobBoardTest, SlotsListTheFirstJobsAndLeaveTheRestUnavailable) {
    // Eight jobs overrun the six slots, so jobs 6 and 7 appear nowhere, and job 2 is listed but
    // closed. The shorter lists reuse the same board, so slots filled by the case before must be
    // blanked.
    const struct {
        int jobs;
        int unavailable;  // index of a job without a mission, -1 for none
    } cases[] = {{8, 2}, {2, -1}, {0, -1}};
    for (const auto& c : cases) {
        board->data.clear();
        for (int i = 0; i < c.jobs; ++i) board->data.push_back(Job(std::to_string(i), i != c.unavailable, 1));
        board->LoadJobDetail();
        for (int i = 0; i < 6; ++i) {
            const UIJobSlot& slot = *board->slotList[static_cast<size_t>(i)];
            const bool listed = i < c.jobs;
            const bool open = listed && i != c.unavailable;
            SCOPED_TRACE(std::to_string(c.jobs) + " jobs, slot " + std::to_string(i));
            EXPECT_EQ(slot.jobNameText->GetText(), listed ? "Job " + std::to_string(i) : "");
            EXPECT_EQ(slot.missionId, listed ? std::to_string(i) : "");
            EXPECT_EQ(slot.mainButton->interactable, open);
            EXPECT_EQ(slot.availableTag->ActiveSelf(), open);
            EXPECT_EQ(slot.unavailableTag->ActiveSelf(), !open);
        }
    }
}

TEST_F(JobBoardTest, APageShowsAtMostFourLinesAndItsSlotStaysOffUntilBack) {
    // Six lines overrun the four rows, and the third job repeats the id of the first.
    board->data = {Job("a", true, 6), Job("b", true, 2), Job("a", true, 1)};
    board->Open();
    board->LoadJobDetail();
    StepFrames(1);
    gridtown::testing::EventTape taken;
    taken.Watch(board->OnRegisterMissionEvt, [](const std::string& id) { return id; });

    board->slotList[0]->mainButton->onClick.Invoke();
    EXPECT_TRUE(board->jobDescriptionPage->ActiveSelf());
    EXPECT_FALSE(board->jobSelectionMainPage->ActiveSelf());
    EXPECT_EQ(board->jobTitle->GetText(), "Job a");
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(board->descriptionList[i]->GetGameObject().ActiveSelf()) << i;
    EXPECT_FALSE(board->slotList[0]->mainButton->IsEnabled());
    // A second selection is ignored while the page is open.
    board->OnSelectJob("b");
    EXPECT_EQ(board->selectMissionId, "a");

    board->BackBtn->onClick.Invoke();
    EXPECT_EQ(board->tabIndex, 0);
    EXPECT_TRUE(board->slotList[0]->mainButton->IsEnabled());
    // Job b has two lines, so two of the rows that job a filled must be switched off again.
    board->slotList[1]->mainButton->onClick.Invoke();
    size_t shown = 0;
    for (const auto& row : board->descriptionList) shown += row->GetGameObject().ActiveSelf();
    EXPECT_EQ(shown, 2u);
    // The same id twice shows the first job's page.
    board->BackBtn->onClick.Invoke();
    board->slotList[2]->mainButton->onClick.Invoke();
    EXPECT_EQ(board->jobTitle->GetText(), "Job a");

    // Taking the job hands out its id once, closes the board and returns it to the list, ready for
    // the next opening.
    board->takeJobButton->onClick.Invoke();
    EXPECT_FALSE(board->GetGameObject().ActiveSelf());
    EXPECT_EQ(board->tabIndex, 0);
    EXPECT_EQ(taken.entries, (std::vector<std::string>{"a"}));
}

TEST_F(JobBoardTest, BackOnTheListClosesAndRestoresSignAndCamera) {
    // Camera on and sign off are set by hand, so that closing can be seen to reverse both.
    centre->CameraView->SetActive(true);
    centre->Sign->SetActive(false);
    board->Open();
    board->BackBtn->onClick.Invoke();
    EXPECT_FALSE(board->GetGameObject().ActiveSelf());
    EXPECT_FALSE(centre->CameraView->ActiveSelf());
    EXPECT_TRUE(centre->Sign->ActiveSelf());
}

TEST_F(JobBoardTest, AJobThatCannotRegisterSaysSoAndMovesNobody) {
    MissionManager* service = StartService();
    service->AddMission(gridtown::testing::KillMission("busy", 1));
    // A running mission is what blocks the request; afterwards busy must still be current.
    ASSERT_TRUE(service->RegisterMission("busy"));
    gridtown::testing::EventTape lines;
    lines.Watch(UIEvent::OnInstructionNotification, [](const std::string& t, bool) { return t; });
    centre->OnRegisterMission("taxi_job");
    EXPECT_EQ(lines.entries, (std::vector<std::string>{"This job cannot start right now."}));
    EXPECT_EQ(service->currentMission()->Id, "busy");
}

}  // namespace
