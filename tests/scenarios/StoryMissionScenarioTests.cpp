/*
 * Plays two story missions in the booted city from offer to finished state. Both fixtures read
 * progress from the storyMission record of a fresh frame trace, where an empty id means no mission
 * is running, and look up a mission's registration zone by its id. The first mission is walked by
 * a scripted input file, while the second teleports the player from place to place. Buttons are
 * pressed by invoking their click events, so pointer and layout play no part. The record, the
 * mission's own scene and the zone's active flag are checked side by side, because starting,
 * failing and winning must change them together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/characters/EntityHealth.h"
#include "game/missions/story/GetAllColliderContronller.h"
#include "game/missions/story/LoadSceneMissionController.h"
#include "game/missions/story/MissionActiveCotroller.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/NodeInMissionDestinationManager.h"
#include "game/missions/story/RegisterMissionByZoneController.h"
#include "game/missions/story/StartMissionController.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/ui/MissionUI.h"
#include "game/missions/ui/MissionUIController.h"
#include "game/missions/ui/OpenUIMission.h"
#include "game/missions/ui/StoryMissionOfferUI.h"
#include "game/npc/police/PoliceManager.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"

namespace {

class StoryMissionsInTheCity : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        // Set before the base SetUp, so the script is already in place when the city boots.
        inputScript = "input/StoryRobCar.json";
        BootToCity::SetUp();
    }
    // Takes a new sample on each call and returns the record by value, because the sample it
    // points into dies with the function. A trace without the record gives an empty value, which
    // the test's IsObject check reports.
    engine::Value Story() {
        const engine::Value all = FrameTrace::Sample(World());
        const engine::Value* v = all.Find("storyMission");
        return v ? *v : engine::Value();
    }
    bool SceneLoaded(const std::string& name) { return World().Scenes().GetSceneByName(name) != nullptr; }
    engine::GameObject* Zone(const std::string& id) {
        // The true argument brings in inactive zones too; without it a hidden zone could not be
        // told from a missing one.
        for (auto* zone : World().FindObjectsOfType<RegisterMissionByZoneController>(true))
            if (zone->idMission == id) return &zone->GetGameObject();
        return nullptr;
    }
};

// Walking back from the start into the rob-car zone offers the mission; accepting it loads its
// scene with the police off; walking on to the marked car completes it, and a second after the
// end the police are back, the scene is gone and the zone stays hidden, after a restart too.
TEST_F(StoryMissionsInTheCity, TheRobCarMissionIsOfferedTakenWonAndStaysDone) {
    auto* offer = World().FindObjectOfType<StoryMissionOfferUI>();
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(Zone("rob_car_mission"), nullptr);
    EXPECT_TRUE(Zone("rob_car_mission")->ActiveSelf());
    ASSERT_TRUE(Story().IsObject());
    // The starting point: the zone is showing and no mission is running.
    EXPECT_EQ(Story().Find("id")->AsString(), "");

    bool offered = false;
    // Stops on the very frame the offer opens, so it is accepted before the scripted walk goes any
    // further. The limit is 600 frames, 10 s at 60 a second.
    for (int frame = 0; frame < 600 && !offered; ++frame) {
        Step();
        offered = offer->IsOpen();
    }
    ASSERT_TRUE(offered) << "no offer while walking into the zone";
    offer->acceptBtn->onClick.Invoke();
    Step();
    EXPECT_EQ(Story().Find("id")->AsString(), "rob_car_mission");
    EXPECT_EQ(Story().Find("task")->AsString(), "reach_car");
    ASSERT_NE(PoliceManager::Instance(), nullptr);
    EXPECT_FALSE(PoliceManager::Instance()->IsActive);
    EXPECT_FALSE(Zone("rob_car_mission")->ActiveSelf());
    bool loaded = false, completed = false;
    for (int frame = 0; frame < 900 && !completed; ++frame) {
        Step();
        // Latched, because the scene need not be there on the first frames after accepting; it is
        // enough that it was seen at some point before completion.
        loaded |= SceneLoaded("Mission_RobCar");
        completed = Story().Find("allCompleted")->AsBool();
    }
    EXPECT_TRUE(loaded);
    ASSERT_TRUE(completed) << "the walk did not reach the car";
    // Half a second more than the one-second delay between the end of the mission and its
    // clean-up.
    StepSeconds(1.5f);
    EXPECT_EQ(Story().Find("id")->AsString(), "");
    EXPECT_TRUE(PoliceManager::Instance()->IsActive);
    EXPECT_FALSE(SceneLoaded("Mission_RobCar"));
    EXPECT_FALSE(Zone("rob_car_mission")->ActiveSelf());
    EXPECT_TRUE(Zone("go_to_destination")->ActiveSelf());

    // With no script the restarted player does not repeat the walk, so the zone's state comes from
    // what was saved.
    inputScript.clear();
    // Pointers taken before this, such as offer, are not used afterwards; Zone() searches again on
    // each call.
    Restart();
    StepFrames(2);
    ASSERT_NE(Zone("rob_car_mission"), nullptr);
    EXPECT_FALSE(Zone("rob_car_mission")->ActiveSelf());
    EXPECT_TRUE(Zone("go_to_destination")->ActiveSelf());
}

// Uses no input script: the player stays put until a test teleports him. Its Story() has no empty
// fallback, so the trace must contain the storyMission record.
class RoundTheBlock : public gridtown::testing::BootToCity {
protected:
    engine::Value Story() {
        const engine::Value all = FrameTrace::Sample(World());
        return *all.Find("storyMission");
    }
    engine::GameObject* Zone(const std::string& id) {
        for (auto* zone : World().FindObjectsOfType<RegisterMissionByZoneController>(true))
            if (zone->idMission == id) return &zone->GetGameObject();
        return nullptr;
    }
    void TeleportTo(glm::vec3 at) {
        // Set down 0.2 above the target, with no rotation, so he does not start inside the ground.
        // The three frames that follow give the zones time to notice him.
        Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, 0), glm::quat(1, 0, 0, 0));
        StepFrames(3);
    }
};

// Taken at its zone, the round-the-block mission fails when the player dies: its zone comes
// back. Started again from the HUD's mission list, its start zone starts the 120 s clock and
// reaching the six nodes completes it; its zone and map chain are then gone.
TEST_F(RoundTheBlock, FailsOnDeathThenIsWonFromTheMissionList) {
    auto* offer = World().FindObjectOfType<StoryMissionOfferUI>();
    ASSERT_NE(offer, nullptr);
    TeleportTo(Zone("go_to_destination")->GetTransform().GetPosition());
    ASSERT_TRUE(offer->IsOpen());
    offer->acceptBtn->onClick.Invoke();
    StepFrames(5);
    EXPECT_EQ(Story().Find("id")->AsString(), "go_to_destination");
    EXPECT_NE(World().Scenes().GetSceneByName("Mission_GoToDestination"), nullptr);
    auto* chain = World().FindObjectOfType<MissionActiveCotroller>();
    ASSERT_NE(chain, nullptr) << "the map chain shows with the registration";
    GetAllColliderContronller* posts = GetAllColliderContronller::Instance();
    ASSERT_NE(posts, nullptr);
    const auto& listed = posts->listColliderTarget();
    // Checked apart from the loop below, which would pass without testing anything on an empty
    // list.
    EXPECT_FALSE(listed.empty()) << "the current post is listed";
    for (const auto& c : listed) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetGameObject().GetTag(), "Bot");
    }

    Local()->CharacterHealth()->KillInstantly();
    // Again longer than the one-second clean-up delay. Death empties the id just as winning does;
    // what tells them apart is that the zone shows again.
    StepSeconds(1.5f);
    EXPECT_EQ(Story().Find("id")->AsString(), "");
    EXPECT_EQ(World().Scenes().GetSceneByName("Mission_GoToDestination"), nullptr);
    EXPECT_TRUE(Zone("go_to_destination")->ActiveSelf());
    EXPECT_EQ(World().FindObjectOfType<MissionActiveCotroller>(), nullptr);
    // Asks for the local player and his health afresh each time, since either may be null between
    // death and respawn.
    auto alive = [&] {
        return Local() && Local()->CharacterHealth() && Local()->CharacterHealth()->IsAlive();
    };
    for (int frame = 0; frame < 900 && !alive(); ++frame) StepFrames(1);
    // A further second before asking again, so a player who is alive for only a moment does not
    // count as respawned.
    StepSeconds(1.0f);
    ASSERT_TRUE(alive()) << "no respawn";

    auto* buttons = World().FindObjectOfType<OpenUIMission>();
    ASSERT_NE(buttons, nullptr);
    buttons->buttonOpenMission[0]->onClick.Invoke();
    StepFrames(2);
    auto* list = World().FindObjectOfType<MissionUIController>();
    ASSERT_NE(list, nullptr) << "the mission list opens";
    // Found by mission id, so the order of the rows does not matter.
    MissionUI* row = nullptr;
    for (auto* r : World().FindObjectsOfType<MissionUI>())
        if (r->id == "go_to_destination") row = r;
    ASSERT_NE(row, nullptr);
    // The row has to be chosen first: the activate button belongs to the list as a whole and acts
    // on the chosen mission.
    row->missionBtn->onClick.Invoke();
    list->activeMissionBtn->onClick.Invoke();
    StepFrames(5);
    EXPECT_EQ(Story().Find("id")->AsString(), "go_to_destination");
    EXPECT_FALSE(Zone("go_to_destination")->ActiveSelf());

    auto* start = World().FindObjectOfType<StartMissionController>();
    auto* route = World().FindObjectOfType<NodeInMissionDestinationManager>();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(route, nullptr);
    // Positions are copied up front, so the trip does not depend on the route's own list while its
    // nodes are being reached.
    std::vector<glm::vec3> nodes;
    for (const auto& node : route->listNodeToCome) nodes.push_back(node->GetPosition());
    EXPECT_EQ(nodes.size(), 6u);
    TeleportTo(start->GetTransform().GetPosition());
    MissionSystem* service = StoryService::Find();
    ASSERT_NE(service, nullptr);
    // Only a few frames have gone since the 120 s clock started, so it must still be close to 120;
    // a clock that never started would fail here.
    EXPECT_GT(service->currentTimeTicker, 100);
    // Visits the nodes in list order with three frames at each: 18 frames for six nodes, far
    // inside the time limit.
    for (const glm::vec3& node : nodes) TeleportTo(node);
    EXPECT_TRUE(Story().Find("allCompleted")->AsBool());
    StepSeconds(1.5f);
    EXPECT_EQ(Story().Find("id")->AsString(), "");
    // The opposite of the outcome after the death above, where the same zone came back.
    EXPECT_FALSE(Zone("go_to_destination")->ActiveSelf());
    EXPECT_EQ(World().Scenes().GetSceneByName("Mission_GoToDestination"), nullptr);
    EXPECT_EQ(World().FindObjectOfType<MissionActiveCotroller>(), nullptr);
}

}  // namespace
