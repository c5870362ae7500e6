/*
 * Takes a pooled pedestrian through a cab ride: round the cab, into the seat, out again and away.
 * Each half is a two-command sequence registered with the command hub, which calls back when the
 * sequence has finished. While it runs, the test steps one frame at a time, works out the phase
 * from the commands' completion and the control entity's flags, and checks the parent, collider,
 * body and seat that belong to that phase. A second test drives the traffic driver directly and
 * checks its seated pose and its aiming rig.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/BotCharacterMovement.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterRigController.h"
#include "game/characters/NPCAnimator.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/SequenceCommandQueue.h"
#include "game/npc/hub/DestinationCommand.h"
#include "game/npc/hub/DestinationWaypointCommand.h"
#include "game/npc/hub/InteractActivityCommand.h"
#include "game/npc/hub/LeaveControlEntityCommand.h"
#include "game/npc/hub/NPCCommandBehaviour.h"
#include "game/npc/hub/NPCCommandHub.h"
#include "game/npc/hub/NPCControlEntity.h"
#include "game/npc/hub/NPCDriverGraphic.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/player/FrameTrace.h"
#include "game/player/PlayerSpawner.h"
#include "game/vehicles/GraphicTransformInterpolator.h"
#include "game/vehicles/PassengerVehicleInteractive.h"
#include "tests/support/BootToCity.h"

namespace {

using Core::AI::ICommand;
using Core::AI::SequenceCommandQueue;

// Distance on the ground plane. Height is left out, so a kerb or a drop does not count towards the
// walking pace.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

class CabAtTheTaxiStand : public gridtown::testing::BootToCity {
protected:
    // A pooled pedestrian taken over by a script, as the taxi job takes its fare.
    PedestrianAgent* TakePedestrian(const glm::vec3& at) {
        // The pool can have nobody available; the null is passed on and the tests assert against
        // it.
        PedestrianAgent* agent = PedestrianPoolingManager::Instance()->GetRandomAvailableAgent();
        if (!agent) return nullptr;
        agent->SetOnMissionControlled(true);
        engine::GameObject& go = agent->GetGameObject();
        go.SetActive(true);
        go.GetTransform().SetPosition(at);
        NPCBrainStateMachine* brain = go.GetComponent<NPCBrainStateMachine>();
        // With no brain state and the body's mover halted, neither competes with the commands for
        // the pedestrian's position.
        brain->SetCurrentState(nullptr);
        brain->MoveSystem()->Stop(true);
        return agent;
    }
    // This NPC's entry in the frame trace's hub list, or null.
    static const engine::Value* TraceEntry(const engine::Value& trace, const std::string& name) {
        // The result points into the trace passed in, so the caller must keep that value alive
        // while using it. Matching is by name, and the first entry that fits wins.
        const engine::Value* list = trace.Find("npcCommands");
        if (!list) return nullptr;
        for (size_t i = 0; i < list->Size(); ++i)
            if (const engine::Value* n = list->At(i).Find("name"); n && n->AsString() == name) return &list->At(i);
        return nullptr;
    }
};

TEST_F(CabAtTheTaxiStand, APedestrianWalksRoundTheCabGetsInAndLaterGetsOutAndWalksOff) {
    engine::GameObject* cabObject = World().FindObjectByName("Cab_00");
    ASSERT_NE(cabObject, nullptr) << "the cab stands at the first taxi stand";
    auto* cab = cabObject->GetComponent<PassengerVehicleInteractive>();
    ASSERT_NE(cab, nullptr);
    EXPECT_EQ(cab->SeatMap.size(), 2u);
    NPCCommandHub* hub = NPCCommandHub::Instance();
    ASSERT_NE(hub, nullptr);

    const engine::Transform& cabT = cabObject->GetTransform();
    // Ahead of the cab, along the kerb towards the middle of town (the stand is near the city's edge).
    PlayerSpawner::Instance()->SpawnCharacterPlayer(cabT.GetPosition() + cabT.Forward() * 14.0f + glm::vec3(0, 0.2f, 0));
    StepSeconds(0.5f);
    // Read after the half second of stepping, so any settling of the cab is already in the
    // position that the pedestrian is placed from.
    const glm::vec3 cabAt = cabT.GetPosition();
    // Beside the cab's front, off the ring's first point.
    PedestrianAgent* agent = TakePedestrian(cabAt + cabT.Forward() * 6.0f + cabT.Right() * 3.0f);
    ASSERT_NE(agent, nullptr);
    engine::GameObject& npc = agent->GetGameObject();
    auto* commands = npc.GetComponent<NPCCommandBehaviour>();
    auto* control = npc.GetComponent<NPCControlEntity>();
    auto* brain = npc.GetComponent<NPCBrainStateMachine>();
    ASSERT_TRUE(commands && control && brain);
    ASSERT_EQ(brain->CommandBehaviour(), commands);
    BotCharacterMovement* walker = brain->CMMoveSystem();
    BotMovementController* body = brain->MoveSystem();
    ASSERT_NE(walker, nullptr);
    EXPECT_FALSE(walker->IsEnabled()) << "the motor's controller waits, off, for a scripted walk";
    auto* interpolator = npc.GetComponent<GraphicTransformInterpolator>();
    auto* collider = control->mainCollider.Get();
    auto* rigidbody = control->mainRigidbody.Get();
    ASSERT_TRUE(interpolator && collider && rigidbody);
    // The parent before the ride; the NPC must be under it while walking and return to it after
    // getting out.
    engine::Transform* holder = npc.GetTransform().GetParent();

    int opens = 0, closes = 0;
    cab->OnOpenDoorEvt.Add(cabObject->GetComponent<PassengerVehicleInteractive>(), [&](int) { ++opens; });
    cab->OnCloseDoorEvt.Add(cabObject->GetComponent<PassengerVehicleInteractive>(), [&](int) { ++closes; });

    // The fare's pick-up: round the cab's ring to the free seat's door, then in.
    std::vector<glm::vec3> ring;
    ASSERT_TRUE(cab->TryGetSurroundingPath(ring));
    int nearest = -1, seat = -1;
    ASSERT_TRUE(cab->TryFindClosest(npc.GetTransform().GetPosition(), nearest));
    ASSERT_TRUE(cab->TryGetSeatIndex(seat));
    // The cab has two seats and the free one is number 2, so SeatMap is looked up by seat number,
    // not by a position counted from zero.
    EXPECT_EQ(seat, 2);
    const SeatProfile* profile = cab->GetSeatProfile(seat);
    auto walk = std::make_shared<DestinationWaypointCommand>();
    walk->Destination = profile->EnterPos->GetPosition();
    walk->Waypoints = ring;
    // The walk joins the ring at the point closest to the pedestrian instead of at the ring's
    // first point.
    walk->WaypointIndex = nearest;
    walk->SafeDistance = 1;
    walk->Speed = 3;
    walk->BlinkTime = 10;
    auto interact = std::make_shared<InteractActivityCommand>();
    interact->TargetInteractive = cab;
    interact->Time = 0.5f;
    bool pickedUp = false;
    // The test keeps its own shared pointers to the commands, so it can ask walk whether it is
    // complete while the hub runs the sequence.
    hub->RegisterCommandEntity(commands, std::make_shared<SequenceCommandQueue>(std::vector<std::shared_ptr<ICommand>>{walk, interact}),
                               [&] { pickedUp = true; });
    glm::vec3 last = npc.GetTransform().GetPosition();
    int frame = 0, walkingFrames = 0, tracedFrames = 0;
    // Waits for both the callback and the seated flag, so it does not matter which comes first.
    for (; frame < 1000 && !(pickedUp && control->IsControlEntity()); ++frame) {
        StepFrames(1);
        const glm::vec3 now = npc.GetTransform().GetPosition();
        const engine::Value trace = FrameTrace::Sample(World());
        if (const engine::Value* e = TraceEntry(trace, npc.GetName())) {
            ++tracedFrames;
            // The traced number is the position in the sequence: 0 during the walk, 1 once the
            // walk is complete and getting in has begun.
            EXPECT_EQ(e->Find("command")->AsInt(), walk->IsComplete() ? 1 : 0) << frame;
        }
        if (!walk->IsComplete()) {
            // One controller walks: the body's mover stays halted, the motor's at the command's pace.
            EXPECT_TRUE(body->IsStopRequested()) << frame;
            // At speed 3 and 0.02 s a frame, one step covers at most 0.06, plus a millimetre of
            // tolerance. A jump to a waypoint would exceed that.
            EXPECT_LE(Flat(now, last), 3 * 0.02f + 1e-3f) << frame;
            // Counts only frames that cover more than a third of the full step, so standing or
            // barely moving is not taken for walking.
            if (Flat(now, last) > 0.02f) ++walkingFrames;
            EXPECT_EQ(npc.GetTransform().GetParent(), holder) << frame;
            EXPECT_FALSE(collider->IsTrigger()) << frame;
            EXPECT_EQ(opens, 0);
        }
        // During the get-in the NPC already hangs under the seat. Its trigger collider and
        // kinematic body keep physics from pushing it off the cab, and the walking controller is
        // off so that it cannot pull it away.
        if (control->IsInSequence()) {
            EXPECT_EQ(npc.GetTransform().GetParent(), profile->SitPoint.Get()) << frame;
            EXPECT_TRUE(collider->IsTrigger() && rigidbody->IsKinematic()) << frame;
            EXPECT_FALSE(walker->IsEnabled()) << frame;
            EXPECT_EQ(cab->SeatMap[seat].EntityId, commands->EntityID()) << frame;
        }
        // Updated in each phase, so the distance checked is that of a single frame.
        last = now;
    }
    ASSERT_TRUE(pickedUp);
    ASSERT_TRUE(control->IsControlEntity()) << "seated";
    EXPECT_GT(walkingFrames, 50) << "it walked rather than blinked all the way";
    EXPECT_GT(tracedFrames, 50);
    EXPECT_GT(opens, 0);
    EXPECT_GT(closes, 0);
    EXPECT_EQ(control->Vehicle(), cab);
    EXPECT_LT(glm::distance(npc.GetTransform().GetPosition(), profile->SitPoint->GetPosition()), 0.05f);
    EXPECT_FALSE(interpolator->FlagUpdateInterpolator);
    // The hub must have let go of the finished sequence before the drop-off is registered for the
    // same NPC.
    EXPECT_FALSE(hub->HasQueue(commands));

    // Seated for a while, then the drop-off: out of the door and off to the destination.
    StepSeconds(1.0f);
    EXPECT_LT(glm::distance(npc.GetTransform().GetPosition(), profile->SitPoint->GetPosition()), 0.05f);
    // Cleared so that the door checks at the end speak for the drop-off alone.
    opens = closes = 0;
    // Six units out from the door along its forward direction, clear of the cab.
    const glm::vec3 destination = profile->EnterPos->GetPosition() + profile->EnterPos->Forward() * 6.0f;
    auto leave = std::make_shared<LeaveControlEntityCommand>();
    leave->Time = 0.5f;
    auto away = std::make_shared<DestinationCommand>();
    away->Destination = destination;
    away->Speed = 2;
    away->BlinkTime = 10;
    bool droppedOff = false;
    hub->RegisterCommandEntity(commands, std::make_shared<SequenceCommandQueue>(std::vector<std::shared_ptr<ICommand>>{leave, away}),
                               [&] { droppedOff = true; });
    walkingFrames = 0;
    last = npc.GetTransform().GetPosition();
    for (frame = 0; frame < 1000 && !droppedOff; ++frame) {
        StepFrames(1);
        const glm::vec3 now = npc.GetTransform().GetPosition();
        // Once out, the NPC is back under its old parent with a solid collider and its seat is
        // free, but its body stays kinematic because a command still walks it.
        if (leave->IsComplete()) {
            EXPECT_FALSE(control->IsControlEntity()) << frame;
            EXPECT_EQ(npc.GetTransform().GetParent(), holder) << frame;
            EXPECT_FALSE(collider->IsTrigger()) << frame;
            EXPECT_TRUE(rigidbody->IsKinematic()) << frame;
            EXPECT_TRUE(interpolator->FlagUpdateInterpolator) << frame;
            EXPECT_FALSE(cab->SeatMap[seat].Status) << frame;
            // Same pace check at speed 2: 2 * 0.02 gives 0.04 a frame, and the walking threshold
            // below is lowered to 0.01 to suit.
            EXPECT_LE(Flat(now, last), 2 * 0.02f + 1e-3f) << frame;
            if (Flat(now, last) > 0.01f) ++walkingFrames;
        } else if (control->IsInSequence()) {
            // Smoothing of the graphic is on again while the NPC is still climbing out, whereas
            // the collider stays a trigger until the leave command is complete.
            EXPECT_TRUE(interpolator->FlagUpdateInterpolator) << frame;
            EXPECT_TRUE(collider->IsTrigger()) << frame;
        }
        last = now;
    }
    ASSERT_TRUE(droppedOff);
    EXPECT_GT(opens, 0);
    EXPECT_GT(closes, 0);
    EXPECT_GT(walkingFrames, 50);
    // The walker may halt short of the point by its own stopDist, so the tolerance is built from
    // that value.
    EXPECT_LT(Flat(npc.GetTransform().GetPosition(), destination), walker->stopDist + 0.1f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(CabAtTheTaxiStand, TrafficDriversArgueFromTheirSeatPoseAndDoNotAimWhileDriving) {
    PedestrianAgent* agent = TakePedestrian(Local()->GetTransform().GetPosition() + glm::vec3(3, 0, 0));
    ASSERT_NE(agent, nullptr);
    StepFrames(2);
    auto* graphic = agent->GetGameObject().GetComponentInChildren<NPCDriverGraphic>(true);
    ASSERT_NE(graphic, nullptr);
    auto* driver = agent->GetGameObject().GetComponent<NPCTrafficDriver>();
    auto* rig = graphic->GetGameObject().GetComponent<CharacterRigController>();
    auto* animator = graphic->GetGameObject().GetComponentInChildren<NPCAnimator>(true);
    ASSERT_TRUE(driver && rig && animator);
    // A deliberate offset, so the two calls can be told apart: arguing with false must not zero
    // it, arguing with true must.
    graphic->GetTransform().SetLocalPosition(glm::vec3(0.2f, 0.4f, 0));
    driver->PlayArgueState(false);
    EXPECT_NE(graphic->GetTransform().GetLocalPosition(), glm::vec3(0));
    driver->PlayArgueState(true);
    EXPECT_EQ(graphic->GetTransform().GetLocalPosition(), glm::vec3(0));
    ASSERT_NE(animator->ActionCommandState(), nullptr);

    // The rig's own logic off, so only the driver's graphic touches the aim.
    rig->EnableLogic = false;
    driver->SetIsDriving(true);
    // Switched on after SetIsDriving and before the step, so finding it off afterwards shows that
    // the frame's update turned it off.
    rig->_enableRig = true;
    StepFrames(1);
    EXPECT_FALSE(rig->_enableRig);
    // Once per drive: a rig switched back on during the same drive stays on.
    rig->_enableRig = true;
    StepFrames(2);
    EXPECT_TRUE(rig->_enableRig);
    // A frame is stepped with driving off so that the end of the drive is noticed. The rig is
    // still on from before, so finding it off at the end proves that a new drive switches it off
    // again.
    driver->SetIsDriving(false);
    StepFrames(1);
    driver->SetIsDriving(true);
    StepFrames(1);
    EXPECT_FALSE(rig->_enableRig);
}

}  // namespace
