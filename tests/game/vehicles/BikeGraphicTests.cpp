/*
 * Checks how a vehicle's visible and audible parts follow its state and events: the rider's limb
 * goals and seat lean on a motorbike, the doors of a passenger vehicle, and the feeding of the
 * engine sound. Bike and sound tests mostly read a fake controller whose values are set by hand,
 * while the door tests raise events on the vehicle's owner component. Each fixture has a Build
 * that a test calls itself, which lets a test choose its variant or do without the scene. Build
 * ends with one frame, and events are raised only after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterEntityControlGraphic.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/IVehicleController.h"
#include "game/render_tools/ImplCullableObject.h"
#include "game/vehicles/CustomVehicleAudio.h"
#include "game/vehicles/MotorbikeGraphicController.h"
#include "game/vehicles/PassengerVehicleGraphicController.h"
#include "game/vehicles/PassengerVehicleInteractive.h"
#include "game/vehicles/VehicleAudioHandler.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleCullBand.h"
#include "game/vehicles/VehicleGraphicController.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// A controller whose driving values the test sets.
class FakeBike : public Component, public IVehicleController {
public:
    // The getters return these values unchanged, so no physics can alter one between setting and
    // checking it.
    float speed = 0, steer = 0, brake = 0, accel = 0, maxSpeed = 30;
    bool IsBike() const override { return true; }
    float CurrentSpeed() const override { return speed; }
    float MaxSpeed() const override { return maxSpeed; }
    float SteerAngle() const override { return steer; }
    float Acceleration() const override { return accel; }
    float BrakeReverse() const override { return brake; }
    float Horizontal() const override { return 0; }
};

class TestCullable : public ImplCullableObject {
protected:
    // Left empty because the tests need only the object's type and its OnLODChangedEvt.
    void OnPreAddObject() override {}
};

}  // namespace

class BikeGraphicTest : public gridtown::testing::WorldFixture {
protected:
    void Build() {
        bikeGo = CreateObject("bike");
        bike = bikeGo->AddComponent<FakeBike>();
        seat = bikeGo->AddComponent<VehicleInteractive>();
        seat->isBike = true;
        GameObject* graphic = CreateObject("graphic");
        // Parented before the controller component is added: Build hands it neither the seat nor
        // the bike, so it has to find both on its own.
        graphic->GetTransform().SetParent(&bikeGo->GetTransform(), false);
        gfx = graphic->AddComponent<MotorbikeGraphicController>();
        Transform* g = &graphic->GetTransform();
        // Every point has its own position, so a goal that took the wrong side, or a hint in place
        // of a target, would not compare equal.
        gfx->LeftHandTarget = CreateChildAt(g, {-0.3f, 1, 0.5f});
        gfx->LeftHandHint = CreateChildAt(g, {-0.4f, 1, 0.2f});
        gfx->RightHandTarget = CreateChildAt(g, {0.3f, 1, 0.5f});
        gfx->RightHandHint = CreateChildAt(g, {0.4f, 1, 0.2f});
        gfx->LeftLegTarget = CreateChildAt(g, {-0.2f, 0.4f, 0.1f});
        gfx->LeftLegHint = CreateChildAt(g, {-0.3f, 0.6f, 0.3f});
        gfx->RightLegTarget = CreateChildAt(g, {0.2f, 0.4f, 0.1f});
        gfx->RightLegHint = CreateChildAt(g, {0.3f, 0.6f, 0.3f});
        gfx->footRestPoint = CreateChildAt(g, {-0.5f, 0, 0});
        gfx->sitPoint = CreateChildAt(g, {0, 0.8f, 0});
        StepFrames(1);
    }

    GameObject* bikeGo = nullptr;
    FakeBike* bike = nullptr;
    VehicleInteractive* seat = nullptr;
    MotorbikeGraphicController* gfx = nullptr;
};

TEST_F(BikeGraphicTest, LeftFootRestsBelowTwoMetresPerSecondOrRollingBack) {
    Build();
    // The two places the left foot can go. They differ in X, Y and Z, so a match with one excludes
    // the other.
    const glm::vec3 rest = gfx->footRestPoint->GetPosition(), peg = gfx->LeftLegTarget->GetPosition();
    struct Case {
        float speed;
        // The limit itself belongs to riding: at 1.99 the foot is down, at exactly 2 it is on the
        // peg. Rolling back at any speed, such as -3, keeps it down.
        bool onRest;
    } cases[] = {{-3, true}, {0, true}, {1.99f, true}, {2, false}, {12, false}};
    for (const Case& c : cases) {
        bike->speed = c.speed;
        // Called directly with the controller, so the goals can be checked without a rider in the
        // seat.
        auto goals = gfx->ComputeLimbGoals(*bike);
        EXPECT_EQ(goals[static_cast<int>(FREE_RIG::LEFT_FOOT)].position, c.onRest ? rest : peg) << c.speed;
        // The hint does not follow the foot to the rest point; it is the same in both cases.
        EXPECT_EQ(goals[static_cast<int>(FREE_RIG::LEFT_FOOT)].hint, gfx->LeftLegHint->GetPosition());
        // The right foot always stays on its peg.
        EXPECT_EQ(goals[static_cast<int>(FREE_RIG::RIGHT_FOOT)].position, gfx->RightLegTarget->GetPosition());
    }
}

// Z is the steer angle divided by 5, so 10 gives 2 and -25 gives -5. From a brake value of 0.1 it
// is 5 instead, while 0.09 and the negative -1 leave the steering's value in place. X is 5 in each
// case.
TEST_F(BikeGraphicTest, SeatLeansWithSteeringAndBrake) {
    struct Case {
        float steer, brake, z;
    } cases[] = {{10, 0, 2}, {-25, -1, -5}, {10, 0.09f, 2}, {10, 0.1f, 5}};
    // SeatLean is static and is handed just the controller, so a bare fake without a game object
    // or a Build is enough.
    FakeBike b;
    for (const Case& c : cases) {
        b.steer = c.steer;
        b.brake = c.brake;
        glm::vec3 lean = MotorbikeGraphicController::SeatLean(b);
        EXPECT_FLOAT_EQ(lean.x, 5);
        EXPECT_FLOAT_EQ(lean.z, c.z) << c.steer << " " << c.brake;
    }
}

TEST_F(BikeGraphicTest, RiderRigFromDriverEventUntilRelease) {
    Build();
    bike->steer = 15;
    StepFrames(1);
    EXPECT_EQ(gfx->sitPoint->GetLocalRotation(), glm::quat(1, 0, 0, 0));  // no rider: nothing moves

    // The rig sits on the rider's graphic, below the object the seat names.
    GameObject* rider = CreateObject("rider");
    GameObject* riderGraphic = CreateObject("riderGraphic");
    riderGraphic->GetTransform().SetParent(&rider->GetTransform(), false);
    auto* rig = riderGraphic->AddComponent<CharacterEntityControlGraphic>();
    // The event names the rider's root object, while the rig sits on its child, so the lookup has
    // to search downwards.
    seat->OnSetDriverEntityEvt.Raise(rider);
    EXPECT_EQ(gfx->_targetRigController.Get(), rig);
    StepFrames(1);
    auto Off = [](const glm::quat& a, const glm::vec3& euler) {
        // The dot product of two equal unit rotations is 1 or -1, since a quaternion and its
        // negative mean the same turn. The result is therefore 0 for a match and grows with the
        // difference.
        return std::abs(std::abs(glm::dot(a, math::FromEulerDegrees(euler))) - 1);
    };
    // A steer angle of 15 gives 15 / 5 = 3 degrees about Z, beside the fixed 5 about X.
    EXPECT_LT(Off(gfx->sitPoint->GetLocalRotation(), {5, 0, 3}), 1e-5f);

    seat->OnReleaseControlEvt.Raise();
    EXPECT_EQ(gfx->_targetRigController.Get(), nullptr);
    // Would give -4 degrees if the seat were still posed. The unchanged 3 shows that release stops
    // the updates and leaves the last pose standing, without a return to upright.
    bike->steer = -20;
    StepFrames(1);
    EXPECT_LT(Off(gfx->sitPoint->GetLocalRotation(), {5, 0, 3}), 1e-5f);

    // A driver without a rig poses nothing.
    seat->OnSetDriverEntityEvt.Raise(CreateObject("noRig"));
    EXPECT_EQ(gfx->_targetRigController.Get(), nullptr);
}

class PassengerDoorTest : public gridtown::testing::WorldFixture {
protected:
    void Build() {
        GameObject* car = CreateObject("bus");
        owner = car->AddComponent<PassengerVehicleInteractive>();
        // The tests wait 1 s after each event, longer than this time, so a swing has ended before
        // the door is measured.
        owner->interactTime = 0.8f;
        GameObject* graphic = CreateObject("graphic");
        graphic->GetTransform().SetParent(&car->GetTransform(), false);
        gfx = graphic->AddComponent<PassengerVehicleGraphicController>();
        for (int i = 0; i < 3; ++i) {
            // The doors start without rotation, which is also their closed angle in the table
            // below.
            door[i] = &CreateObject("door")->GetTransform();
            door[i]->SetParent(&graphic->GetTransform(), false);
        }
        // Seat 1 has two doors listed: the last one is the one that moves.
        gfx->doors = {{1, door[0], {0, 80, 0}, {0, 0, 0}},
                      {2, door[1], {0, -80, 0}, {0, 0, 0}},
                      {1, door[2], {0, 60, 0}, {0, 0, 0}}};
        StepFrames(1);
    }
    // Degrees between the door's rotation and a turn of `yaw` about the vertical.
    static float Off(Transform* t, float yaw) {
        // The dot product is the cosine of half the angle between the rotations, hence the
        // doubling: for 60 degrees apart it is 0.866, whose arc cosine is 30. The absolute value
        // treats a quaternion and its negative as one turn, and the cap at 1 keeps rounding from
        // making acos return NaN.
        float d = std::abs(glm::dot(t->GetLocalRotation(), math::FromEulerDegrees({0, yaw, 0})));
        return glm::degrees(2 * std::acos(std::min(1.0f, d)));
    }

    PassengerVehicleInteractive* owner = nullptr;
    PassengerVehicleGraphicController* gfx = nullptr;
    Transform* door[3]{};
};

TEST_F(PassengerDoorTest, DoorOfTheEventsSeatSwingsOpenAndShut) {
    Build();
    owner->OnOpenDoorEvt.Raise(1);
    StepSeconds(1.0f);
    // 60 degrees belongs to the last entry for seat 1; the first entry would have turned door[0]
    // to 80.
    EXPECT_LT(Off(door[2], 60), 0.5f);
    // A door that was not chosen still has its starting rotation, so a far tighter limit is
    // possible than for one that has swung.
    EXPECT_LT(Off(door[0], 0), 1e-3f);

    // A seat without a door keeps the door chosen before: it closes.
    owner->OnCloseDoorEvt.Raise(7);
    StepSeconds(1.0f);
    EXPECT_LT(Off(door[2], 0), 0.5f);
    EXPECT_LT(Off(door[1], 0), 1e-3f);
}

TEST_F(PassengerDoorTest, NoDoorChosenMovesNothing) {
    Build();
    // Seat 9 has no door and no earlier event has chosen one, so there is nothing to fall back on,
    // unlike the close event for seat 7 above.
    owner->OnOpenDoorEvt.Raise(9);
    StepSeconds(1.0f);
    for (Transform* d : door) EXPECT_LT(Off(d, 0), 1e-3f);
    // Has the same effect as an open event for seat 1, including the choice of the last listed
    // door.
    gfx->Test();  // seat 1
    StepSeconds(1.0f);
    EXPECT_LT(Off(door[2], 60), 0.5f);
}

class AudioHandlerTest : public gridtown::testing::WorldFixture {
protected:
    // The camera is optional because the handler needs one before it feeds the sound. It stands 5
    // m from the car, which stays at the origin.
    void Build(bool withCamera = true) {
        if (withCamera) {
            GameObject* cam = CreateObject("MainCamera");
            cam->GetTransform().SetPosition({5, 0, 0});
            auto* cameras = CreateObject("Cameras")->AddComponent<CameraManager>();
            cameras->targetCamera = cam->AddComponent<Camera>();
        }
        car = CreateObject("car");
        bike = car->AddComponent<FakeBike>();
        car->AddComponent<VehicleInteractive>();
        GameObject* graphic = CreateObject("graphic");
        graphic->GetTransform().SetParent(&car->GetTransform(), false);
        {
            // The batch ends with these braces, so it is closed before the first frame runs.
            CreationBatch batch(World());
            cull = graphic->AddComponent<TestCullable>();
            gfx = graphic->AddComponent<VehicleGraphicController>();
            audio = graphic->AddComponent<CustomVehicleAudio>();
            handler = graphic->AddComponent<VehicleAudioHandler>();
        }
        StepFrames(1);
    }

    GameObject* car = nullptr;
    FakeBike* bike = nullptr;
    TestCullable* cull = nullptr;
    VehicleGraphicController* gfx = nullptr;
    CustomVehicleAudio* audio = nullptr;
    VehicleAudioHandler* handler = nullptr;
};

TEST_F(AudioHandlerTest, CullableIsFoundByType) {
    Build();
    EXPECT_EQ(FindImplCullableObject(gfx->GetGameObject()), cull);
    EXPECT_EQ(FindLODChangedEvent(gfx->GetGameObject()), &cull->OnLODChangedEvt);
    // The car's graphic child does carry a cullable, so the null shows that the search stays on
    // the given object and does not descend.
    EXPECT_EQ(FindImplCullableObject(*car), nullptr);
    EXPECT_EQ(handler->cullable.Get(), cull);
}

TEST_F(AudioHandlerTest, FeedsOnlyInTheNearBandUnlessExcluded) {
    Build();
    bike->accel = 0.7f;
    bike->speed = 12;
    // Tick returns whether it passed values to the audio, so its result and the audio fields are
    // checked together.
    EXPECT_TRUE(handler->Tick());
    EXPECT_FLOAT_EQ(audio->_accelInput, 0.7f);
    EXPECT_FLOAT_EQ(audio->_speed, 12);
    EXPECT_TRUE(audio->m_StartedSound);  // the camera is 5 m away

    // The event carries the band number. 0 is the near band, and any feeding in band 1 needs the
    // exclusion flag.
    cull->OnLODChangedEvt.Raise(1);
    bike->speed = 20;
    EXPECT_FALSE(handler->Tick());
    // The sound keeps the last value it was fed, 12, and not the bike's new 20.
    EXPECT_FLOAT_EQ(audio->_speed, 12);
    EXPECT_TRUE(audio->m_StartedSound);  // leaving the band only stops the feeding

    // The band is still 1 here, so the flag alone brings the feeding back.
    handler->excludeFromCull = true;
    EXPECT_TRUE(handler->Tick());
    EXPECT_FLOAT_EQ(audio->_speed, 20);
    handler->excludeFromCull = false;
    // With the flag off again, the return to band 0 has to be enough by itself.
    cull->OnLODChangedEvt.Raise(0);
    EXPECT_TRUE(handler->Tick());
}

TEST_F(AudioHandlerTest, HostSwitchReplacesTheController) {
    Build();
    GameObject* other = CreateObject("other");
    FakeBike* next = other->AddComponent<FakeBike>();
    // Differs from the first bike's speed of 0, so the audio value tells which controller was
    // read.
    next->speed = 33;
    gfx->OnHostSwitchEvt.Raise(next);
    EXPECT_EQ(handler->vehicleController, next);
    EXPECT_TRUE(handler->Tick());
    EXPECT_FLOAT_EQ(audio->_speed, 33);

    // A controller that is gone feeds nothing.
    World::DestroyImmediate(other);
    EXPECT_FALSE(handler->Tick());
    // A switch to no controller at all is accepted and stops the feeding just the same.
    gfx->OnHostSwitchEvt.Raise(nullptr);
    EXPECT_FALSE(handler->Tick());
}

TEST_F(AudioHandlerTest, NoCameraNoFeed) {
    Build(false);
    EXPECT_FALSE(handler->Tick());
    // Without a camera there is no distance to judge, so the sound is not even started.
    EXPECT_FALSE(audio->m_StartedSound);
}

TEST_F(BikeGraphicTest, MotorbikeTemplateWiresItsRiderPoints) {
    // Made ahead of the template, so that the registry is in the world when the template's
    // components start.
    CreateObject("Registry")->AddComponent<EntityManager>();
    GameObject* go =
        Instantiate(TemplateRef{"templates/vehicles/Motorbike.json"}, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    StepFrames(1);
    auto* g = go->GetComponentInChildren<MotorbikeGraphicController>(true);
    ASSERT_NE(g, nullptr);
    // The graphic must be tied to the seat and controller on the root of this same instance;
    // otherwise it would miss the rider's events or read another vehicle's values.
    EXPECT_EQ(g->vehicleInteractive.Get(), go->GetComponent<VehicleInteractive>());
    EXPECT_EQ(g->bikeControllerComponent.Get(), go->GetComponent<VehicleController>());
    for (auto* t :
         {&g->LeftHandTarget, &g->LeftHandHint, &g->RightHandTarget, &g->RightHandHint, &g->LeftLegTarget,
          &g->LeftLegHint, &g->RightLegTarget, &g->RightLegHint, &g->footRestPoint, &g->sitPoint})
        EXPECT_NE(t->Get(), nullptr);
    // The lean is written to this transform, so it has to be the very one the seat uses, not just
    // a point in the same place.
    EXPECT_EQ(g->sitPoint.Get(), go->GetComponent<VehicleInteractive>()->SitPoint.Get());
}
