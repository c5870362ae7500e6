/*
 * Checks how the rig controller blends the aim constraint and the animator's firing layer from the
 * state of the character. SetUp hangs a constraint, a target and a phone object on a full body,
 * waits for the controller to start and puts a rifle in the hand. Each test then changes one
 * condition, steps a frame and compares the weights with their earlier values. The rule table
 * builds a new world for each row, so no row inherits blended weights from the one before.
 */
#include <gtest/gtest.h>

#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/RigBuilder.h"
#include "game/characters/CharacterRigController.h"
#include "game/characters/RagdollActivator.h"
#include "game/framework/PhoneEvent.h"
#include "tests/game/characters/PresentationTestSupport.h"

using presentation_test::Body;
using presentation_test::PresentationWorld;

namespace presentation_test {

// A ragdoll activator that spawns nothing and returns null, so that a test can set the GetUp flag
// by hand without a real ragdoll changing the scene.
class StillRagdoll : public RagdollActivator {
    GT_TYPE(StillRagdoll, RagdollActivator)
public:
    engine::GameObject* SpawnRagdoll(const glm::vec3&, const glm::quat&, const glm::vec3&, float,
                                     bool) override {
        return nullptr;
    }
    void ReleaseRagdoll(engine::GameObject*, const glm::vec3&, float) override {}
    void DeadRagdoll(engine::GameObject*, const glm::vec3&, float) override {}
};

}  // namespace presentation_test

GT_DEFINE_TYPE(presentation_test::StillRagdoll, "presentation_test::StillRagdoll") {}

namespace {

constexpr int kAttack = AnimationHelper::ATTACKING_LAYER;
constexpr int kFiring = AnimationHelper::FIRING_LAYER;
// The most the aim weight may move in one frame: 5 * 0.02 = 0.1.
constexpr float kStep = 5 * 0.02f;  // targetSpeedChange x frame

class RigTest : public PresentationWorld {
protected:
    Body b;
    CharacterRigController* rig = nullptr;
    engine::MultiAimConstraint* aim = nullptr;
    presentation_test::StillRagdoll* ragdoll = nullptr;
    engine::GameObject* phone = nullptr;

    void SetUp() override {
        PresentationWorld::SetUp();
        Floor();
        b = MakeBody(true, [this](Body& body) {
            ragdoll = body.root->AddComponent<presentation_test::StillRagdoll>();
            body.health->activator = ragdoll;
            auto* builder = body.model->AddComponent<engine::RigBuilder>();
            // Starts disabled so that the first test can tell that the controller switched it on
            // during its start.
            builder->SetEnabled(false);
            engine::GameObject* rigObject = CreateObject("Rig");
            rigObject->GetTransform().SetParent(&body.model->GetTransform(), false);
            aim = rigObject->AddComponent<engine::MultiAimConstraint>();
            aim->constrainedObject = presentation_test::FindDeep(body.model->GetTransform(), "Chest");
            engine::GameObject* target = CreateObject("AimTarget");
            aim->SetTarget(&target->GetTransform());
            aim->SetWeight(0);
            phone = CreateObject("Phone");
            phone->SetActive(false);
            rig = body.model->AddComponent<CharacterRigController>();
            rig->aimConstraint = aim;
            rig->targetAim = &target->GetTransform();
            rig->targetSpeedChange = 5;
            rig->PhoneObject = &phone->GetTransform();
        });
        // Slightly longer than the one second the controller waits before it starts, so it is
        // initialized when the rifle arrives.
        StepSeconds(1.1f);
        GiveRifle(b);
        StepFrames(2);
        // Keeps the rifle raised. With a lowered weapon both weights would go to 0, as the Idle
        // row shows, and the tests could not see the aim rise.
        b.combat->SetCurrentIdleRate(10);
    }
    void Frame() { StepFrames(1); }
};

TEST_F(RigTest, StartsAfterASecondAndAimsAtTheCombatPoint) {
    EXPECT_TRUE(rig->IsInitialized());
    auto* builder = b.model->GetComponent<engine::RigBuilder>();
    EXPECT_TRUE(builder->IsEnabled());
    ASSERT_TRUE(b.move->IsGrounded());
    const float w = aim->GetWeight();
    Frame();
    // The aim weight climbs by one step and stops at 1, whereas the firing layer is expected at
    // its full weight already.
    EXPECT_NEAR(aim->GetWeight(), std::min(1.0f, w + kStep), 1e-5f);
    EXPECT_FLOAT_EQ(b.animator->LayerWeight(kFiring), 1);
    EXPECT_EQ(rig->targetAim->GetPosition(), b.combat->AimPos());
}

TEST_F(RigTest, RuleTable) {
    enum Rule { Phone, Airborne, Sprint, Idle, GettingUp, Melee };
    struct Case {
        const char* name;
        Rule rule;
        float weightAfter;  // -1: kept
        float firingAfter;  // -1: kept
    };
    const Case cases[] = {
        {"phone keeps both", Phone, -1, -1},
        {"airborne keeps both", Airborne, -1, -1},
        {"sprint lowers the weapon", Sprint, 0, 0},
        {"lowered weapon drops at once", Idle, 0, 0},
        {"getting up drops the aim", GettingUp, 0, -1},
        {"melee never aims", Melee, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp before and TearDown after the whole test, so this pair in the
        // middle stays balanced: the first world is closed here and the last one by the framework.
        TearDown();
        SetUp();
        for (int i = 0; i < 5; ++i) Frame();
        if (c.rule == Airborne) {
            // Off the ground from the next move on.
            b.move->SetPositionAndRotation({0, 30, 0}, glm::quat(1, 0, 0, 0));
            // Leaving the ground may take several frames, during which the weights can still move,
            // so this happens before they are recorded. The limit of ten keeps a body that never
            // lifts off from hanging the test; the assertion in the switch catches it.
            for (int i = 0; i < 10 && b.move->IsGrounded(); ++i) Frame();
        }
        const float weight = aim->GetWeight();
        const float firing = b.animator->LayerWeight(kFiring);
        // Above 0.3, a drop to 0 within one frame cannot be mistaken for an ordinary step of 0.1.
        ASSERT_GT(weight, 0.3f);
        switch (c.rule) {
            case Phone:
                PhoneEvent::OnPhoneOpen.Raise();
                break;
            case Airborne:
                ASSERT_FALSE(b.move->IsGrounded());
                break;
            // Sprinting also runs the combat's raised-weapon timer out.
            case Sprint:
                b.move->SetIsSprint(true);
                break;
            case Idle:
                b.combat->ForceIdleWeapon();
                break;
            case GettingUp:
                ragdoll->GetUp = true;
                // A halfway value that neither full aim nor a lowered weapon would produce, so
                // finding 0.5 again proves the layer was left alone.
                b.animator->UpdateLayerWeight(kFiring, 0.5f);
                break;
            case Melee:
                b.inventory->SwitchIndex(0);
                break;
        }
        Frame();
        if (c.rule == Melee) {
            // From rest a melee weapon never lifts the aim.
            for (int i = 0; i < 3; ++i) Frame();
        }
        if (c.weightAfter == -1)
            EXPECT_NEAR(aim->GetWeight(), weight, 1e-5f);
        else
            EXPECT_FLOAT_EQ(aim->GetWeight(), c.weightAfter);
        if (c.firingAfter == -1)
            EXPECT_FLOAT_EQ(b.animator->LayerWeight(kFiring), c.rule == GettingUp ? 0.5f : firing);
        else
            EXPECT_FLOAT_EQ(b.animator->LayerWeight(kFiring), c.firingAfter);
        if (c.rule == Sprint) EXPECT_FLOAT_EQ(b.animator->LayerWeight(kAttack), 0);
        // The phone object follows both events within the call itself; no frame is stepped between
        // closing it and the check.
        if (c.rule == Phone) {
            EXPECT_TRUE(phone->ActiveSelf());
            PhoneEvent::OnPhoneClose.Raise();
            EXPECT_FALSE(phone->ActiveSelf());
        }
    }
}

TEST_F(RigTest, WeaponOffsetComesFromTheWeaponData) {
    WeaponData* rifle = DataManager::Instance()->GetWeaponById("ASSAULT_RIFLE");
    ASSERT_TRUE(rifle);
    // The weapon data is looked up through the shared manager, so the old offset is put back at
    // the end. EXPECT_EQ lets the test run on after a mismatch and reach that line, which an
    // ASSERT would skip.
    const glm::vec3 saved = rifle->AimOffsetPose;
    rifle->AimOffsetPose = {1, 2, 3};
    Frame();
    EXPECT_EQ(aim->GetOffset(), glm::vec3(1, 2, 3));
    rifle->AimOffsetPose = saved;
}

}  // namespace
