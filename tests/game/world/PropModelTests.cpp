/*
 * Puts hard, soft, tree and indestructible props through contacts, damage, explosions, motion and
 * resets, and checks when each one breaks. Props come from the fixture's MakeProp with 3 health
 * and a collision mask for layer 13 alone. Their break visual only counts its starts and finishes
 * when told to, so a test can separate the start of a break from its report. Each MakeProp call
 * points `visual` at the newest prop, so the counts read afterwards belong to that prop.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/world/props/HardObject.h"
#include "game/world/props/HardObjectEffector.h"
#include "game/world/props/IndestructibleObject.h"
#include "game/world/props/SoftObject.h"
#include "game/world/props/SoftObjectEffector.h"
#include "game/world/props/TreeObject.h"
#include "tests/game/world/PropTestUtil.h"

namespace {

using props_test::PropFixture;

// A step of 1/64 s is exact in binary, so a force of exactly 10000 N is representable.
class ContactRule : public PropFixture {
protected:
    // Done in the constructor, which runs before SetUp, so the step length is settled before the
    // world is set up.
    ContactRule() { config.fixedDeltaTime = 1.0f / 64; }

    // Builds a contact by hand. Impulse is force times step: 10000 N over 1/64 s is 156.25, which
    // is exact, so dividing by the step gives 10000 again and the threshold can be tested on the
    // dot.
    engine::Collision Hit(int layer, float force) {
        engine::GameObject* other = CreateObject("other");
        other->SetLayer(layer);
        // Placed 40 units away so that the other body does not touch the prop and cause a real
        // contact.
        other->GetTransform().SetPosition(glm::vec3(0, 0, 40));
        engine::Collision c;
        c.collider = other->AddComponent<engine::BoxCollider>();
        c.gameObject = other;
        c.impulse = glm::vec3(force * engine::Time::FixedDeltaTime(), 0, 0);
        return c;
    }
};

TEST_F(ContactRule, BreaksOnlyAboveTheThresholdAndOnlyForMaskedLayers) {
    const struct {
        int layer;
        // Exactly 10000 N must hold and 10001 N must break. Layer 12 is outside the mask, so even
        // a huge force does nothing.
        float force;
        bool breaks;
    } cases[] = {{13, 10000, false}, {13, 10001, true}, {12, 1e9f, false}};
    for (const auto& c : cases) {
        auto* hard = MakeProp<HardObject, HardObjectHealth>();
        hard->OnCollisionEnter(Hit(c.layer, c.force));
        EXPECT_EQ(visual->started, c.breaks ? 1 : 0) << "hard, layer " << c.layer << ", " << c.force << " N";
        auto* soft = MakeProp<SoftObject, SoftObjectHealth>();
        soft->OnCollisionEnter(Hit(c.layer, c.force));
        EXPECT_EQ(visual->started, c.breaks ? 1 : 0) << "soft, layer " << c.layer << ", " << c.force << " N";
        auto* tree = MakeProp<TreeObject, TreeHealth>();
        tree->OnCollisionEnter(Hit(c.layer, c.force));
        EXPECT_EQ(visual->started, c.breaks ? 1 : 0) << "tree, layer " << c.layer << ", " << c.force << " N";
        // Contact breaks leave health as it was.
        EXPECT_EQ(hard->Health()->currentHP, 3);
        EXPECT_EQ(soft->Health()->currentHP, 3);
        EXPECT_FLOAT_EQ(tree->Health()->currentHP, 3);
    }
    auto* cone = MakeProp<IndestructibleObject, IndestructibleObjectHealth>();
    cone->OnCollisionEnter(Hit(13, 1e9f));
    EXPECT_EQ(visual->started, 0) << "contacts never break an indestructible prop";
}

TEST_F(PropFixture, PhysicsOffThenOnLeavesTheBodyDynamicAndAtRest) {
    auto* hard = MakeProp<HardObject, HardObjectHealth>();
    hard->rb->SetUseGravity(false);
    // Gives the body motion to lose, so that the zero speeds checked at the end mean something.
    hard->rb->SetVelocity(glm::vec3(3, 0, 0));
    hard->rb->SetAngularVelocity(glm::vec3(0, 2, 0));
    hard->EnablePhysicComponents(false);
    EXPECT_TRUE(hard->rb->IsKinematic());
    EXPECT_FALSE(hard->colliders[0]->IsEnabled());
    hard->EnablePhysicComponents(true);
    EXPECT_FALSE(hard->rb->IsKinematic());
    EXPECT_TRUE(hard->colliders[0]->IsEnabled());
    EXPECT_EQ(hard->rb->GetVelocity(), glm::vec3(0));
    EXPECT_EQ(hard->rb->GetAngularVelocity(), glm::vec3(0));
}

TEST_F(PropFixture, ResetStatusMakesABrokenPropWholeAtTheNewPlaceInTheSameCall) {
    const glm::vec3 there(12, 0, -7);
    auto* hard = MakeProp<HardObject, HardObjectHealth>();
    // The three props are broken in different ways: the hard one by a collision, the soft one by
    // three counted hits, the tree by a single damage of 50.
    hard->ApplyCollisionEffect(glm::vec3(0, 0, 500));
    auto* soft = MakeProp<SoftObject, SoftObjectHealth>();
    bool fatal = false;
    for (int i = 0; i < 3; ++i) soft->Health()->TakeDamage(0, 10, glm::vec3(0), 1, fatal);
    ASSERT_FALSE(soft->IsAlive());
    auto* tree = MakeProp<TreeObject, TreeHealth>();
    tree->Health()->TakeDamage(0, 50, glm::vec3(0), 1, fatal);
    ASSERT_FALSE(tree->IsAlive());
    for (DestructibleObject* prop : {static_cast<DestructibleObject*>(hard), static_cast<DestructibleObject*>(soft),
                                     static_cast<DestructibleObject*>(tree)}) {
        // No frame is stepped between the reset and the checks, so the restoring has to be
        // finished when the call returns.
        prop->ResetStatus(there, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(prop->IsAlive()) << prop->GetType().Name();
        EXPECT_EQ(prop->GetTransform().GetPosition(), there);
        EXPECT_FALSE(prop->rb->IsKinematic());
        EXPECT_TRUE(prop->colliders[0]->IsEnabled());
    }
}

TEST_F(PropFixture, ABreakWithoutAHandlerReportsNothing) {
    auto* hard = MakeProp<HardObject, HardObjectHealth>();
    hard->DestroyObject();  // no handler: nothing happens, nothing crashes
    int destroyed = 0;
    hard->SetOnObjectDestroyed([&] { ++destroyed; });
    hard->ApplyCollisionEffect(glm::vec3(1, 0, 0));
    // The break has started but is reported only when the visual completes. One report in total
    // shows that the earlier DestroyObject without a handler was not saved up for later.
    visual->Complete();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PropFixture, HardPropsNeverLoseHealthToShotsAndBreakOnceMovingAboveTheLimit) {
    auto* hard = MakeProp<HardObject, HardObjectHealth>();
    for (float dmg : {1.0f, 50.0f, 1e6f}) {
        // Starts as true so that the call must clear it itself.
        bool fatal = true;
        hard->Health()->TakeDamage(0, dmg, glm::vec3(0), 1, fatal);
        EXPECT_FALSE(fatal);
    }
    EXPECT_EQ(hard->Health()->currentHP, 3);

    hard->rb->SetUseGravity(false);
    // The limit is strict, so a body at exactly 0.6 m/s stays whole through the checks in the next
    // 1.5 s.
    hard->rb->SetVelocity(glm::vec3(0.6f, 0, 0));
    StepSeconds(1.5f);
    EXPECT_EQ(visual->started, 0) << "exactly 0.6 m/s does not break";
    hard->rb->SetVelocity(glm::vec3(0.61f, 0, 0));
    StepSeconds(1.05f);
    EXPECT_EQ(visual->started, 1) << "above 0.6 m/s breaks at the next check";
    EXPECT_TRUE(hard->isDestroyStateEnabled);
    // Gravity is off and nothing stops the body, so later checks still find it above the limit and
    // must not start another break.
    StepSeconds(2.5f);
    EXPECT_EQ(visual->started, 1) << "the motion check breaks once per life";
    EXPECT_FALSE(hard->rb->IsKinematic()) << "physics stays on";
}

TEST_F(PropFixture, HardPropWithPhysicsOnParentIsPushedAndReportsThreeSecondsLaterWithoutItsVisual) {
    auto* hard = MakeProp<HardObject, HardObjectHealth>();
    // In this mode the report comes from a timer and not from the visual.
    hard->usePhysicOnParent = true;
    hard->rb->SetUseGravity(false);
    auto* effector = hard->GetGameObject().AddComponent<HardObjectEffector>();
    int destroyed = 0;
    hard->SetOnObjectDestroyed([&] { ++destroyed; });
    effector->AddExplosionForce(8, 900, glm::vec3(-3, 0, 0));
    StepSeconds(0.5f);
    EXPECT_GT(glm::length(hard->rb->GetVelocity()), 0.0f) << "pushed";
    // Brings the total to 2.9 s, just short of three; the next 0.2 s passes it.
    StepSeconds(2.4f);
    EXPECT_EQ(destroyed, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(visual->started, 0) << "no visual";
}

TEST_F(PropFixture, SoftPropCountsOnlyHitsOfSevenOrMore) {
    auto* soft = MakeProp<SoftObject, SoftObjectHealth>();
    bool fatal = false;
    // Ten hits of 6.9 add up to 69, yet none counts, because each hit is judged alone.
    for (int i = 0; i < 10; ++i) soft->Health()->TakeDamage(0, 6.9f, glm::vec3(0), 1, fatal);
    EXPECT_EQ(soft->Health()->currentHP, 3);
    EXPECT_EQ(visual->started, 0);
    int deaths = 0;
    soft->Health()->OnDeathEvt().Add([&] { ++deaths; });
    for (int i = 1; i <= 3; ++i) {
        // A counted hit costs one health whatever its size, so the third uses up the 3 and is the
        // fatal one.
        soft->Health()->TakeDamage(0, 7, glm::vec3(1, 2, 3), 1, fatal);
        EXPECT_EQ(fatal, i == 3) << "hit " << i;
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(visual->started, 1);
    EXPECT_EQ(visual->lastHit, glm::vec3(1, 2, 3));
    EXPECT_TRUE(soft->rb->IsKinematic());
    // A hit on a prop that is already dead is neither fatal again nor a reason to restart the
    // visual.
    soft->Health()->TakeDamage(0, 7, glm::vec3(0), 1, fatal);
    EXPECT_FALSE(fatal);
    EXPECT_EQ(visual->started, 1);
}

TEST_F(PropFixture, SoftPropThrownByAnExplosionBreaksFiveSecondsLater) {
    auto* soft = MakeProp<SoftObject, SoftObjectHealth>();
    soft->rb->SetUseGravity(false);
    auto* effector = soft->GetGameObject().AddComponent<SoftObjectEffector>();
    effector->enableForce = true;
    effector->rb = soft->rb;
    effector->AddExplosionForce(10, 50, glm::vec3(-2, 0, 0));
    StepSeconds(0.2f);
    EXPECT_GT(glm::length(soft->rb->GetVelocity()), 0.0f);
    // 4.9 s after the blast in total, just before the five-second break; the last step reaches 5.1
    // s.
    StepSeconds(4.7f);
    EXPECT_EQ(visual->started, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(visual->started, 1);
}

TEST_F(PropFixture, IndestructiblePropBreaksPastTenMetresAndOnlyOncePerLife) {
    auto* cone = MakeProp<IndestructibleObject, IndestructibleObjectHealth>();
    // Kinematic, so gravity cannot move the prop and its distance is exactly what the test sets.
    cone->rb->SetKinematic(true);
    cone->GetTransform().SetPosition(glm::vec3(10, 0, 0));
    StepSeconds(1.1f);
    EXPECT_EQ(visual->started, 0) << "exactly 10 m stays";
    cone->GetTransform().SetPosition(glm::vec3(10.5f, 0, 0));
    StepSeconds(1.1f);
    EXPECT_EQ(visual->started, 1);
    StepSeconds(3.0f);
    EXPECT_EQ(visual->started, 1) << "still out of range, but the visual started once";
    // Starts a new life at x = 10.5 and allows another break. The next position, 21, is 10.5 m
    // from there, again beyond the limit.
    cone->Initialize();
    cone->GetTransform().SetPosition(glm::vec3(21, 0, 0));
    StepSeconds(1.1f);
    EXPECT_EQ(visual->started, 2) << "a new life may break again";
}

TEST_F(PropFixture, IndestructiblePropIsPushedByEveryHitAndReportsTheThirdAsFatal) {
    auto* cone = MakeProp<IndestructibleObject, IndestructibleObjectHealth>();
    cone->rb->SetUseGravity(false);
    int deaths = 0, hits = 0;
    cone->Health()->OnDeathEvt().Add([&] { ++deaths; });
    cone->Health()->OnHitEvent().Add([&](int, float, glm::vec3) { ++hits; });
    for (int i = 1; i <= 4; ++i) {
        bool fatal = false;
        // Taken afresh for each hit, so every single push has to change the speed, including the
        // fourth, which comes at zero health.
        const glm::vec3 before = cone->rb->GetVelocity();
        // Unlike for soft props, a damage of 1 counts here. The third hit empties the 3 health,
        // and the fourth is reported but is not fatal.
        cone->Health()->TakeDamage(0, 1, glm::vec3(-1, 0, 0), 1, fatal);
        StepFrames(1);
        EXPECT_EQ(fatal, i == 3) << "hit " << i;
        EXPECT_NE(cone->rb->GetVelocity(), before) << "hit " << i << " pushes";
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hits, 4) << "hits are reported at zero health too";
}

TEST_F(PropFixture, AMaximumOfZeroCountsAsOneAndIsLogged) {
    auto* soft = MakeProp<SoftObject, SoftObjectHealth>();
    // MakeProp has already initialised the prop with 3, so the zero takes effect only through the
    // second Initialize. The log is cleared so that the message must come from that call.
    soft->Health()->maxHP = 0;
    ClearLog();
    soft->Initialize();
    EXPECT_EQ(soft->Health()->currentHP, 1);
    EXPECT_TRUE(Logged("maxHP 0"));
    EXPECT_TRUE(soft->IsAlive());
}

}  // namespace
