/*
 * Checks the smoothing that keeps a graphic behind when its body moves in steps, then eases it
 * back to its rest pose. Build makes a chain of four objects, and the interpolator follows the one
 * three parents up. A typical test moves or turns the body, steps one frame and reads the
 * graphic's local pose: a body step of +1 on x shows up as an offset near -1. Other tests cover
 * long jumps, the hold after the movement is switched off, waiting for components that are not
 * ready, and an object without parents.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/CharacterMovementGraphic.h"
#include "game/characters/ComponentGraphic.h"
#include "game/characters/TransformInterpolator.h"
#include "tests/support/WorldFixture.h"

namespace presentation_test {

// A presentation component whose readiness the test decides.
class PendingGraphic : public ComponentGraphic {
    GT_TYPE(PendingGraphic, ComponentGraphic)
public:
    // Until a test calls this, an interpolator that lists this component keeps waiting.
    void MarkReady() { SetInitialized(true); }
};

}  // namespace presentation_test

GT_DEFINE_TYPE(presentation_test::PendingGraphic, "presentation_test::PendingGraphic") {}

namespace {

using presentation_test::PendingGraphic;

// Body -> Pivot -> Offset -> Graphic, the body far from the world origin.
class TransformInterpolatorTest : public gridtown::testing::WorldFixture {
protected:
    engine::GameObject* body = nullptr;
    engine::GameObject* graphic = nullptr;
    TransformInterpolator* interpolator = nullptr;
    CharacterMovementGraphic* movement = nullptr;

    // The extra callback runs while the creation batch is still open, so what it adds and assigns
    // belongs to the same creation as the rest of the chain.
    void Build(const std::function<void()>& extra = nullptr) {
        engine::CreationBatch batch(World());
        body = CreateObject("Body");
        body->GetTransform().SetPosition({300, 0, -120});
        engine::Transform* parent = &body->GetTransform();
        // Each object hangs under the one before it. The last one made stays in `graphic`, three
        // levels below the body.
        for (const char* name : {"Pivot", "Offset", "Graphic"}) {
            engine::GameObject* go = CreateObject(name);
            go->GetTransform().SetParent(parent, false);
            parent = &go->GetTransform();
            graphic = go;
        }
        // The movement is not handed to the interpolator; a later test expects it to be found and
        // added to the component list.
        movement = graphic->AddComponent<CharacterMovementGraphic>();
        interpolator = graphic->AddComponent<TransformInterpolator>();
        if (extra) extra();
    }

    // Pivot and Offset keep their zero pose, so this local position is the whole lag behind the
    // body.
    glm::vec3 Offset() const { return graphic->GetTransform().GetLocalPosition(); }
    void MoveBody(const glm::vec3& by) {
        engine::Transform& t = body->GetTransform();
        t.SetPosition(t.GetPosition() + by);
    }
};

TEST_F(TransformInterpolatorTest, FollowsTheBodyFromWhereItStartsAndEasesBack) {
    Build();
    StepFrames(1);
    ASSERT_TRUE(interpolator->IsReady());
    EXPECT_EQ(interpolator->TargetInterpolator.Get(), &body->GetTransform());
    EXPECT_EQ(interpolator->cachePosition, body->GetTransform().GetPosition());

    MoveBody({1, 0, 0});
    // Holding back completely would give -1. One frame of easing has already taken some of that
    // away, so the offset lies between -1 and -0.5.
    StepFrames(1);
    // Held back against the body's step, already easing toward the rest pose.
    EXPECT_LT(Offset().x, -0.5f);
    EXPECT_GT(Offset().x, -1.0f);

    StepSeconds(1);
    EXPECT_LT(glm::length(Offset()), 0.01f);
    EXPECT_EQ(interpolator->cachePosition, body->GetTransform().GetPosition());
}

TEST_F(TransformInterpolatorTest, TurningTheBodyIsHeldBackAndEasedOutToo) {
    Build();
    StepFrames(1);
    engine::Transform& t = body->GetTransform();
    // The same check for rotation: of a 30 degree turn more than 5 must remain after one frame,
    // and almost nothing after a second.
    t.SetRotation(engine::math::FromEulerDegrees({0, 30, 0}));
    StepFrames(1);
    const glm::quat local = graphic->GetTransform().GetLocalRotation();
    EXPECT_GT(glm::degrees(glm::angle(local)), 5.0f);
    StepSeconds(1);
    EXPECT_LT(glm::degrees(glm::angle(graphic->GetTransform().GetLocalRotation())), 0.5f);
}

TEST_F(TransformInterpolatorTest, ASmallTurnAcrossNorthIsHeldBackAsASmallTurn) {
    Build();
    engine::Transform& t = body->GetTransform();
    t.SetRotation(engine::math::FromEulerDegrees({20, 355, 0}));  // leaning, facing just left of north
    StepFrames(2);
    t.SetRotation(engine::math::FromEulerDegrees({20, 5, 0}));
    StepFrames(1);
    // The 10 degree turn is held back by at most that much, never read as a 350 degree spin.
    const float held = glm::degrees(glm::angle(graphic->GetTransform().GetLocalRotation()));
    EXPECT_GT(held, 2.0f);
    EXPECT_LT(held, 10.5f);
}

TEST_F(TransformInterpolatorTest, AJumpPastTheSnapDistanceRestsThenFollowsFromThere) {
    Build();
    StepFrames(1);
    // Far enough to count as a teleport, so the graphic goes along at once and no offset is left.
    MoveBody({50, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Offset(), glm::vec3(0));
    // Shows that the cached position moved with the jump. Measured from the old place the distance
    // would be 51, which would snap again and leave no offset.
    MoveBody({1, 0, 0});
    StepFrames(1);
    EXPECT_LT(Offset().x, -0.5f);
}

TEST_F(TransformInterpolatorTest, SwitchingTheMovementOffHoldsTheRestPoseForOneSecond) {
    Build();
    StepFrames(1);
    movement->SetEnabled(false);
    // Set inside the SetEnabled call through the movement's disable event, before any frame has
    // run.
    EXPECT_FLOAT_EQ(interpolator->disableTime, TransformInterpolator::kDisableHold);
    // 20 steps of 0.04 s are 0.8 s, inside the one second hold, while the body travels 10 units in
    // all.
    for (int i = 0; i < 20; ++i) {
        MoveBody({0.5f, 0, 0});
        StepSeconds(0.04f);
        ASSERT_EQ(Offset(), glm::vec3(0)) << "step " << i;
    }
    // Brings the total to 1.1 s, just past the hold.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(interpolator->disableTime, 0);
    EXPECT_LT(glm::length(Offset()), 0.01f);  // no jump back to where the hold began
    MoveBody({1, 0, 0});
    StepFrames(1);
    EXPECT_LT(Offset().x, -0.5f);
}

TEST_F(TransformInterpolatorTest, WaitsForItsComponentsAndLeavesTheMovementWhenDestroyed) {
    PendingGraphic* pending = nullptr;
    Build([&] {
        // The pending graphic is listed before the first frame, so the interpolator finds it not
        // ready from the start.
        pending = graphic->AddComponent<PendingGraphic>();
        interpolator->components = {engine::Ref<ComponentGraphic>(pending)};
    });
    StepFrames(3);
    EXPECT_FALSE(interpolator->IsReady());
    MoveBody({1, 0, 0});
    StepFrames(1);
    // While it waits it does not hold the graphic back, so the graphic moves rigidly with the
    // body.
    EXPECT_EQ(Offset(), glm::vec3(0));

    // Switched off and on while waiting: the wait starts again rather than dying.
    graphic->SetActive(false);
    StepFrames(1);
    graphic->SetActive(true);
    pending->MarkReady();
    StepFrames(1);
    ASSERT_TRUE(interpolator->IsReady());
    EXPECT_EQ(interpolator->components.size(), 2u);  // the movement and the pending graphic
    EXPECT_EQ(interpolator->movementGraphic.Get(), movement);
    // One subscription, although the wait was started twice.
    EXPECT_EQ(movement->OnDisableEvent.Count(), 1u);

    // The movement outlives the interpolator here, so a handler left behind would point at a
    // destroyed component. The frame lets the destruction take effect.
    engine::World::Destroy(interpolator);
    StepFrames(1);
    EXPECT_EQ(movement->OnDisableEvent.Count(), 0u);
    // The logic it follows is only read.
    EXPECT_EQ(body->GetTransform().GetPosition(), glm::vec3(301, 0, -120));
}

TEST_F(TransformInterpolatorTest, WithoutABodyThreeLevelsUpItStaysIdle) {
    engine::GameObject* lone = nullptr;
    TransformInterpolator* idle = nullptr;
    {
        engine::CreationBatch batch(World());
        lone = CreateObject("Lone");
        // A position other than zero shows that an interpolator without a target leaves the pose
        // alone instead of resetting it to rest.
        lone->GetTransform().SetLocalPosition({1, 2, 3});
        idle = lone->AddComponent<TransformInterpolator>();
    }
    StepFrames(3);
    EXPECT_TRUE(idle->IsReady());
    EXPECT_FALSE(idle->TargetInterpolator.Get());
    EXPECT_EQ(lone->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
}

}  // namespace
