/*
 * Plays the taxi job from end to end in the booted city, once to payment and once to failure, and
 * judges it by what the frame trace, the mission store and the UI objects report. Step advances
 * one frame and turns the trace sample into a Frame. StepUntil and DriveTo repeat it until a
 * condition on that Frame holds. The tests follow the job through its instruction texts, so each
 * wait has to come in the order the job shows them. Buttons are clicked by invoking their onClick
 * events, while walking and driving go through scripted or held input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/Interactor.h"
#include "game/missions/side/DestinationEscortData.h"
#include "game/missions/side/EscortPersonWithVehicleTask.h"
#include "game/missions/side/EscortPersonWithVehicleTracker.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/missions/side/JobHandlerInteractive.h"
#include "game/missions/ui/UIJobCentreManager.h"
#include "game/missions/ui/UIJobNotificationManager.h"
#include "game/player/FrameTrace.h"
#include "game/ui/ButtonSection.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/world/AutoInteractiveUI.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;
using MissionCore::ISystemOfMission;

// The job centre two blocks from the first start, its taxi job taken on its board and played in
// the city's streets, read back every frame through the frame trace.
class TaxiJobScenario : public gridtown::testing::BootToCity {
protected:
    // Starts from WorldFixture::SetUp instead of the city fixture's own, because the tutorial
    // record has to be in place before Boot runs. The lookups follow Boot since the objects exist
    // only then, and a failed ASSERT here keeps the test body from running with null pointers.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
        centreObj = World().FindObjectByName("JobCentre_00");
        ASSERT_NE(centreObj, nullptr);
        centre = centreObj->GetComponent<JobHandlerInteractive>();
        ASSERT_NE(centre, nullptr);
        board = centre->UICanvas.Get();
        ASSERT_NE(board, nullptr);
        popup = World().FindObjectOfType<AutoInteractiveContext>();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->autoInteractive.Get(), nullptr);
    }
    // The axes are set through static calls and do not belong to the fixture, so they are zeroed
    // before the world is torn down.
    void TearDown() override {
        for (const char* axis : {"Vertical", "Horizontal", "Throttle", "Brake", "Steering"}) TouchControls::SetAxis(axis, 0);
        BootToCity::TearDown();
    }

    struct Frame {
        glm::vec3 position{0};
        std::string input;
        // Stays at -1 when the sample carries no coins, which tells a missing wallet from an empty
        // one.
        float coins = -1;
        bool hudShown = false;
        engine::Value side;  // current side mission, null when none
        engine::Value taxi;  // the running taxi job, null when none
        std::string instruction, standing;
        bool reward = false, banner = false;
        // The three helpers give a neutral answer when no job runs: false, -1 and false. Once the
        // taxi value is an object, its exitLocked, completed and timer keys must exist, since the
        // lookups are dereferenced directly.
        bool exitLocked() const { return taxi.IsObject() && taxi.Find("exitLocked")->AsBool(); }
        int completed() const { return taxi.IsObject() ? taxi.Find("completed")->AsInt() : -1; }
        // The timer key is there for the whole job but holds null until the trip is being timed.
        bool timed() const { return taxi.IsObject() && !taxi.Find("timer")->IsNull(); }
    };
    // Hides the inherited Step so that the tests get this fixture's fuller Frame. The frame runs
    // first and the sample is taken after it, so the result shows the state that frame left
    // behind.
    Frame Step() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Frame f;
        const auto base = gridtown::testing::TraceFrame::FromSample(v);
        f.position = base.position;
        f.input = base.input;
        if (const engine::Value* c = v.Find("coins"); c && !c->IsNull()) f.coins = float(c->AsDouble());
        if (const engine::Value* h = v.Find("hud"); h && h->IsObject())
            if (const engine::Value* shown = h->Find("shown")) f.hudShown = shown->AsBool();
        if (const engine::Value* s = v.Find("sideMission")) f.side = *s;
        if (const engine::Value* t = v.Find("taxiJob")) f.taxi = *t;
        // Without a job HUD the texts stay empty and the flags false, so waits on an instruction
        // simply go on waiting.
        if (const engine::Value* j = v.Find("jobHud"); j && j->IsObject()) {
            f.instruction = j->Find("instruction")->AsString();
            f.standing = j->Find("standing")->AsString();
            f.reward = j->Find("reward")->AsBool();
            f.banner = j->Find("banner")->AsBool();
        }
        return f;
    }
    template <class Done>
    Frame StepUntil(Done done, int frames, const char* what) {
        // Takes one step before the first test of done, so a limit of 240 allows up to 241 frames.
        // done is called again after the loop and must therefore give the same answer twice for
        // one Frame. A timeout is recorded without stopping the test, and the last Frame is still
        // returned.
        Frame f = Step();
        for (int i = 0; i < frames && !done(f); ++i) f = Step();
        EXPECT_TRUE(done(f)) << what << " (player at " << f.position.x << ", " << f.position.z << ")";
        return f;
    }
    void Script(const std::string& address) {
        // The address is relative to the content root. A failed ASSERT leaves only this helper, so
        // the caller carries on.
        const std::string path = (engine::ContentDatabase::Get().Root() / address).string();
        ASSERT_TRUE(engine::InputSystem::Current()->RunScriptFile(path)) << path;
    }
    // A seed whose taxi job has one fare, from the first pick-up to the first drop-off: both lie
    // ahead of the cab on its own street.
    static uint64_t SeedForTheCabStreetFare() {
        auto asset = engine::ContentDatabase::Get().LoadAsset<MissionCore::DestinationEscortData>("data/missions/TaxiJob.json");
        const glm::vec3 pick = asset->Sample.PickUpSpawnPoints[0].PickupPoint;
        const glm::vec3 drop = asset->Sample.DropAndDestinationPoints[0].DropPoint;
        for (uint64_t seed = 1; seed < 5000; ++seed) {
            // Reseeds the global generator for every try, so the seed found is useful only if it
            // is set again just before the game makes its own mission. The points are compared
            // exactly, which works only for a fare that uses the table's first entries unchanged.
            engine::Random::Seed(seed);
            auto mission = asset->GenerateMission();
            auto task = std::dynamic_pointer_cast<MissionCore::EscortPersonWithVehicleTask>(mission->tasks[0]);
            if (task->Info.size() == 1 && task->Info[0].PickupPoint == pick && task->Info[0].DropPoint == drop) return seed;
        }
        // The search starts at 1, which leaves 0 free to mean that no seed fits.
        return 0;
    }
    // Walks into the centre's doorway and answers its popup.
    Frame WalkIn(bool accept, uint64_t seed = 0) {
        const glm::vec3 door = centreObj->GetTransform().GetPosition();
        Frame f;
        // After an accepted walk-in the doorway only re-arms on the next entry, 2 s on.
        for (int attempt = 0; attempt < 2 && !popup->OnActive; ++attempt) {
            // Stands the player 3.5 m before the door, facing +z towards it and slightly raised so
            // he settles on the ground. On a second attempt this also takes him out of the
            // doorway, so walking in counts as a new entry.
            Local()->MoveController()->SetPositionAndRotation(door + glm::vec3(0, 0.2f, -3.5f), glm::quat(1, 0, 0, 0));
            // The second wait of 2.5 s outlasts the 2 s the doorway needs to re-arm.
            StepSeconds(attempt ? 2.5f : 1.0f);
            Script("input/JobCentreWalkIn.json");
            for (int i = 0; i < 240 && !popup->OnActive; ++i) f = Step();
        }
        EXPECT_TRUE(popup->OnActive) << "the popup never asked";
        // Seeded after the walk, so random draws made by the frames on the way in cannot shift the
        // sequence. Zero leaves the generator as it is.
        if (seed) engine::Random::Seed(seed);
        AutoInteractiveUI* view = popup->autoInteractive.Get();
        (accept ? view->AcceptBtn : view->CloseBtn)->onClick.Invoke();
        return Step();
    }
    // From the open board: the taxi's page, Take job, and the fade that puts the player by the cab.
    Frame TakeTaxi() {
        // Slot 0 is the taxi job. The step after the click lets its page open before Take job is
        // pressed.
        board->slotList[0]->mainButton->onClick.Invoke();
        Step();
        board->takeJobButton->onClick.Invoke();
        return StepUntil([](const Frame& f) { return f.instruction == "Get in the target cab"; }, 240,
                         "the job never asked for the cab");
    }
    // Looked up afresh on each call; null while no job tracker is in the world.
    EscortPersonWithVehicleTracker* Job() { return World().FindObjectOfType<EscortPersonWithVehicleTracker>(); }

    // Drives the cab along its street (+z) towards z until done; the job's forced stop takes over
    // at a marker. Every frame must satisfy check.
    template <class Done, class Check>
    Frame DriveTo(VehicleInteractive& cab, float z, Done done, Check check, int frames = 60 * 40) {
        const engine::Transform& t = cab.GetGameObject().GetTransform();
        auto* controller = cab.GetGameObject().GetComponent<VehicleController>();
        Frame f = Step();
        for (int i = 0; i < frames && !done(f); ++i) {
            const glm::vec3 at = t.GetPosition(), fwd = t.Forward();
            // Distance still to go along +z; it turns negative once the cab has passed z, which
            // the cruise formula clamps to zero before taking the root.
            const float left = z - at.z, speed = controller->m_speed;
            // Slows at 4 m/s2 so it stands still about a metre short of z.
            const float cruise = std::min(14.0f, std::sqrt(8.0f * std::max(left - 1.0f, 0.0f)));
            // Throttle and brake leave a band of 0.5 m/s either side of cruise where the cab
            // coasts, so the two never fight. With 9 m left, cruise is sqrt(8 * 8) = 8 m/s:
            // throttle below 7.5, brake above 8.5. The 14 m/s cap gives way to slowing at 25.5 m,
            // since 14 * 14 / 8 = 24.5 plus the one metre margin.
            TouchControls::SetAxis("Throttle", speed < cruise - 0.5f ? 1.0f : 0.0f);
            TouchControls::SetAxis("Brake", speed > cruise + 0.5f ? 1.0f : 0.0f);
            // Holds the cab on the line x = 3.5. The first term steers towards the line, the
            // second against the sideways heading so the cab does not weave across it. At x = 1.5
            // and pointing straight, this gives 0.25 * 2 = 0.5; once fwd.x reaches 0.25 the second
            // term takes off 0.5 and the wheel is centred.
            TouchControls::SetAxis("Steering", std::clamp(0.25f * (3.5f - at.x) + 2.0f * -fwd.x, -1.0f, 1.0f));
            f = Step();
            // Runs on the frame that ends the drive too, so whatever makes done true must also be
            // acceptable to check.
            check(f);
        }
        // Released whether or not the cab arrived, so later waits do not run with the pedals held.
        for (const char* axis : {"Throttle", "Brake", "Steering"}) TouchControls::SetAxis(axis, 0);
        EXPECT_TRUE(done(f)) << "the cab stopped at " << t.GetPosition().z << " short of " << z;
        return f;
    }

    // These four point at objects the world owns; they are found in SetUp and not freed here.
    engine::GameObject* centreObj = nullptr;
    JobHandlerInteractive* centre = nullptr;
    UIJobCentreManager* board = nullptr;
    AutoInteractiveContext* popup = nullptr;
};

TEST_F(TaxiJobScenario, AFareIsPickedUpDroppedOffAndPaidAfterTheReturn) {
    const uint64_t seed = SeedForTheCabStreetFare();
    ASSERT_NE(seed, 0u);
    engine::GameObject* onFoot = World().FindObjectByName("OnFootControls");
    Frame f = Step();
    const float coinsBefore = f.coins;
    // Fails if the trace has no coins at all, as the default is -1.
    ASSERT_GE(coinsBefore, 0);
    EXPECT_TRUE(f.side.IsNull());

    // Walking in asks first; the on-foot controls hide while it asks.
    Local()->MoveController()->SetPositionAndRotation(centreObj->GetTransform().GetPosition() + glm::vec3(0, 0.2f, -3.5f),
                                                      glm::quat(1, 0, 0, 0));
    // Walks in step by step instead of calling WalkIn, because the hidden controls have to be read
    // between the popup and its answer.
    StepSeconds(1.0f);
    Script("input/JobCentreWalkIn.json");
    f = StepUntil([&](const Frame&) { return popup->OnActive; }, 240, "the popup never asked");
    StepFrames(2);
    if (onFoot) EXPECT_FALSE(onFoot->ActiveInHierarchy()) << "the controls hide while the popup asks";
    // Set right before accepting, so the job draws its fare from the same generator state as the
    // search did. The single trip asserted further down depends on it.
    engine::Random::Seed(seed);
    popup->autoInteractive->AcceptBtn->onClick.Invoke();
    f = Step();

    // The board replaces the HUD and the player under its own camera.
    ASSERT_TRUE(board->GetGameObject().ActiveSelf());
    EXPECT_FALSE(f.hudShown);
    EXPECT_FALSE(Local()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(centre->CameraView->ActiveSelf());
    EXPECT_FALSE(centre->Sign->ActiveSelf());
    ASSERT_EQ(board->slotList.size(), 6u);
    EXPECT_EQ(board->slotList[0]->jobNameText->GetText(), "Taxi driver");
    EXPECT_TRUE(board->slotList[0]->mainButton->interactable);
    EXPECT_EQ(board->slotList[1]->jobNameText->GetText(), "Delivery driver");
    for (size_t i = 1; i < 6; ++i) EXPECT_FALSE(board->slotList[i]->mainButton->interactable) << "slot " << i;
    board->slotList[0]->mainButton->onClick.Invoke();
    Step();
    EXPECT_TRUE(board->jobDescriptionPage->ActiveSelf());
    EXPECT_EQ(board->jobTitle->GetText(), "Taxi driver");
    ASSERT_EQ(board->descriptionList.size(), 4u);
    for (const auto& row : board->descriptionList) EXPECT_TRUE(row->GetGameObject().ActiveSelf());

    board->takeJobButton->onClick.Invoke();
    f = StepUntil([](const Frame& f) { return f.instruction == "Get in the target cab"; }, 240,
                  "the job never asked for the cab");
    ASSERT_TRUE(f.side.IsObject());
    EXPECT_EQ(f.side.Find("id")->AsString(), "taxi_job");
    EXPECT_EQ(f.side.Find("status")->AsInt(), 2);
    EXPECT_TRUE(f.hudShown);
    // The player is still free to leave here; the lock comes only once the job has taken the cab
    // over.
    EXPECT_FALSE(f.exitLocked());
    EscortPersonWithVehicleTracker* job = Job();
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(job->PassengerTripStatusList.size(), 1u);
    VehicleInteractive* cab = job->Cab();
    ASSERT_NE(cab, nullptr);
    // Copied before the wait, because it is the fixed point the player must turn up next to.
    const glm::vec3 cabAt = cab->GetGameObject().GetTransform().GetPosition();
    f = StepUntil([&](const Frame& g) { return glm::distance(g.position, cabAt) < 8.0f; }, 120,
                  "the fade never put the player by the cab");

    // While it runs, the centre answers that the job comes first.
    centre->OnInteract(Local()->InteractorController<Interactor>());
    f = Step();
    EXPECT_EQ(f.instruction, "You must finish your job first!");
    EXPECT_FALSE(board->GetGameObject().ActiveSelf());

    // The walk-up sometimes leaves the player turned from the door; a second try gets in.
    ASSERT_TRUE(EnterVehicle(cab->GetGameObject()) || EnterVehicle(cab->GetGameObject()));
    f = StepUntil([](const Frame& f) { return f.exitLocked() && f.standing == "Complete taxi fares 0/1"; }, 120,
                  "the job never took the cab");
    EXPECT_EQ(f.instruction, "Drive to destination to pick up passenger.");

    // A copy, so the pick-up and drop-off points stay put whatever the job does to its own list.
    const EscortPersonWithVehicleTracker::PassengerTripStatus trip = job->PassengerTripStatusList[0];
    // Holds from the moment the cab is taken until the drop-off: the mission stays active, the
    // player locked in, and no money moves. Its ASSERT leaves only the lambda, so a failure is
    // recorded while the drive goes on.
    auto running = [&](const Frame& g) {
        ASSERT_TRUE(g.side.IsObject());
        EXPECT_EQ(g.side.Find("status")->AsInt(), 2);
        EXPECT_TRUE(g.exitLocked());
        EXPECT_FALSE(g.banner);
        EXPECT_EQ(g.coins, coinsBefore);
    };
    // Stopped at the marker the job holds the cab while the passenger walks round and gets in.
    DriveTo(*cab, trip.PickUpPoint.z, [](const Frame& g) { return g.taxi.IsObject() && g.taxi.Find("boarding")->AsBool() && g.instruction == "Wait for the passenger to enter the car."; }, running);
    // The timer starting is taken as the sign that the passenger is seated; the drive instruction
    // and the cleared boarding flag may follow some frames later.
    f = StepUntil([](const Frame& f) { return f.timed(); }, 60 * 20, "the passenger never got in");
    running(f);
    f = StepUntil([](const Frame& f) { return f.instruction == "Drive to the marked destination."; }, 60, "no drive line");
    EXPECT_FALSE(f.taxi.Find("boarding")->AsBool());

    DriveTo(*cab, trip.DropPoint.z, [](const Frame& g) { return g.instruction == "Wait till the passenger exit the cab and leave."; }, running);
    f = StepUntil([](const Frame& f) { return f.completed() == 1; }, 60 * 20, "the passenger never got out");
    EXPECT_EQ(f.standing, "Complete taxi fares 1/1");
    f = StepUntil([](const Frame& f) { return f.instruction == "Return to job center"; }, 30, "no way back");
    // Dropping the fare off neither frees the player nor pays him; both wait for the return.
    EXPECT_TRUE(f.exitLocked());
    EXPECT_EQ(f.coins, coinsBefore);

    // The way back round the blocks is not part of the job's checks: the cab is put a few metres
    // short of the return marker, then driven onto it.
    engine::Rigidbody* body = cab->GetGameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Placed 8 m before the marker facing +z, the direction DriveTo works in, and lifted so the
    // wheels settle from above. DriveTo then starts with a cruise speed of sqrt(8 * 7), about 7.5
    // m/s.
    body->SetPosition(job->ReturnPosition + glm::vec3(0, 0.3f, -8));
    body->SetRotation(glm::quat(1, 0, 0, 0));
    // Moving the body does not stop it by itself, so leftover motion is cleared before the cab
    // settles.
    body->SetVelocity(glm::vec3(0));
    body->SetAngularVelocity(glm::vec3(0));
    StepSeconds(0.5f);
    // Passes an empty check instead of running, because the payment may already show on the frame
    // that reports the finish.
    DriveTo(*cab, job->ReturnPosition.z, [](const Frame& g) { return g.instruction == "Finished"; }, [](const Frame&) {});
    // Paid at once, then the reward panel.
    f = StepUntil([](const Frame& f) { return f.reward; }, 60 * 4, "no reward panel");
    EXPECT_EQ(f.coins, coinsBefore + 50) << "one short fare pays the minimum";
    EXPECT_FALSE(f.hudShown);

    StepSeconds(5.5f);
    UIJobNotificationManager* hud = World().FindObjectOfType<UIJobNotificationManager>();
    ASSERT_NE(hud, nullptr);
    hud->buttonSection->BtnLeave.button->onClick.Invoke();
    f = StepUntil([](const Frame& f) { return f.taxi.IsNull() && f.input == "CHARACTER"; }, 60 * 4, "the job never closed");
    // Runs on a little so that a second payment or a HUD that hides again would show in the checks
    // below.
    for (int i = 0; i < 30; ++i) f = Step();
    EXPECT_TRUE(f.side.IsNull());
    EXPECT_TRUE(f.hudShown);
    EXPECT_EQ(f.coins, coinsBefore + 50);
    MissionCore::MissionPtr stored;
    // The record outlives the job: it can still be fetched after closing, only no longer active.
    ASSERT_TRUE(ISystemOfMission::Instance()->TryGetMissionById("taxi_job", stored));
    EXPECT_EQ(stored->statusMission, MissionCore::IMissionForm::Status::Not_Active);
}

TEST_F(TaxiJobScenario, WalkingAwayFromTheCabFailsTheJobWithTheBanner) {
    // No seed is needed, since this job fails before any fare is driven.
    Frame f = WalkIn(true);
    ASSERT_TRUE(board->GetGameObject().ActiveSelf());
    f = TakeTaxi();
    EscortPersonWithVehicleTracker* job = Job();
    ASSERT_NE(job, nullptr);
    int failures = 0;
    // Counts instead of setting a flag, so a failure reported twice is caught, both at the banner
    // and after the job has closed.
    job->OnFailMission.Add(job, [&] { ++failures; });
    const float coinsBefore = f.coins;

    // Away from the cab (south, down the sidewalk) until the banner comes.
    Local()->MoveController()->SetPositionAndRotation(f.position + glm::vec3(0, 0.2f, 0),
                                                      glm::quat(glm::vec3(0, glm::radians(180.0f), 0)));
    Script("input/TaxiWalkAway.json");
    f = StepUntil([](const Frame& f) { return f.banner; }, 60 * 45, "no failure banner");
    EXPECT_EQ(failures, 1);
    // The tracker and its cab are still there at the banner; the job ends only after Leave is
    // clicked.
    EXPECT_GT(glm::distance(f.position, job->Cab()->GetGameObject().GetTransform().GetPosition()), 30.0f);
    EXPECT_FALSE(f.hudShown);

    StepSeconds(5.5f);
    World().FindObjectOfType<UIJobNotificationManager>()->buttonSection->BtnLeave.button->onClick.Invoke();
    f = StepUntil([](const Frame& f) { return f.taxi.IsNull(); }, 60 * 4, "the failed job never ended");
    for (int i = 0; i < 30; ++i) f = Step();
    EXPECT_TRUE(f.side.IsNull());
    EXPECT_TRUE(f.hudShown);
    EXPECT_EQ(f.coins, coinsBefore);
    EXPECT_EQ(failures, 1);

    // A finished (here failed) job is offered afresh and taken again from a new record.
    MissionCore::MissionPtr before;
    // Fetched before the centre is entered again, while the store still holds the failed job's
    // record.
    ASSERT_TRUE(ISystemOfMission::Instance()->TryGetMissionById("taxi_job", before));
    f = WalkIn(true);
    ASSERT_TRUE(board->GetGameObject().ActiveSelf());
    f = TakeTaxi();
    MissionCore::MissionPtr again;
    ASSERT_TRUE(ISystemOfMission::Instance()->TryGetMissionById("taxi_job", again));
    // Compares the pointers, so a reset of the old record would not pass; the second job has to be
    // a new object.
    EXPECT_NE(before, again);
    EXPECT_EQ(f.side.Find("status")->AsInt(), 2);
}

}  // namespace
