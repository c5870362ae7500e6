/*
 * Knocks an NPC down and lets it get up again, using a skeleton with an active ragdoll below the
 * NPC object. The fixture builds and connects the objects but leaves Initialize to the tests, so
 * that the state before it can be tested too. Contacts are passed straight to OnCollisionEnter
 * instead of coming from the simulation, while falling, resting and getting up run through stepped
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/entity/Character.h"
#include "game/npc/ragdoll/NPCRagdollController.h"
#include "tests/support/WorldFixture.h"

namespace {

// An NPC standing on a floor with its own active ragdoll and the get-up states.
class LegacyRagdoll : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        engine::GameObject* floor = CreateObject("Floor");
        // The box is 1 high, so a centre at -0.5 puts its top face at y = 0.
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        {
            engine::CreationBatch batch(World());
            npc = CreateObject("NPC");
            npc->AddComponent<engine::CharacterMotor>();
            character = npc->AddComponent<Character>();
            controller = npc->AddComponent<NPCRagdollController>();
            model = CreateObject("Model");
            model->GetTransform().SetParent(&npc->GetTransform(), false);
            engine::BuildSkeleton(*model, *engine::Skeleton::Mannequin());
            animator = model->AddComponent<engine::Animator>();
            animator->controller = engine::LoadAsset<engine::AnimatorController>("data/npc/RagdollGetUp.json");
            body = model->AddComponent<engine::ActiveRagdoll>();
            // The get-up test expects the model to be a child of this transform again once the
            // ragdoll phase is over.
            controller->GraphicParentTransform = &npc->GetTransform();
        }
        StepFrames(2);
        // The events are counted rather than flagged, so a phase that starts or ends twice shows
        // up as 2.
        controller->OnGettingUpEvt.Add([this] { ++gettingUp; });
        controller->OnDoneGettingUpEvt.Add([this] { ++doneGettingUp; });
    }

    // A contact from a body moving at `speed`.
    void Bump(float speed) {
        engine::GameObject* other = CreateObject("Car");
        auto* rb = other->AddComponent<engine::Rigidbody>();
        rb->SetVelocity({speed, 0, 0});
        // Only the body and its object are filled in here, so the speed reaches the controller
        // through the rigidbody's velocity.
        engine::Collision c;
        c.rigidbody = rb;
        c.gameObject = other;
        controller->OnCollisionEnter(c);
    }

    engine::GameObject* npc = nullptr;
    engine::GameObject* model = nullptr;
    Character* character = nullptr;
    NPCRagdollController* controller = nullptr;
    engine::Animator* animator = nullptr;
    engine::ActiveRagdoll* body = nullptr;
    int gettingUp = 0, doneGettingUp = 0;
};

TEST_F(LegacyRagdoll, UninitialisedItIgnoresContactsThenOnlyFastBodiesKnockItDown) {
    // 50 is five times the threshold used below, so the missing Initialize is what keeps the NPC
    // on its feet.
    Bump(50);
    StepFrames(2);
    EXPECT_FALSE(controller->IsRagdolled()) << "no set-up yet";
    EXPECT_TRUE(controller->colliders.empty());

    controller->Initialize(body);
    StepFrames(1);
    ASSERT_FALSE(controller->colliders.empty()) << "taken from the ragdoll's own bodies";
    Bump(10);  // exactly the threshold: not above it
    EXPECT_FALSE(controller->IsRagdolled());
    Bump(10.5f);
    EXPECT_TRUE(controller->IsRagdolled());
    EXPECT_TRUE(body->IsFreeFall());
}

TEST_F(LegacyRagdoll, ARestingBodyGetsUpWithTheClipOfItsPoseOnTheRagdollLayer) {
    controller->Initialize(body);
    StepFrames(1);
    controller->InitiateRagdoll({0, 0, 1}, 3);
    ASSERT_TRUE(controller->IsRagdolled());
    // Falls, settles, rests half a second, gets up.
    for (int i = 0; i < 600 && controller->IsRagdolled(); ++i) StepFrames(1);
    // The loop stops either on getting up or after 600 frames; this check tells the two apart.
    ASSERT_FALSE(controller->IsRagdolled()) << "never got up";
    EXPECT_EQ(gettingUp, 1);
    EXPECT_TRUE(controller->OnGettingUp());
    // Which side the body comes to rest on is left to the simulation, so the expected clip follows
    // the pose the controller reports.
    const std::string expected = controller->CanGetUp == engine::RagdollLyingPose::OnBack ? "GetUpBack" : "GetUpFace";
    EXPECT_EQ(animator->GetCurrentStateName(0), expected);
    const int ragdollLayer = engine::Layers::NameToLayer("Ragdoll");
    ASSERT_GE(ragdollLayer, 0);
    for (const auto& c : controller->colliders) EXPECT_EQ(c.Get()->GetGameObject().GetLayer(), ragdollLayer);
    EXPECT_EQ(model->GetTransform().GetParent(), &npc->GetTransform());
    // Control is already back to on foot while the get-up phase is still running.
    EXPECT_EQ(character->ControlComponent(), Character::kOnFoot);
    // The get-up phase lasts three seconds, then ends once.
    StepSeconds(2.5f);
    // 2.5 seconds fall inside the three-second phase; one more second makes 3.5, which is past its
    // end.
    EXPECT_EQ(doneGettingUp, 0);
    StepSeconds(1.0f);
    EXPECT_EQ(doneGettingUp, 1);
    EXPECT_FALSE(controller->OnGettingUp());
}

TEST_F(LegacyRagdoll, SeatedDriversPutTheirCollidersOnAnotherLayerOrTrigger) {
    controller->Initialize(body);
    StepFrames(1);
    const int seated = engine::Layers::NameToLayer("NPCRagdoll");
    // Stops here if the layer name has no valid index, before that index is given to the
    // colliders.
    ASSERT_GE(seated, 0);
    controller->SetRagdollLayer(seated);
    controller->SetTriggerCollider(true);
    for (const auto& c : controller->colliders) {
        EXPECT_EQ(c.Get()->GetGameObject().GetLayer(), seated);
        EXPECT_TRUE(c.Get()->IsTrigger());
    }
}

}  // namespace
