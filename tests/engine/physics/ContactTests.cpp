/*
 * Runs small physics scenes and checks what game code sees: contact and trigger callbacks, poses,
 * velocities, sleep state and ray hits. A test builds objects in a World, steps it, then reads the
 * results; the Recorder component keeps the callbacks so they can be checked after stepping. The
 * expected numbers rest on a fixed step of 0.02 s, one per StepFrames frame, and a gravity of
 * about 9.81 unless the test turns it off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;

namespace {

// Records what it is told.
class Recorder : public Component, public ICollisionListener {
public:
    // Entries keep callback order. Contact entries carry the other object's name, trigger entries
    // its tag, so tests can compare the whole sequence.
    std::vector<std::string> log;
    std::vector<Collision> enters;
    bool destroySelfOnEnter = false;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("enter:" + c.gameObject->GetName());
        enters.push_back(c);
        // Must stay the last statement: after this call the Recorder's own fields may no longer be
        // touched.
        if (destroySelfOnEnter) World::DestroyImmediate(this);
    }
    // Stays are counted, not logged; otherwise a resting body would flood the log and the exact
    // size checks would fail.
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override {
        log.push_back("exit:" + c.collider->GetGameObject().GetName());
    }
    void OnTriggerEnter(Collider& other) override {
        log.push_back("tenter:" + other.GetGameObject().GetTag());
    }
    void OnTriggerExit(Collider& other) override { log.push_back("texit:" + other.GetGameObject().GetTag()); }
    int stays = 0;
};

TEST(Contacts, DropReportsImpulseAndRelativeVelocity) {
    World world;
    Ground(world);
    // A 2 kg ball dropped from 5 m lands at about sqrt(2 g h) = 9.9 m/s.
    GameObject* ball = world.CreateObject("ball");
    // With radius 0.5 the ball's underside starts at 5 m. The fall takes about 1.0 s of the 2 s
    // run, which leaves plenty of resting steps for the stay count.
    ball->GetTransform().SetPosition({0, 5.5f, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetMass(2);
    auto* rec = ball->AddComponent<Recorder>();
    world.StepSeconds(2.0f);

    // Exactly one enter: resting on the ground must produce stays, not fresh enters. The assert
    // also guards the index below.
    ASSERT_EQ(rec->enters.size(), 1u);
    const Collision& c = rec->enters[0];
    EXPECT_EQ(c.gameObject->GetName(), "ground");
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.thisCollider, ball->GetComponent<SphereCollider>());
    // The ground rises toward the ball at the impact speed.
    EXPECT_NEAR(c.relativeVelocity.y, 9.9f, 0.4f);
    EXPECT_NEAR(c.relativeVelocity.x, 0, 1e-3f);
    // No bounce: the ground takes out the momentum, m v = 19.8 N s, pushing up.
    EXPECT_NEAR(c.impulse.y, 19.8f, 2.5f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(rec->stays, 10);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.5f, 0.03f);

    // Lifted off: exit.
    ball->GetTransform().SetPosition({0, 3, 0});
    // Clears the velocity so that two frames of gravity lower the ball by only about 1 cm, far
    // from touching the ground again.
    rb->SetVelocity({0, 0, 0});
    world.StepFrames(2);
    // One enter from the landing plus one exit, so index 1 is the exit.
    ASSERT_EQ(rec->log.size(), 2u);
    EXPECT_EQ(rec->log[1], "exit:ground");
}

// The ground's copy of the event has normal, impulse and relative velocity pointing down, where
// the falling body in the previous test sees them pointing up. The crate's underside starts 1.5 m
// up, so it lands at about sqrt(2 * 9.81 * 1.5) = 5.4 m/s, beyond the 4 m/s bound.
TEST(Contacts, BothSidesHearAndStaticSideSeesMirroredValues) {
    World world;
    GameObject* ground = Ground(world);
    auto* groundRec = ground->AddComponent<Recorder>();
    GameObject* box = Box(world, "crate", {0, 2, 0}, {1, 1, 1}, 5);
    world.StepSeconds(1.5f);
    ASSERT_EQ(groundRec->enters.size(), 1u);
    const Collision& c = groundRec->enters[0];
    EXPECT_EQ(c.gameObject, box);
    EXPECT_EQ(c.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_LT(c.relativeVelocity.y, -4.0f);  // the crate comes down at it
    EXPECT_LT(c.impulse.y, 0.0f);
    EXPECT_NEAR(c.contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST(Contacts, TeleportByTransform) {
    World world;
    Ground(world);
    GameObject* box = Box(world, "crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* rb = box->GetComponent<Rigidbody>();
    // Lets the crate settle as a simulated body first, so the write below moves an existing body
    // rather than setting a start pose.
    world.StepFrames(5);
    rb->SetVelocity({3, 0, 0});
    box->GetTransform().SetPosition({50, 10, 0});
    // One step at 3 m/s adds 3 * 0.02 = 0.06 m to the written x of 50.
    world.StepFrames(1);
    // The body went where the transform was written, keeping its velocity.
    EXPECT_NEAR(rb->GetPosition().x, 50.06f, 0.05f);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 10.0f, 0.05f);
    RaycastHit hit;
    // The ray comes straight down over the new place, so a hit shows that queries moved along with
    // the body.
    ASSERT_TRUE(Physics::Raycast({50, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.body, box);
    // Static colliders follow their transform too.
    GameObject* wall = Box(world, "wall", {0, 0, 30}, {1, 1, 1});
    world.StepFrames(1);
    wall->GetTransform().SetPosition({0, 0, 40});
    world.StepFrames(1);
    // The wall's near face is at 40 - 0.5 = 39.5, which is 19.5 from the ray start; a wall left at
    // z 30 would give 9.5. The last argument is a layer mask, here layer 0 alone.
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, 1}, hit, 100, 1));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST(Contacts, TriggersReportOtherColliderAndTag) {
    World world;
    // The zone spans x from -2 to 2. The 1 m mover starts at -10 and flies at 10 m/s, so it
    // touches at x = -2.5 after 0.75 s and is clear at 2.5 after 1.25 s, inside the 2 s run.
    GameObject* zone = Box(world, "zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    GameObject* mover = Box(world, "mover", {-10, 0, 0}, {1, 1, 1}, 1);
    mover->SetTag("Player");
    auto* rb = mover->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* moverRec = mover->AddComponent<Recorder>();
    rb->SetVelocity({10, 0, 0});
    world.StepSeconds(2.0f);
    EXPECT_EQ(zoneRec->log, (std::vector<std::string>{"tenter:Player", "texit:Player"}));
    // Each side logs the other's tag. The zone was given none, so the mover reads the default
    // "Untagged".
    EXPECT_EQ(moverRec->log, (std::vector<std::string>{"tenter:Untagged", "texit:Untagged"}));
    // A trigger does not stop anything.
    EXPECT_GT(mover->GetTransform().GetPosition().x, 5.0f);
}

TEST(Contacts, LayerMatrixAndIgnoredPairsLetBodiesPass) {
    World world;
    GameObject* ground = Ground(world);
    GameObject* ghost = Box(world, "ghost", {0, 2, 0}, {1, 1, 1}, 1);
    ghost->SetLayer(9);
    GameObject* crate = Box(world, "crate", {5, 2, 0}, {1, 1, 1}, 1);
    // Two separate ways to pass through the ground: the ghost by its layer, the crate by one
    // ignored collider pair while it stays on layer 0.
    PhysicsWorld::Get()->IgnoreLayerCollision(0, 9);
    Physics::IgnoreCollision(*crate->GetComponent<Collider>(), *ground->GetComponent<Collider>());
    // Asked with the layers swapped, since the matrix must be symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    // Free fall for 1.5 s covers about 11 m, so a body that passes ends far below -2, while a
    // blocked one would rest at 0.5.
    world.StepSeconds(1.5f);
    EXPECT_LT(ghost->GetTransform().GetPosition().y, -2.0f);
    EXPECT_LT(crate->GetTransform().GetPosition().y, -2.0f);
    // Queries still see the layer.
    EXPECT_TRUE(
        Physics::Raycast(ghost->GetTransform().GetPosition() + glm::vec3(0, 5, 0), {0, -1, 0}, 100, 1u << 9));
}

// Static colliders are only looked at when something moved one or changed a layer: a floor
// moved with its parent, then put on a layer the crate ignores, still takes effect.
TEST(Contacts, StaticCollidersFollowLaterMovesAndLayerChanges) {
    World world;
    GameObject* base = world.CreateObject("base");
    // Centred at -0.5 and 1 m thick, so the top is at y 0 and the crate rests at 0.5.
    GameObject* floor = Box(world, "floor", {0, -0.5f, 0}, {20, 1, 20});
    floor->GetTransform().SetParent(&base->GetTransform());
    GameObject* crate = Box(world, "crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    // Has no effect yet, as the floor is still on layer 0; it matters once the floor moves to
    // layer 9.
    PhysicsWorld::Get()->IgnoreLayerCollision(0, 9);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(crate->GetTransform().GetPosition().y, 0.5f, 0.05f);

    // Only the parent is written. The floor's top must follow to -2, which puts the resting crate
    // at -1.5.
    base->GetTransform().SetPosition({0, -2, 0});
    // Wakes the crate by hand, so the result does not depend on whether a moved floor wakes what
    // rests on it.
    crate->GetComponent<Rigidbody>()->WakeUp();
    world.StepSeconds(1.5f);
    EXPECT_NEAR(crate->GetTransform().GetPosition().y, -1.5f, 0.05f);

    floor->SetLayer(9);
    crate->GetComponent<Rigidbody>()->WakeUp();
    world.StepSeconds(1.5f);
    EXPECT_LT(crate->GetTransform().GetPosition().y, -4.0f);
}

// The first listener removes itself in the middle of the dispatch. The second one on the same
// object must still hear the landing exactly once, and the disabled one not at all. After the step
// the pointer first is dead and must not be read.
TEST(Contacts, ListenerDestroyedInCallbackIsNotCalledAgain) {
    World world;
    Ground(world);
    GameObject* a = Box(world, "a", {0, 1, 0}, {1, 1, 1}, 1);
    auto* first = a->AddComponent<Recorder>();
    first->destroySelfOnEnter = true;
    auto* second = a->AddComponent<Recorder>();
    auto* disabled = a->AddComponent<Recorder>();
    disabled->SetEnabled(false);
    world.StepSeconds(1.0f);
    EXPECT_EQ(second->enters.size(), 1u);
    EXPECT_TRUE(disabled->enters.empty());
}

TEST(Bodies, ForcesAndSettings) {
    World world;
    PhysicsWorld::Get()->SetGravity({0, 0, 0});
    GameObject* go = Box(world, "b", {0, 0, 0}, {1, 1, 1}, 2);
    auto* rb = go->GetComponent<Rigidbody>();
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step of a (10, 0, 0) push on 2 kg
    };
    // With a 0.02 s step: Force gives 10 * 0.02 / 2 = 0.1, Acceleration 10 * 0.02 = 0.2, Impulse
    // 10 / 2 = 5, and VelocityChange the full 10. Velocity is reset per case so the pushes don't
    // add up.
    for (const Case& c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                          Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        rb->SetVelocity({0, 0, 0});
        rb->AddForce({10, 0, 0}, c.mode);
        world.StepFrames(1);
        EXPECT_NEAR(rb->GetVelocity().x, c.expected, 1e-3f) << int(c.mode);
    }
    // Explosion: pushes away from the origin, nothing beyond the radius.
    rb->SetVelocity({0, 0, 0});
    // The centre is 1 m from the blast with radius 2, so half the strength is left: 10 * (1 - 1/2)
    // = 5. No step runs before the check, so the change must show at once.
    rb->AddExplosionForce(10, go->GetTransform().GetPosition() + glm::vec3(-1, 0, 0), 2, 0,
                          ForceMode::VelocityChange);
    EXPECT_NEAR(rb->GetVelocity().x, 5.0f, 0.05f);
    // At 5 m the body is outside the radius of 2, so the earlier 5 m/s must remain unchanged.
    rb->AddExplosionForce(10, go->GetTransform().GetPosition() + glm::vec3(-5, 0, 0), 2, 0,
                          ForceMode::VelocityChange);
    EXPECT_NEAR(rb->GetVelocity().x, 5.0f, 0.05f);
    // Frozen rotation ignores torque; kinematic bodies ignore forces.
    rb->SetFreezeRotation(true);
    rb->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    world.StepFrames(1);
    EXPECT_NEAR(glm::length(rb->GetAngularVelocity()), 0.0f, 1e-4f);
    rb->SetKinematic(true);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    world.StepFrames(1);
    // Sampled after the switch to kinematic; neither the old 5 m/s nor the 100 m/s push may move
    // the body from here.
    const float x = go->GetTransform().GetPosition().x;
    world.StepFrames(5);
    EXPECT_NEAR(go->GetTransform().GetPosition().x, x, 1e-4f);
    // Centre of mass follows the collider offset unless set.
    GameObject* off = world.CreateObject("off");
    off->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
    auto* offRb = off->AddComponent<Rigidbody>();
    EXPECT_NEAR(offRb->GetCenterOfMass().y, 1.0f, 1e-5f);
    EXPECT_NEAR(offRb->GetWorldCenterOfMass().y, 1.0f, 1e-5f);
    // An explicit centre replaces the one derived from the collider. The object sits unrotated at
    // the origin, so local and world values agree.
    offRb->SetCenterOfMass({0, -1, 0});
    EXPECT_NEAR(offRb->GetWorldCenterOfMass().y, -1.0f, 1e-5f);
}

TEST(Bodies, RestingBodiesSleepAndWake) {
    World world;
    Ground(world);
    GameObject* go = Box(world, "b", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* rb = go->GetComponent<Rigidbody>();
    world.StepSeconds(4.0f);
    EXPECT_TRUE(rb->IsSleeping());
    // The push has to wake the body immediately, before a step runs. Five frames at just under 5
    // m/s then lift it by about 0.44 m, from 0.5 to 0.94.
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    world.StepFrames(5);
    EXPECT_GT(go->GetTransform().GetPosition().y, 0.8f);
}

TEST(Bodies, InterpolatedBodyShowsBlendedPose) {
    World world;
    PhysicsWorld::Get()->SetGravity({0, 0, 0});
    GameObject* go = Box(world, "b", {0, 0, 0}, {1, 1, 1}, 1);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({1, 0, 0});
    // At 1 m/s the physics poses lie 0.02 m apart. After three frames the body is at 0.06, and the
    // half step shows 0.05, midway from 0.04. The next 0.01 s completes a step: the body is at
    // 0.08 and the shown pose at 0.06.
    world.StepFrames(3);
    // Half a fixed step into the frame: half way between the last two physics poses.
    world.Step(0.01f);
    const float shown = go->GetTransform().GetPosition().x;
    EXPECT_NEAR(shown, rb->GetPosition().x - 0.01f, 2e-3f);
    // A step ran with nothing left over: the shown pose is the previous physics pose.
    world.Step(0.01f);
    EXPECT_NEAR(go->GetTransform().GetPosition().x, rb->GetPosition().x - 0.02f, 2e-3f);
}

}  // namespace
