/*
 * Plays two vehicle missions from acceptance to their end in a booted city, with the world itself
 * as the state the steps share. Accept has to come first, because it walks the player into a zone,
 * loads the mission's scene and leaves the player at the wheel, which DrivenCar and Driving then
 * rely on. Nobody steers: PutCar places the car, and the frames stepped afterwards let the mission
 * react. Progress is read back through Story, and waits are loops with a frame limit, followed by
 * a check that reports the failure.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/VehicleInput.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/RegisterMissionByZoneController.h"
#include "game/missions/story/NodeInMissionDestinationManager.h"
#include "game/missions/story/modules/EscapeCopController.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/missions/story/modules/FollowCarMissionController.h"
#include "game/missions/story/modules/PathCarController.h"
#include "game/missions/ui/StoryMissionOfferUI.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/PlayerCarController.h"
#include "tests/support/BootToCity.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr const char* kScene = "Mission_FollowCar";

class ChaseMissions : public gridtown::testing::BootToCity {
protected:
    engine::Value Story() {
        // The sample is a local value, so the part found in it is returned as a value and not as a
        // pointer. With no story mission entry the result is an empty Value.
        const engine::Value all = FrameTrace::Sample(World());
        const engine::Value* v = all.Find("storyMission");
        return v ? *v : engine::Value();
    }
    engine::GameObject* Zone(const std::string& id) {
        // The search has to bring in inactive zones too: after a mission the tests fetch its zone
        // and expect ActiveSelf to be false, which a null result would not allow.
        for (auto* zone : World().FindObjectsOfType<RegisterMissionByZoneController>(true))
            if (zone->idMission == id) return &zone->GetGameObject();
        return nullptr;
    }
    // Looks for the tailing mission's scene only; the escape test asks for its own scene by name.
    bool SceneLoaded() { return World().Scenes().GetSceneByName(kScene) != nullptr; }
    CharacterControlEntity* Control() { return Local()->GetGameObject().GetComponent<CharacterControlEntity>(); }
    // Null means on foot, or no seat at the moment. The tests use that both as a loop condition
    // while the player gets out and as the final result.
    engine::GameObject* DrivenCar() {
        CharacterControlEntity* control = Control();
        Entity* seat = control && control->IsControlEntity() ? control->CurrentSeatEntity() : nullptr;
        return seat ? &seat->GetGameObject() : nullptr;
    }
    PlayerCarController* Driving() {
        auto* input = World().FindObjectOfType<VehicleInput>();
        // Null when there is no vehicle input, or when its controller is of another kind than
        // PlayerCarController.
        return input ? dynamic_cast<PlayerCarController*>(input->GetPlayerCarController()) : nullptr;
    }
    // Stands in for steering: the player's car is put down behind the lead car, at rest.
    void PutCar(engine::GameObject& car, const glm::vec3& at, const glm::quat& facing) {
        // The small lift keeps the car from being set into the ground at the target point.
        car.GetTransform().SetPositionAndRotation(at + glm::vec3(0, 0.3f, 0), facing);
        // Speed left from before the move would carry the car away from the chosen spot during the
        // next steps.
        if (auto* body = car.GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0));
    }
    // Walks into the zone and accepts; true once the mission's scene is loaded.
    void Accept(const std::string& id, const char* scene) {
        // The ASSERT macros need a void function, and a failure here returns from Accept alone.
        // That is why both tests check DrivenCar for null right after the call.
        engine::GameObject* zone = Zone(id);
        ASSERT_NE(zone, nullptr);
        ASSERT_TRUE(zone->ActiveSelf());
        auto* offer = World().FindObjectOfType<StoryMissionOfferUI>();
        ASSERT_NE(offer, nullptr);
        const glm::vec3 at = zone->GetTransform().GetPosition();
        // Three frames spent 3 units short of the zone's centre come first, so that the second
        // placement is a move into the zone and not a start inside it.
        Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, -3), glm::quat(1, 0, 0, 0));
        StepFrames(3);
        Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, 0), glm::quat(1, 0, 0, 0));
        for (int frame = 0; frame < 60 && !offer->IsOpen(); ++frame) StepFrames(1);
        ASSERT_TRUE(offer->IsOpen()) << "no offer in the zone";
        offer->acceptBtn->onClick.Invoke();
        for (int frame = 0; frame < 120 && !World().Scenes().GetSceneByName(scene); ++frame) StepFrames(1);
        ASSERT_TRUE(World().Scenes().GetSceneByName(scene));
        EXPECT_EQ(Story().Find("id")->AsString(), id);
        // A loaded scene does not yet mean a seated player, so the switch of the input to the car
        // is waited for separately.
        for (int frame = 0; frame < 120 && Frame::Read(World()).input != "CAR"; ++frame) StepFrames(1);
        ASSERT_EQ(Frame::Read(World()).input, "CAR") << "at the wheel of the called car";
    }
};

// Accepted at its zone, the mission's scene loads with the player at the wheel of a called car,
// unable to get out. The lead car waits while the player hangs back and drives while the player
// keeps close; at the final point the mission completes, the scene goes and the player may leave
// the car again.
TEST_F(ChaseMissions, TailingTheLeadCarToTheEndCompletes) {
    // The capture must exist before Accept, since the messages checked below are logged while the
    // mission starts.
    gridtown::testing::LogCapture log(engine::LogLevel::Info);
    Accept("follow_car_mission", kScene);
    EXPECT_TRUE(log.Contains("Mission_FollowCar active"));
    engine::GameObject* car = DrivenCar();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(log.Contains("Spawn vehicle"));
    StepSeconds(1);
    ASSERT_NE(Driving(), nullptr);
    EXPECT_TRUE(Driving()->BlockExitCar);
    EXPECT_FALSE(Local()->InteractorController()->CanInteract);
    // The key is held for half a second and another second passes, so an exit that did work would
    // have time to show. Comparing pointers also proves it is still the same car.
    engine::TouchControls::PressKey("ExitVehicle");
    StepSeconds(0.5f);
    engine::TouchControls::ReleaseKey("ExitVehicle");
    StepSeconds(1);
    EXPECT_EQ(DrivenCar(), car) << "exit is locked";

    auto* mover = World().FindObjectOfType<PathCarController>();
    auto* follow = World().FindObjectOfType<FollowCarMissionController>();
    ASSERT_TRUE(mover && follow);
    engine::Transform* lead = mover->targetCar();
    ASSERT_NE(lead, nullptr);

    // Held back 40 m, the lead car stays put.
    const glm::vec3 waiting = lead->GetPosition();
    // The offset runs along the world's z axis and not along the lead car's heading, so the gap is
    // 40 whichever way that car faces.
    PutCar(*car, waiting - glm::vec3(0, 0, 40), glm::quat(1, 0, 0, 0));
    StepSeconds(2);
    EXPECT_LT(glm::distance(lead->GetPosition(), waiting), 0.01f);

    // Tailing it, 8 m behind, until it has driven its path; then on to the final point.
    for (int frame = 0; frame < 60 * 40 && !mover->isDone; ++frame) {
        // The place is worked out anew each frame because the lead car moves. With the lead at (0,
        // 0, 100) heading (0, 0, 1), the player's car lands at (0, 0.3, 92), the 0.3 coming from
        // PutCar.
        PutCar(*car, lead->GetPosition() - lead->Forward() * 8.f, lead->GetRotation());
        StepFrames(1);
    }
    ASSERT_TRUE(mover->isDone) << "the lead car did not finish its path";
    EXPECT_TRUE(follow->finalObj->ActiveSelf());
    // Finishing the path only brings up the final object; completion needs the player's arrival as
    // a second step, so this is read before the car is moved there.
    EXPECT_FALSE(Story().Find("allCompleted")->AsBool()) << "not before the player is at the final point";
    PutCar(*car, follow->finalPoint->GetPosition() - lead->Forward() * 1.f, lead->GetRotation());
    for (int frame = 0; frame < 30 && !Story().Find("allCompleted")->AsBool(); ++frame) StepFrames(1);
    EXPECT_TRUE(Story().Find("allCompleted")->AsBool());
    // Read on the very frame that reports completion. The release of the lock comes later, and is
    // checked after the 2.5 second wait.
    EXPECT_TRUE(Driving()->BlockExitCar) << "still locked right after the end";

    StepSeconds(2.5f);
    EXPECT_FALSE(SceneLoaded());
    EXPECT_EQ(Story().Find("id")->AsString(), "");
    EXPECT_FALSE(Driving()->BlockExitCar);
    EXPECT_TRUE(Local()->InteractorController()->CanInteract);
    EXPECT_FALSE(Zone("follow_car_mission")->ActiveSelf()) << "done, its zone stays away";
    EXPECT_TRUE(Zone("wave_defence_mission")->ActiveSelf());
    engine::TouchControls::PressKey("ExitVehicle");
    StepFrames(2);
    engine::TouchControls::ReleaseKey("ExitVehicle");
    // Getting out takes a number of frames, so the loop polls until no car is driven.
    for (int frame = 0; frame < 300 && DrivenCar(); ++frame) StepFrames(1);
    EXPECT_EQ(DrivenCar(), nullptr) << "the player can get out again";
}

// The escape: driving the route with the police nodes on it, at the out-of-fuel node the car
// stops, the player is put out and the camera cuts away, and interaction stays forbidden until
// the last node, reached on foot, completes the mission and the scene goes.
TEST_F(ChaseMissions, TheEscapeRunsDryAndEndsOnFoot) {
    gridtown::testing::LogCapture log(engine::LogLevel::Info);
    Accept("escape_cop_mission", "Mission_EscapeCop");
    EXPECT_TRUE(log.Contains("Mission_EscapeCop active"));
    engine::GameObject* car = DrivenCar();
    ASSERT_NE(car, nullptr);
    auto* route = World().FindObjectOfType<NodeInMissionDestinationManager>();
    auto* escape = World().FindObjectOfType<EscapeCopController>();
    ASSERT_TRUE(route && escape);
    EXPECT_FALSE(escape->escapeCam->ActiveSelf());
    for (int node = 0; node < 4; ++node) {
        // Each placement must move the index on by exactly one: put at node 2, the car must find
        // index 3 on the next pass. The step after node 3 is covered by the comparison with
        // pointOutOfGas below.
        ASSERT_EQ(route->CurrentIndex(), node);
        PutCar(*car, route->currentPoint()->GetPosition(), car->GetTransform().GetRotation());
        for (int frame = 0; frame < 30 && route->CurrentIndex() == node; ++frame) StepFrames(1);
    }
    EXPECT_TRUE(escape->zone1 && escape->zone2 && escape->zone3 && escape->zone4);
    EXPECT_FALSE(log.Contains("no police to place"));
    auto* police = World().FindObjectOfType<PoliceObjectHandler>();
    ASSERT_NE(police, nullptr);
    EXPECT_FALSE(police->ActiveAutoDriveList().empty()) << "the police nodes put their cars on the route";
    ASSERT_EQ(route->currentPoint(), escape->pointOutOfGas.Get());
    PutCar(*car, route->currentPoint()->GetPosition(), car->GetTransform().GetRotation());
    StepFrames(3);
    ASSERT_NE(Driving(), nullptr);
    EXPECT_TRUE(Driving()->IsStopped()) << "out of fuel";
    // Three frames after the stop the player is still seated; the car halts first and the exit
    // follows.
    EXPECT_EQ(DrivenCar(), car);
    // The waits add up from the stop: on foot by 3.5 seconds, the escape camera on at 5, and off
    // again with the sequence done at 8.2. Changing one wait shifts all the later checks.
    StepSeconds(3.5f);
    EXPECT_NE(Frame::Read(World()).input, "CAR") << "put out of the car";
    StepSeconds(1.5f);
    EXPECT_TRUE(escape->escapeCam->ActiveSelf());
    StepSeconds(3.2f);
    EXPECT_FALSE(escape->escapeCam->ActiveSelf());
    EXPECT_TRUE(escape->IsStopSequenceDone());
    EXPECT_FALSE(Local()->InteractorController()->CanInteract);
    EXPECT_FALSE(Story().Find("allCompleted")->AsBool());

    const glm::vec3 last = route->currentPoint()->GetPosition();
    // The player is on foot by now, so the character is moved and not the car.
    Local()->MoveController()->SetPositionAndRotation(last + glm::vec3(0, 0.3f, 0), glm::quat(1, 0, 0, 0));
    for (int frame = 0; frame < 30 && !Story().Find("allCompleted")->AsBool(); ++frame) StepFrames(1);
    EXPECT_TRUE(Story().Find("allCompleted")->AsBool());
    StepSeconds(1.5f);
    EXPECT_EQ(World().Scenes().GetSceneByName("Mission_EscapeCop"), nullptr);
    EXPECT_TRUE(Local()->InteractorController()->CanInteract) << "the scene's locks go with it";
    EXPECT_FALSE(Zone("escape_cop_mission")->ActiveSelf());
}

}  // namespace
