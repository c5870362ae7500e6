/*
 * Drives the ragdoll controller of one test person through death, a vehicle crash and getting up
 * again. The fixture builds a floor and a person carrying an active ragdoll, a fake seat and the
 * controller, then steps three frames so a test starts from a running world. A vehicle reaches the
 * controller as a registry id raised on the interactor; the controller then subscribes to that
 * vehicle's crash event and drops the subscription when the seat releases. A raised crash brings
 * the body down only while the person is both parented to the vehicle and seated.
 */
#include <gtest/gtest.h>

#include "engine/anim/ActiveRagdoll.h"
#include "game/characters/CharacterRagdollController.h"
#include "game/characters/IVehicleCrashSource.h"
#include "game/characters/IVehicleSeatOccupant.h"
#include "tests/game/characters/PresentationTestSupport.h"

using presentation_test::Body;
using presentation_test::Current;
using presentation_test::PresentationWorld;

namespace presentation_test {

// A crash event the tests raise by hand, so no physics collision is needed to bring the body down.
class TestCrashSource : public engine::Component, public IVehicleCrashSource {
    GT_TYPE(TestCrashSource, engine::Component)
public:
    engine::Event<> crash;
    bool bike = false;
    engine::Event<>& CrashEvt() override { return crash; }
    bool IsBike() const override { return bike; }
    // The impulse expectations are built on this number: for a bike 25 * 2 * 0.02 = 1.
    float CrashForce() const override { return 25; }
};

}  // namespace presentation_test

GT_DEFINE_TYPE(presentation_test::TestCrashSource, "presentation_test::TestCrashSource") {}

namespace {

using presentation_test::TestCrashSource;
using presentation_test::FakeSeat;

class RagdollTest : public PresentationWorld {
protected:
    Body b;
    CharacterRagdollController* controller = nullptr;
    engine::ActiveRagdoll* body = nullptr;
    FakeSeat* seat = nullptr;

    void SetUp() override {
        PresentationWorld::SetUp();
        Floor();
        // The callback fills in the fixture's pointers and wires the controller to its ragdoll and
        // graphic parent before the frames below run.
        b = MakeBody(true, [this](Body& person) {
            body = person.model->AddComponent<engine::ActiveRagdoll>();
            seat = person.root->AddComponent<FakeSeat>();
            controller = person.root->AddComponent<CharacterRagdollController>();
            controller->ragdoll = body;
            controller->GraphicParentTransform = &person.root->GetTransform();
            // The death test kills through the health and expects the ragdoll state at once, with
            // no frame stepped in between.
            person.health->activator = controller;
        });
        StepFrames(3);
    }

    struct Vehicle {
        engine::GameObject* go;
        TestCrashSource* source;
        int id;
    };
    // The name only labels the object. The bike flag stays false unless a test sets it, so "Bike"
    // in the subscription test is simply a second vehicle.
    Vehicle MakeVehicle(const char* name) {
        Vehicle v{CreateObject(name), nullptr, 0};
        v.source = v.go->AddComponent<TestCrashSource>();
        // EXPECT is used because gtest's ASSERT macros return from a void function and this one
        // returns a value.
        EXPECT_TRUE(registry->RequestID(v.go, v.id));
        return v;
    }
    void Interact(const Vehicle& v) {
        b.root->GetComponent<CharacterInteractor>()->OnInteractWithInteractive.Raise(v.id);
    }
    // Sets both conditions the crash handler looks at. Tests that need one without the other
    // change the seated flag afterwards.
    void SitIn(const Vehicle& v) {
        b.root->GetTransform().SetParent(&v.go->GetTransform(), true);
        seat->seated = true;
    }
};

TEST_F(RagdollTest, DeathLeavesTheBodyDownForGood) {
    b.health->KillInstantly();
    EXPECT_TRUE(controller->IsRagdolled);
    // This is what separates death from a crash, which leaves AutoGetUp true.
    EXPECT_FALSE(controller->AutoGetUp);
    EXPECT_TRUE(body->IsFreeFall());
    EXPECT_EQ(b.model->GetTransform().GetParent(), nullptr);  // detached, keeping its pose
    // Long enough for the body to fall and then rest well past the 0.5 s after which a crashed
    // body would stand up.
    StepSeconds(4);
    EXPECT_TRUE(controller->IsRagdolled);
    EXPECT_FALSE(controller->GetUp);
    // The animator's flag belongs to the getting-up clip, not to the fall: the get-up test sees it
    // true only once the ragdoll has ended.
    EXPECT_FALSE(b.animator->IsRagdoll);
}

TEST_F(RagdollTest, OneCrashSubscriptionForTheVehicleSatIn) {
    Vehicle car = MakeVehicle("Car");
    Vehicle bike = MakeVehicle("Bike");
    Interact(car);
    EXPECT_EQ(controller->CrashSource(), car.source);
    // The subscriber count on the vehicle's own event exposes a leaked or doubled subscription
    // that the controller's state would hide.
    EXPECT_EQ(car.source->crash.Count(), 1u);
    Interact(car);  // again: still one
    EXPECT_EQ(car.source->crash.Count(), 1u);

    // Not seated in it: the notice is ignored.
    car.source->crash.Raise();
    EXPECT_FALSE(controller->IsRagdolled);

    // Another vehicle replaces the subscription; the release drops it.
    Interact(bike);
    EXPECT_EQ(car.source->crash.Count(), 0u);
    EXPECT_EQ(bike.source->crash.Count(), 1u);
    seat->release.Raise();
    EXPECT_EQ(bike.source->crash.Count(), 0u);
    EXPECT_EQ(controller->CrashSource(), nullptr);
    // The first release left no crash source, so the bike has to be taken again before the forced
    // release has anything to drop.
    Interact(bike);
    seat->forceRelease.Raise();
    EXPECT_EQ(bike.source->crash.Count(), 0u);

    // Seated in the car it interacted with: the crash throws the body.
    Interact(car);
    SitIn(car);
    seat->seated = false;  // parented but leaving: ignored
    car.source->crash.Raise();
    EXPECT_FALSE(controller->IsRagdolled);
    seat->seated = true;
    car.source->crash.Raise();
    EXPECT_TRUE(controller->IsRagdolled);
    EXPECT_TRUE(controller->AutoGetUp);
}

// Calls the calculation directly, with no interaction or seat, and reads the direction and force
// back through the last two arguments.
TEST_F(RagdollTest, CrashImpulseDirectionAndForce) {
    Vehicle v = MakeVehicle("Bike");
    v.source->bike = true;
    glm::vec3 dir;
    float force = 0;
    controller->CrashImpulse(*v.source, v.go->GetTransform(), dir, force);
    EXPECT_NEAR(glm::length(dir), 1, 1e-5f);
    // The direction has unit length, so its slope is checked rather than its parts. Both kinds
    // share the slope 0.3 (1.5 / 5 and 3 / 10); the force tells them apart, 1 for the bike and 2
    // for the other vehicle.
    EXPECT_NEAR(dir.y / dir.z, 1.5f / 5, 1e-4f);
    EXPECT_NEAR(force, 25 * 2 * 0.02f, 1e-5f);
    v.source->bike = false;
    controller->CrashImpulse(*v.source, v.go->GetTransform(), dir, force);
    EXPECT_NEAR(dir.y / dir.z, 3.0f / 10, 1e-4f);
    EXPECT_NEAR(force, 100 * 0.02f, 1e-5f);
}

TEST_F(RagdollTest, RestingBodyGetsUpWithTheClipOfItsPoseAndIsHeld) {
    Vehicle car = MakeVehicle("Car");
    Interact(car);
    SitIn(car);
    car.source->crash.Raise();
    ASSERT_TRUE(controller->IsRagdolled);
    b.root->GetTransform().SetParent(nullptr, true);
    seat->seated = false;
    // Until the body rests nothing happens; then the rest adds up past 0.5 s.
    bool upped = false;
    engine::RagdollLyingPose pose = engine::RagdollLyingPose::None;
    // The frame limit turns a body that never comes to rest into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 600 && !upped; ++i) {
        // Read before the step, because the frame that ends the ragdoll may also change the pose.
        // The last value kept is the one from just before standing up, and it decides which clip
        // is expected below.
        pose = controller->CanGetUp;
        StepFrames(1);
        upped = !controller->IsRagdolled;
    }
    ASSERT_TRUE(upped);
    EXPECT_TRUE(controller->GetUp);
    EXPECT_TRUE(controller->OnGettingUp());
    EXPECT_TRUE(b.animator->IsRagdoll);
    EXPECT_EQ(Current(*b.animator, AnimationHelper::MOVEMENT_LAYER), pose == engine::RagdollLyingPose::OnBack
                                                                         ? b.animator->GetUpBackState()
                                                                         : b.animator->GetUpFaceState());
    EXPECT_EQ(b.model->GetTransform().GetParent(), &b.root->GetTransform());
    // The graphic was detached during the fall, so it must return to its parent without any
    // leftover offset.
    EXPECT_EQ(b.model->GetTransform().GetLocalPosition(), glm::vec3(0));
    // Outlasts the hold of the getting-up clip. After it the limbs are driven by animation again
    // and the animator's flag is cleared.
    StepSeconds(3.1f);
    EXPECT_FALSE(controller->GetUp);
    EXPECT_FALSE(controller->OnGettingUp());
    EXPECT_TRUE(body->AllKinematic());
    EXPECT_FALSE(b.animator->IsRagdoll);
}

}  // namespace
