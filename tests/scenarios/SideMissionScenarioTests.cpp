/*
 * Runs side missions in the booted city, from registration through tracking to the result page.
 * The first fixture talks to the mission service directly and checks what a restart keeps. The
 * second moves the player onto a mission point, accepts the offer, lets the mission's tracker run
 * and reads the outcome from the trace, the HUD and the police. Its read helper steps a frame
 * before it samples, so polling with it also moves the game on. Objects looked up in one run or
 * mission are looked up again for the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Value.h"
#include "game/framework/UIEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/EntityHealth.h"
#include "game/missions/side/ActiveMissionController.h"
#include "game/missions/side/CreatorMission.h"
#include "game/missions/side/GotoDestinationTracker.h"
#include "game/missions/side/KillTargetTracker.h"
#include "game/missions/side/RegisterMission.h"
#include "game/missions/side/RenderHUDController.h"
#include "game/missions/side/ScanMissionAroundPlayer.h"
#include "game/missions/side/SurvivalTracker.h"
#include "game/missions/story/modules/DefendMissionUIController.h"
#include "game/missions/ui/MissionDoneUIController.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/ui/MissionDetailsUIController.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/vehicles/VehicleInteractive.h"
#include "engine/physics/Collider.h"
#include "game/missions/side/GotoDestinationData.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/missions/ui/UIJobNotificationManager.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"

namespace {

using MissionCore::ISystemOfMission;

class SideMissionsInTheCity : public gridtown::testing::BootToCity {
protected:
    // Returns a copy, because the sample it is taken from ends with the function. Without an entry
    // it gives a default value, which the tests check with IsNull().
    engine::Value SideMission() {
        const engine::Value all = FrameTrace::Sample(World());
        const engine::Value* v = all.Find("sideMission");
        return v ? *v : engine::Value();
    }
};

// The City holds the service, the tracker factory and the job HUD; a registered mission is
// current in the trace, and after quitting and booting again it is back, waiting.
TEST_F(SideMissionsInTheCity, ARegisteredMissionComesBackWaitingAfterARestart) {
    ISystemOfMission* service = ISystemOfMission::Instance();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->isLoaded());
    ASSERT_NE(World().FindObjectOfType<CreatorMission>(), nullptr);
    auto* hud = World().FindObjectOfType<UIJobNotificationManager>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(SideMission().IsNull());

    auto asset = engine::ContentDatabase::Get().LoadAsset<MissionCore::GotoDestinationData>(
        "data/missions/GotoMarket.json");
    ASSERT_NE(asset, nullptr);
    // The service has to know a mission before it can be registered by id: the asset generates it,
    // AddMission hands it over and RegisterMission makes it current.
    service->AddMission(asset->GenerateMission());
    ASSERT_TRUE(service->RegisterMission("goto_market"));
    Step();
    // Kept in a local so that the pointers returned by Find stay valid over the checks below.
    const engine::Value current = SideMission();
    ASSERT_TRUE(current.IsObject());
    EXPECT_EQ(current.Find("id")->AsString(), "goto_market");
    EXPECT_EQ(current.Find("status")->AsInt(), 2);
    EXPECT_EQ(current.Find("taskIndex")->AsInt(), 0);
    EXPECT_EQ(current.Find("taskStatus")->AsInt(), 2);

    // The job HUD answers the hub in the running game.
    UIEvent::OnInstructionNotification.Raise("Go to the market", false);
    // No frame is stepped after the event is raised, so the HUD has to set its text within the
    // call itself.
    EXPECT_EQ(hud->notifTxt->GetText(), "Go to the market");

    Restart();
    // Fetched again, since the earlier pointer belongs to the run that has just ended.
    service = ISystemOfMission::Instance();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->isLoaded());
    MissionCore::MissionPtr mission;
    ASSERT_TRUE(service->TryGetMissionById("goto_market", mission));
    // The mission was active when the game ended. The id is kept over the restart but the activity
    // is not: both the mission and its first task come back inactive, and nothing is current until
    // it is registered again.
    EXPECT_EQ(mission->statusMission, MissionCore::IMissionForm::Status::Not_Active);
    EXPECT_EQ(mission->tasks[0]->StatusTask, MissionCore::ITaskOfMission::Status::Not_active);
    EXPECT_FALSE(service->HasAnyMissionActivated());
    Step();
    EXPECT_TRUE(SideMission().IsNull());
}

// ---- the city's mission points ----------------------------------------------------------------

class MissionPointsInTheCity : public gridtown::testing::BootToCity {
protected:
    // Calls the base fixture's SetUp directly and boots by itself, because the tutorial record has
    // to be seeded between the two steps.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    // One frame of the trace as far as mission points go. Without a current mission the id is
    // empty and the status -1; offer and result stay null while their pages are not shown.
    struct Points {
        std::vector<std::string> shown;
        engine::Value offer, result;
        std::vector<std::string> finished;
        std::string current;
        int status = -1;
        float coins = -1;
    };
    // Steps one frame and then samples, so the result includes what the last action caused. Two
    // calls in a row describe two different frames, and a loop of 120 reads lasts 120 frames.
    Points Read() {
        StepFrames(1);
        const engine::Value all = FrameTrace::Sample(World());
        Points p;
        if (const engine::Value* v = all.Find("missionPoints"); v && v->IsObject()) {
            // Once the entry is an object, its fields are read without a null check, so the trace
            // has to write shown, offer, result and finished together.
            for (size_t i = 0; i < v->Find("shown")->Size(); ++i) p.shown.push_back(v->Find("shown")->At(i).AsString());
            p.offer = *v->Find("offer");
            p.result = *v->Find("result");
            for (size_t i = 0; i < v->Find("finished")->Size(); ++i)
                p.finished.push_back(v->Find("finished")->At(i).AsString());
        }
        if (const engine::Value* m = all.Find("sideMission"); m && m->IsObject()) {
            p.current = m->Find("id")->AsString();
            p.status = m->Find("status")->AsInt();
        }
        if (const engine::Value* c = all.Find("coins"); c && !c->IsNull()) p.coins = static_cast<float>(c->AsDouble());
        return p;
    }
    // Finds a point by the id of its mission. Points without a mission are skipped, and an unknown
    // id gives null, which callers such as WalkInto do not check.
    RegisterMission* Point(const std::string& id) {
        for (auto* p : World().FindObjectsOfType<RegisterMission>(true))
            if (p->mission && p->mission->missionId == id) return p;
        return nullptr;
    }
    void TeleportTo(glm::vec3 at) {
        // Lifted by 0.2 so that the character does not start inside the ground, and turned to the
        // identity rotation. The three frames that follow let physics notice the new place.
        Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, 0), glm::quat(1, 0, 0, 0));
        StepFrames(3);
    }
    // Steps in from 4 m off the point; true once the offer shows.
    bool WalkInto(const std::string& id) {
        const glm::vec3 at = Point(id)->GetTransform().GetPosition();
        // Being placed 4 m away first makes the next move a fresh entry into the point's trigger.
        // A player who already stood inside would cause no new one.
        TeleportTo(at + glm::vec3(4, 0, 0));
        TeleportTo(at);
        // The offer may take a few frames to appear, so up to 30 are polled. On success the frame
        // that showed it has already been consumed by Read.
        for (int frame = 0; frame < 30; ++frame)
            if (!Read().offer.IsNull()) return true;
        return false;
    }
    // Waits out the countdown and presses Continue.
    void Accept() {
        auto* offer = World().FindObjectOfType<MissionDetailsUIController>(true);
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(offer->continueBtn->interactable) << "locked while counting down";
        // A little longer than the countdown, so that the button has been unlocked and relabelled
        // by the time it is pressed.
        StepSeconds(3.2f);
        EXPECT_EQ(offer->textOfContinueBtn->GetText(), "CONTINUE");
        offer->continueBtn->Press();
        StepFrames(2);
    }
    // The page has several continue buttons. The first one visible in the hierarchy is pressed,
    // and the loop stops there, because the press may change which of them are active.
    void CloseResult() {
        auto* result = World().FindObjectOfType<MissionDoneUIController>(true);
        for (const auto& b : result->continueBtn)
            if (b && b->GetGameObject().ActiveInHierarchy()) {
                b->Press();
                break;
            }
        StepFrames(2);
    }
    static bool Has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

// Past the tutorial the city shows one point per kind. Walking into the go-to point offers it;
// Continue after the countdown takes it and hides every marker; the route is reached point by
// point (marker on each), and the win page counts the 150 coins; the finished id is stored and
// the next go-to point shows.
TEST_F(MissionPointsInTheCity, TheGoToMissionIsOfferedTakenWalkedAndPaid) {
    Points p = Read();
    // The points appear some frames after the boot. The loop ends as soon as three are shown, and
    // after 120 frames at the latest, leaving the assertion below to report what is missing.
    for (int frame = 0; frame < 120 && p.shown.size() < 3; ++frame) p = Read();
    // Sorted because the order in which the trace lists the points does not matter here.
    std::sort(p.shown.begin(), p.shown.end());
    ASSERT_EQ(p.shown, (std::vector<std::string>{"goto_point_00", "kill_point_00", "survival_point_00"}));
    EXPECT_EQ(p.current, "");

    ASSERT_TRUE(WalkInto("goto_point_00"));
    p = Read();
    EXPECT_EQ(p.offer.AsString(), "Delivery run 1");
    // The HUD's top bar and the touch controls stand aside while the offer shows.
    auto* hudRoot = World().FindObjectOfType<UIGamePlayManager>();
    ASSERT_NE(hudRoot, nullptr);
    auto* detailsPopup = World().FindObjectOfType<MissionDetailsUIController>(true);
    EXPECT_FALSE(hudRoot->TopGamePlay->GetGameObject().ActiveSelf());
    EXPECT_FALSE(detailsPopup->touchControlsCanvas->ActiveSelf());
    EXPECT_EQ(p.current, "") << "nothing is taken before Continue";
    Accept();
    p = Read();
    EXPECT_TRUE(hudRoot->TopGamePlay->GetGameObject().ActiveSelf());
    EXPECT_TRUE(detailsPopup->touchControlsCanvas->ActiveSelf());
    EXPECT_EQ(p.current, "goto_point_00");
    EXPECT_EQ(p.status, 2);
    EXPECT_TRUE(p.shown.empty());
    EXPECT_TRUE(p.offer.IsNull());

    auto* tracker = World().FindObjectOfType<GotoDestinationTracker>();
    ASSERT_NE(tracker, nullptr);
    // Copied, so the positions remain usable when the mission ends at the last point and the
    // tracker goes with it.
    const std::vector<glm::vec3> route = tracker->listPointInMission;
    ASSERT_EQ(route.size(), 3u);
    const float coinsBefore = p.coins;
    for (size_t i = 0; i < route.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(tracker->HUD);
        // Checked before the player moves: the marker has to stand on the point that is still to
        // be reached.
        EXPECT_LT(glm::distance(tracker->HUD->GetPosition(), route[i]), 0.2f) << "the marker stands on the point";
        TeleportTo(route[i]);
        // While the mission runs, frame after frame: current, active, no marker, no coins yet.
        for (int frame = 0; frame < 3 && i + 1 < route.size(); ++frame) {
            const Points f = Read();
            EXPECT_EQ(f.current, "goto_point_00");
            EXPECT_EQ(f.status, 2);
            EXPECT_TRUE(f.shown.empty());
            EXPECT_EQ(f.coins, coinsBefore);
            EXPECT_FALSE(Has(f.finished, "goto_point_00"));
        }
        // Arriving at point 0 makes 1 the next index, and arriving at point 1 makes it 2. The
        // condition also keeps the tracker from being touched after the last arrival.
        if (i + 1 < route.size()) EXPECT_EQ(tracker->indexNode, static_cast<int>(i + 1));
    }
    p = Read();
    EXPECT_EQ(p.current, "");
    EXPECT_EQ(p.result.AsString(), "win");
    EXPECT_TRUE(Has(p.finished, "goto_point_00"));
    // The reward is counted up on the win page, not paid at once, so the sum is compared after the
    // count has had time to finish.
    StepSeconds(1.2f);
    p = Read();
    EXPECT_EQ(p.coins - coinsBefore, 150);
    auto* result = World().FindObjectOfType<MissionDoneUIController>(true);
    EXPECT_EQ(result->money->GetText(), "150");
    CloseResult();
    p = Read();
    EXPECT_TRUE(p.result.IsNull());
    // The next go-to point in the order the scan found them.
    auto* scan = World().FindObjectOfType<ScanMissionAroundPlayer>();
    ASSERT_NE(scan, nullptr);
    // Keyed by mission kind: 0 holds the go-to points, and the kill test reads its own under 1.
    // The list keeps finished points, so the next one to show is at index 1, whatever its id is.
    const auto& gotoPoints = scan->DicRegisterActive[0];
    ASSERT_EQ(gotoPoints.size(), 3u);
    EXPECT_EQ(gotoPoints[0]->mission->missionId, "goto_point_00");
    EXPECT_TRUE(Has(p.shown, gotoPoints[1]->mission->missionId)) << ::testing::PrintToString(p.shown);
    EXPECT_FALSE(Has(p.shown, "goto_point_00"));
    EXPECT_TRUE(Has(p.shown, "kill_point_00"));

    // Stored: after a restart the point stays used and the next one shows.
    Restart();
    // Read from the new run, so the finished id can only have come from storage.
    p = Read();
    for (int frame = 0; frame < 120 && p.shown.size() < 3; ++frame) p = Read();
    EXPECT_TRUE(Has(p.finished, "goto_point_00"));
}

// The kill target comes with its marker and the police off; killing it pays 300 and brings the
// police back. On the next kill point the player dies instead: the mission waits again and the
// points come back after the respawn.
TEST_F(MissionPointsInTheCity, TheKillTargetIsWonAndADeathResetsTheNext) {
    Points p = Read();
    for (int frame = 0; frame < 120 && p.shown.size() < 3; ++frame) p = Read();
    ASSERT_TRUE(WalkInto("kill_point_00"));
    Accept();
    ASSERT_EQ(Read().current, "kill_point_00");
    ASSERT_NE(PoliceManager::Instance(), nullptr);
    // The police are switched off for as long as the mission lasts, and the checks further down
    // expect them back after a win and after a death alike.
    EXPECT_FALSE(PoliceManager::Instance()->IsActive);
    auto* tracker = World().FindObjectOfType<KillTargetTracker>();
    ASSERT_NE(tracker, nullptr);
    // The target is spawned after the mission starts, so it is awaited for up to 300 frames before
    // the test relies on it.
    for (int frame = 0; frame < 300 && !tracker->healthTarget; ++frame) StepFrames(1);
    ASSERT_TRUE(tracker->healthTarget) << "no target bot";
    StepFrames(5);
    ASSERT_TRUE(tracker->hud);
    const glm::vec3 bot = tracker->bot->GetTransform().GetPosition();
    // The marker floats 2 m above the target. The tolerance of 0.3 leaves room for small movements
    // of the bot between the frames.
    EXPECT_NEAR(tracker->hud->GetPosition().y, bot.y + 2, 0.3f);
    // Knocked down, the target's marker rides its ragdoll.
    auto* ragdoll = tracker->bot->GetGameObject().GetComponent<NPCRagdollAvatar>();
    ASSERT_NE(ragdoll, nullptr);
    // The ragdoll is a separate object that falls away from the bot's own position, so the marker
    // has to change what it follows.
    ASSERT_NE(ragdoll->SpawnRagdoll(bot, tracker->bot->GetTransform().GetRotation(), glm::vec3(0, 0, 1), 2, false),
              nullptr);
    StepFrames(10);
    ASSERT_TRUE(ragdoll->IsRagdolled);
    ASSERT_NE(ragdoll->RagdollObject(), nullptr);
    EXPECT_LT(glm::distance(tracker->hud->GetPosition(), ragdoll->RagdollObject()->GetPosition() + glm::vec3(0, 2, 0)),
              0.3f);
    const float coinsBefore = Read().coins;
    tracker->healthTarget->KillInstantly();
    // Covers both the end of the mission and the counting of the coins on the win page.
    StepSeconds(1.3f);
    p = Read();
    EXPECT_EQ(p.current, "");
    EXPECT_EQ(p.result.AsString(), "win");
    EXPECT_EQ(p.coins - coinsBefore, 300);
    EXPECT_TRUE(PoliceManager::Instance()->IsActive);
    CloseResult();
    p = Read();
    auto* scan = World().FindObjectOfType<ScanMissionAroundPlayer>();
    ASSERT_NE(scan, nullptr);
    // The first index is the kind, the second the place in the scan's order: [1][1] is the second
    // kill point, shown once the first is finished.
    const std::string nextKill = scan->DicRegisterActive[1][1]->mission->missionId;
    EXPECT_TRUE(Has(p.shown, nextKill));

    ASSERT_TRUE(WalkInto(nextKill));
    Accept();
    ASSERT_EQ(Read().current, nextKill);
    Local()->CharacterHealth()->KillInstantly();
    StepFrames(3);
    p = Read();
    EXPECT_EQ(p.current, "");
    // A death does not finish the mission, so the same point has to be offered again later.
    EXPECT_FALSE(Has(p.finished, nextKill));
    EXPECT_TRUE(PoliceManager::Instance()->IsActive);
    // The local character or its health may be missing around the respawn, so each link is tested
    // before the next is used.
    auto alive = [&] { return Local() && Local()->CharacterHealth() && Local()->CharacterHealth()->IsAlive(); };
    for (int frame = 0; frame < 900 && !alive(); ++frame) StepFrames(1);
    StepSeconds(1.0f);
    EXPECT_TRUE(Has(Read().shown, nextKill)) << "the point waits again";
}

// The survival stand: the police go off, the start zone starts it, attackers join one per 2.5 s
// up to 4 while the HUD counts; holding out 60 s pays 500. The next stand is left through its
// area's edge: the lose page, the mission waiting again.
TEST_F(MissionPointsInTheCity, TheSurvivalStandIsHeldThenLeft) {
    Points p = Read();
    for (int frame = 0; frame < 120 && p.shown.size() < 3; ++frame) p = Read();
    ASSERT_TRUE(WalkInto("survival_point_00"));
    Accept();
    ASSERT_EQ(Read().current, "survival_point_00");
    EXPECT_FALSE(PoliceManager::Instance()->IsActive);
    auto* tracker = World().FindObjectOfType<SurvivalTracker>();
    ASSERT_NE(tracker, nullptr);
    auto* hud = World().FindObjectOfType<DefendMissionUIController>(true);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->content->ActiveSelf());
    auto* zone = World().FindObjectOfType<ActiveMissionController>();
    ASSERT_NE(zone, nullptr);
    // Keeps the attackers from ending the stand early, since a dead player loses the mission. It
    // also stays set for the second stand, which is therefore lost by leaving the area and not by
    // dying.
    Local()->CharacterHealth()->IsImmortal = true;
    TeleportTo(zone->GetTransform().GetPosition());
    StepFrames(3);
    ASSERT_TRUE(tracker->isStart);
    StepSeconds(0.3f);
    // Bots alive plus bots killed gives the number that have joined, so an attacker that dies
    // early is still counted.
    EXPECT_EQ(tracker->listBots.size() + static_cast<size_t>(tracker->killCounter), 1u);
    StepSeconds(2.5f);
    // 2.8 s after the start the second attacker, due at 2.5 s, has joined and the third, due at 5
    // s, has not.
    EXPECT_EQ(tracker->listBots.size() + static_cast<size_t>(tracker->killCounter), 2u);
    StepSeconds(10);
    // At one per 2.5 s, six would have joined by 12.8 s: at 0, 2.5, 5, 7.5, 10 and 12.5. The limit
    // keeps at most four of them in the field.
    EXPECT_LE(tracker->listBots.size(), 4u);
    const float coinsBefore = Read().coins;
    // Brings the stand to 62.8 s in total, just past the 60 s that have to be held.
    StepSeconds(50);
    p = Read();
    EXPECT_EQ(p.current, "");
    EXPECT_EQ(p.result.AsString(), "win");
    EXPECT_TRUE(Has(p.finished, "survival_point_00"));
    EXPECT_TRUE(PoliceManager::Instance()->IsActive);
    EXPECT_FALSE(hud->content->ActiveSelf());
    StepSeconds(1.2f);
    EXPECT_EQ(Read().coins - coinsBefore, 500);
    CloseResult();

    p = Read();
    ASSERT_TRUE(Has(p.shown, "survival_point_01"));
    ASSERT_TRUE(WalkInto("survival_point_01"));
    Accept();
    ASSERT_EQ(Read().current, "survival_point_01");
    // The second mission has a start zone of its own, so the earlier pointer is not used again.
    zone = World().FindObjectOfType<ActiveMissionController>();
    ASSERT_NE(zone, nullptr);
    TeleportTo(zone->GetTransform().GetPosition());
    // The stand has to be running before the player leaves, or there would be nothing to lose.
    StepSeconds(1);
    // 80 m from the start zone is well beyond the edge of the area, so the mission is lost at once
    // and not after a warning time.
    TeleportTo(zone->GetTransform().GetPosition() + glm::vec3(0, 0, 80));
    StepFrames(3);
    p = Read();
    EXPECT_EQ(p.current, "");
    EXPECT_EQ(p.result.AsString(), "lose");
    EXPECT_FALSE(Has(p.finished, "survival_point_01"));
    EXPECT_TRUE(PoliceManager::Instance()->IsActive);
}

// At the wheel a shown point offers nothing; with a go-to mission current the route's arrival
// distance and marker switch to the car's at the next check.
TEST_F(MissionPointsInTheCity, AtTheWheelPointsOfferNothingAndTheRouteMarkerGrows) {
    Points p = Read();
    for (int frame = 0; frame < 120 && p.shown.size() < 3; ++frame) p = Read();
    ASSERT_TRUE(Has(p.shown, "kill_point_00"));
    engine::GameObject* car = nullptr;
    // Picks the car by its object name. The loop does not stop at a match, so with several of that
    // name the last one would be used.
    for (VehicleInteractive* v : World().FindObjectsOfType<VehicleInteractive>())
        if (v->GetGameObject().GetName() == "ParkedCar_Spawn") car = &v->GetGameObject();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterVehicle(*car));
    engine::Collider* body = Local()->GetGameObject().GetComponent<engine::Collider>();
    ASSERT_NE(body, nullptr);
    // The trigger is called by hand with the player's own collider, so the result depends on the
    // point's rule for drivers and not on how the car reaches it.
    Point("kill_point_00")->OnTriggerEnter(*body);
    StepFrames(2);
    p = Read();
    EXPECT_TRUE(p.offer.IsNull());
    MissionCore::ISystemOfMission* service = MissionCore::ISystemOfMission::Instance();
    // Not even handed to the service, so a driver who passes leaves no trace of the mission
    // behind.
    EXPECT_FALSE(service->HasMission("kill_point_00"));

    // Registers the go-to mission through the service, because a driver gets no offer to accept.
    service->AddMission(Point("goto_point_00")->mission->GenerateMission());
    ASSERT_TRUE(service->RegisterMission("goto_point_00"));
    // The tracker looks at the player's state at intervals, so the change is expected after a
    // short wait and not in the same frame.
    StepSeconds(0.2f);
    auto* tracker = World().FindObjectOfType<GotoDestinationTracker>();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->distanceInteraction, tracker->disInteractiveInCar);
    auto* marker = tracker->HUD->GetGameObject().GetComponent<RenderHUDController>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->bigHUD->ActiveSelf());
    EXPECT_FALSE(marker->litterHUD->ActiveSelf());
}

}  // namespace
