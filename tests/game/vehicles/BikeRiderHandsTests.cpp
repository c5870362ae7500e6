/*
 * Rides a rider along on a moving motorbike and measures how far the left hand drifts from the
 * handlebar grip. The fixture builds a physics-driven bike, a view with a steerable bar and hand
 * targets below it, and a rider whose left arm is solved by a two-bone IK constraint. Raising the
 * driver event hands the rider to the bike; from then on World().Step moves the body, turns the
 * bar and solves the arm. The test compares hand and grip after each step, when both have their
 * final pose for that frame.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterEntityControlGraphic.h"
#include "game/framework/entity/IVehicleController.h"
#include "game/vehicles/MotorbikeGraphicController.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Stand-alone controller answering with fixed values. Its speed is not read from the Rigidbody, so
// the 10 here has to be kept equal to the velocity given to the body at the end of SetUp.
class RollingBike : public Component, public IVehicleController {
public:
    float speed = 10;
    bool IsBike() const override { return true; }
    float CurrentSpeed() const override { return speed; }
    float MaxSpeed() const override { return 30; }
    float SteerAngle() const override { return 0; }
    float Acceleration() const override { return 1; }
    float BrakeReverse() const override { return 0; }
    float Horizontal() const override { return 0; }
};

// Moves the handlebar late in the frame, as the steering does.
class TurningBar : public Component {
public:
    float degreesPerFrame = 0.5f;

protected:
    void LateUpdate() override {
        Transform& t = GetTransform();
        // The new turn is multiplied on the right, so it acts about the bar's own Y axis and adds
        // up: 60 frames at 0.5 degrees give 30 degrees.
        t.SetLocalRotation(t.GetLocalRotation() *
                           glm::angleAxis(glm::radians(degreesPerFrame), glm::vec3(0, 1, 0)));
    }
};

class BikeRiderHandsTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        PhysicsWorld::Install(World());
        AnimationSystem::Install(World());

        // A body rolling at 10 m/s whose pose the physics smooths between steps.
        bikeGo = CreateObject("bike");
        bikeGo->AddComponent<BoxCollider>();
        body = bikeGo->AddComponent<Rigidbody>();
        // There is no ground in this scene; with gravity the bike would fall as well as roll.
        body->SetUseGravity(false);
        body->SetInterpolation(RigidbodyInterpolation::Interpolate);
        bikeGo->AddComponent<RollingBike>();
        seat = bikeGo->AddComponent<VehicleInteractive>();
        seat->isBike = true;

        GameObject* view = CreateObject("view");
        view->GetTransform().SetParent(&bikeGo->GetTransform(), false);
        gfx = view->AddComponent<MotorbikeGraphicController>();
        GameObject* bar = CreateObject("bar");
        bar->GetTransform().SetParent(&view->GetTransform(), false);
        bar->GetTransform().SetLocalPosition({0, 1.1f, 0.3f});
        turning = bar->AddComponent<TurningBar>();
        // Relative to the bike the left grip starts at (-0.3, 1.1, 0.3). It hangs under the bar,
        // so it swings with the steering, while the elbow hint hangs under the view and does not.
        gfx->LeftHandTarget = CreateChildAt(&bar->GetTransform(), {-0.3f, 0, 0});
        gfx->LeftHandHint = CreateChildAt(&view->GetTransform(), {-0.5f, 1.1f, 0});
        gfx->RightHandTarget = CreateChildAt(&bar->GetTransform(), {0.3f, 0, 0});
        gfx->RightHandHint = CreateChildAt(&view->GetTransform(), {0.5f, 1.1f, 0});
        for (Ref<Transform>* p : {&gfx->LeftLegTarget, &gfx->LeftLegHint, &gfx->RightLegTarget,
                                  &gfx->RightLegHint, &gfx->footRestPoint})
            *p = CreateChildAt(&view->GetTransform(), {0, 0.3f, 0});

        // The rider sits on the bike; only the left arm is rigged.
        rider = CreateObject("rider");
        rider->GetTransform().SetParent(&bikeGo->GetTransform(), false);
        GameObject* model = CreateObject("model");
        model->GetTransform().SetParent(&rider->GetTransform(), false);
        model->AddComponent<RigBuilder>()->SetEnabled(true);
        // Two bones of 0.3 reach 0.6. The grip starts about 0.44 from the shoulder and is about
        // 0.54 away after a 30 degree turn, so the arm can reach it for the whole run.
        Transform* shoulder = CreateChildAt(&model->GetTransform(), {-0.2f, 1.4f, 0});
        Transform* elbow = CreateChildAt(shoulder, {0, -0.3f, 0});
        hand = CreateChildAt(elbow, {0, -0.3f, 0});
        graphic = model->AddComponent<CharacterEntityControlGraphic>();
        TwoBoneIKConstraint* limbs[4];
        for (TwoBoneIKConstraint*& c : limbs) {
            GameObject* o = CreateObject("ik");
            o->GetTransform().SetParent(&model->GetTransform(), false);
            c = o->AddComponent<TwoBoneIKConstraint>();
            // A constraint with weight 0 leaves its limb alone. Three of the four have no bones
            // assigned and stay at 0.
            c->weight = 0;
        }
        limbs[0]->root = shoulder;
        limbs[0]->mid = elbow;
        limbs[0]->tip = hand;
        graphic->LeftHandIK = limbs[0];
        graphic->RightHandIK = limbs[1];
        graphic->LeftLegIK = limbs[2];
        graphic->RightLegIK = limbs[3];
        // One frame runs with the bike at rest and the arm constraint off, before the ride begins.
        StepFrames(1);
        body->SetVelocity({0, 0, 10});
        limbs[0]->weight = 1;
        // Raised last, so that the targets, the limbs and the arm's weight are set by the time
        // handlers receive the rider.
        seat->OnSetDriverEntityEvt.Raise(rider);
    }

    GameObject* bikeGo = nullptr;
    GameObject* rider = nullptr;
    Rigidbody* body = nullptr;
    VehicleInteractive* seat = nullptr;
    MotorbikeGraphicController* gfx = nullptr;
    TurningBar* turning = nullptr;
    CharacterEntityControlGraphic* graphic = nullptr;
    Transform* hand = nullptr;
};

// Frames shorter than the physics step, so most frames show a blended body pose: the hand must
// sit on the grip where the frame draws it, not where the grip was earlier in the frame.
TEST_F(BikeRiderHandsTest, HandStaysOnTheGripWhileTheBikeMovesAndSteers) {
    const glm::vec3 start = bikeGo->GetTransform().GetPosition();
    float worst = 0;
    for (int frame = 0; frame < 60; ++frame) {
        World().Step(1.0f / 60.0f);
        // Keeps the largest gap, so one bad frame among the 60 is enough to fail.
        worst = std::max(worst, glm::distance(hand->GetPosition(), gfx->LeftHandTarget->GetPosition()));
    }
    EXPECT_GT(bikeGo->GetTransform().GetPosition().z - start.z, 3.0f);  // it really moved
    // At 10 m/s the bike covers about 0.17 m per frame, so a hand lagging one frame behind the
    // bike misses this 1 cm limit by far.
    EXPECT_LT(worst, 0.01f);
}

}  // namespace
