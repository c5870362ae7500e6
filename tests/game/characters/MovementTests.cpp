/*
 * Steps a physics world in frames of 0.02 s and checks how characters move: the timed stages of a
 * jump, a fall from a ledge, speed limits, arrival, stopping and switching the motor off. The last
 * tests do the same for bots, which turn and travel by their own movement classes. The jump tests
 * compare the order of stages the character passes through, not the length of each. Thresholds on
 * time and distance are chosen around the phase lengths, so changing a phase can move a test off
 * the moment it means to look at.
 */
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/BotCharacterMovement.h"
#include "game/characters/BotMovementController.h"

using namespace chars_test;

namespace {

// The switch has no default, so a compiler can warn when a stage is added without a name; a value
// outside the named ones gives "?".
const char* StageName(JumpStage s) {
    switch (s) {
        case JumpStage::NONE:
            return "NONE";
        case JumpStage::START:
            return "START";
        case JumpStage::AIR:
            return "AIR";
        case JumpStage::FALLING:
            return "FALLING";
        case JumpStage::LAND:
            return "LAND";
    }
    return "?";
}

class MovementTest : public CharacterWorld {
protected:
    // Steps frames, keeping each change of jump stage.
    void Run(CharacterController* move, float seconds) {
        // t is a rounded sum, so a duration that is a multiple of 0.02 may run one frame more than
        // the division says.
        for (float t = 0; t < seconds; t += 0.02f) {
            StepFrames(1);
            const std::string s = StageName(move->JumpStage());
            // Only the last entry is compared, so a stage that returns later is listed again, as
            // NONE is after a landing. A stage that begins and ends within one step is not seen.
            if (stages.empty() || stages.back() != s) stages.push_back(s);
        }
    }
    std::vector<std::string> stages;
};

TEST_F(MovementTest, JumpRunsItsTimedPhasesAndLaunchesOnlyAfterTheStartPhase) {
    // The first vector is the centre and the second the size, so the top lies at -0.5 + 1 / 2 = 0.
    Floor({0, -0.5f, 0}, {100, 1, 100});
    Person p = MakePerson({0, 0, 0});
    int landings = 0;
    p.move->OnEndJump.Add([&] { ++landings; });
    StepFrames(5);
    ASSERT_TRUE(p.move->IsGrounded());

    p.move->Jump();
    // Seeded by hand, because Run looks only after a step, when the stage is already START.
    stages = {"NONE"};
    // The start phase still runs after about 0.18 s and is over after 0.1 s more, so the two runs
    // look at it from either side of its end.
    Run(p.move, 0.18f);
    EXPECT_EQ(p.move->JumpStage(), JumpStage::START);
    EXPECT_NEAR(p.move->GetTransform().GetPosition().y, 0, 0.05f) << "no launch during START";
    EXPECT_GT(p.move->NormalizeStartAirTime(), 0.8f);
    p.move->Jump();  // ignored in any phase
    Run(p.move, 0.1f);
    EXPECT_EQ(p.move->JumpStage(), JumpStage::AIR);
    // Gravity has already taken part of the 6.5 m/s, so the bound is lower than the launch speed.
    EXPECT_GT(p.move->CurrentVelocity().y, 5.0f) << "launched with the jump impulse";
    EXPECT_EQ(p.combat->CurrentIdleWeaponRate(), 0);

    Run(p.move, 2.0f);
    // 6.5 m/s up stays in the air longer than the 1.2 s air phase, so it lands from FALLING.
    EXPECT_EQ(stages, (std::vector<std::string>{"NONE", "START", "AIR", "FALLING", "LAND", "NONE"}));
    EXPECT_EQ(landings, 1);

    p.move->Jump();
    StepFrames(1);
    EXPECT_EQ(p.move->JumpStage(), JumpStage::START) << "a new jump once back in NONE";
}

TEST_F(MovementTest, WalkingOffALedgeEntersTheAirPhaseWithoutALaunch) {
    Floor({0, -0.5f, 0}, {4, 1, 4});       // platform top at 0, edge at z = 2
    Floor({0, -10.5f, 0}, {100, 1, 100});  // ground far below
    Person walker = MakePerson({0, 0, 0}, 4, "Walker");
    int landings = 0;
    walker.move->OnEndJump.Add([&] { ++landings; });
    StepFrames(5);
    walker.move->_speed = 4;
    stages = {"NONE"};
    // 100 frames at 4 m/s allow up to 8 m, and the edge is 2 m away, so the loop should end on the
    // stage change and not on its limit.
    for (int i = 0; i < 100 && walker.move->JumpStage() == JumpStage::NONE; ++i) {
        walker.move->Move(0, 1, {0, 0, 1});
        Run(walker.move, 0.02f);
    }
    ASSERT_EQ(walker.move->JumpStage(), JumpStage::AIR);
    // No upward speed shows that the air phase was entered by falling and not by the jump impulse.
    EXPECT_LE(walker.move->CurrentVelocity().y, 0.0f);
    walker.move->Jump();  // ignored while in the air
    Run(walker.move, 3.0f);
    EXPECT_LT(walker.go->GetTransform().GetPosition().y, -9.0f);
    EXPECT_EQ(landings, 1) << "a long fall outlasts the air phase and lands from FALLING";
    EXPECT_EQ(walker.move->JumpStage(), JumpStage::NONE);
}

TEST_F(MovementTest, AJumpRequestedAtTheEdgeDoesNotLaunchOnceTheGroundIsGone) {
    Floor({0, -0.5f, 0}, {4, 1, 4});
    Floor({0, -10.5f, 0}, {100, 1, 100});
    Person p = MakePerson({0, 0, -1.5f});
    StepFrames(5);
    p.move->_speed = 8;
    // Stops 0.8 m before the edge. At 8 m/s that is about 0.1 s, shorter than the start phase, so
    // the ground is gone when the launch falls due.
    for (int i = 0; i < 100 && p.go->GetTransform().GetPosition().z < 1.2f; ++i) {
        p.move->Move(0, 1, {0, 0, 1});
        StepFrames(1);
    }
    ASSERT_EQ(p.move->JumpStage(), JumpStage::NONE);
    p.move->Jump();
    float maxUp = 0;
    // 40 frames are 0.8 s, well beyond the start phase, so a late launch would show up in the
    // peak.
    for (int i = 0; i < 40; ++i) {
        p.move->Move(0, 1, {0, 0, 1});
        StepFrames(1);
        maxUp = std::max(maxUp, p.move->CurrentVelocity().y);
    }
    EXPECT_LT(maxUp, 1.0f) << "left the ground during START: no launch";
}

TEST_F(MovementTest, MoveMagnitudesAndArrival) {
    Floor({0, -0.5f, 0}, {100, 1, 100});
    Person p = MakePerson({0, 0, 0});
    StepFrames(3);

    // The two inputs are not normalized: their length is the square root of 2, about 1.414.
    p.move->Move(1, 1, {0, 0, 1});
    EXPECT_NEAR(p.move->speed(), 1.41421f, 1e-4f);
    EXPECT_NEAR(p.move->MovementDirection().x, 1, 1e-5f);
    EXPECT_NEAR(p.move->MovementDirection().z, 1, 1e-5f);
    p.move->_speed = 4;
    // A direction of length 1.414 at speed 4 would give 5.66 m/s without a cap.
    for (int i = 0; i < 100; ++i) {
        p.move->Move(1, 1, {0, 0, 1});
        StepFrames(1);
    }
    const glm::vec3 v = p.move->CurrentVelocity();
    EXPECT_NEAR(glm::length(glm::vec3(v.x, 0, v.z)), 4.0f, 0.05f) << "capped by the target speed";

    const glm::vec3 at = p.go->GetTransform().GetPosition();
    struct Case {
        glm::vec3 offset;
        float length;
    };
    // Offsets shorter than 1 m keep their length, so the request weakens near the goal; 10 m is
    // cut to 1.
    for (const Case& c : {Case{{0.5f, 0, 0}, 0.5f}, Case{{0, 0, 10}, 1.0f}, Case{{0, 0, 0.9f}, 0.9f}}) {
        p.move->MoveToDestination(at + c.offset);
        EXPECT_NEAR(glm::length(p.move->MovementDirection()), c.length, 1e-4f);
    }
    // The arrival radius of 1 m is exclusive: 0.99 counts as arrived, 1.0 does not.
    EXPECT_TRUE(p.move->IsAtDestination(at + glm::vec3(0.99f, 0, 0)));
    EXPECT_FALSE(p.move->IsAtDestination(at + glm::vec3(1.0f, 0, 0)));
}

TEST_F(MovementTest, StopIsConsumedByTheNextUpdateAndMoveToDestinationMovesAgain) {
    Floor({0, -0.5f, 0}, {100, 1, 100});
    Person p = MakePerson({0, 0, 0});
    StepFrames(3);
    p.move->_speed = 4;
    p.move->SetIsSprint(true);
    // Sprint is cleared at once, while the stop request waits for the next update, which uses it
    // up.
    p.move->Stop(true);
    EXPECT_FALSE(p.move->IsSprint());
    StepFrames(1);
    EXPECT_TRUE(p.move->OnStationary());
    EXPECT_FALSE(p.move->IsStopRequested());

    p.move->MoveToDestination({0, 0, 20});
    StepFrames(30);
    EXPECT_FALSE(p.move->OnStationary());
    EXPECT_GT(p.go->GetTransform().GetPosition().z, 1.0f);
}

TEST_F(MovementTest, ControlFlagsSwitchTheMotorAndItsCapsule) {
    Floor({0, -0.5f, 0}, {100, 1, 100});
    Person p = MakePerson({0, 0, 0});
    StepFrames(3);
    p.character->SetControlComponent(Character::ControlFlag(28));
    EXPECT_FALSE(p.motor->IsEnabled());
    EXPECT_TRUE(p.motor->IsTrigger());
    EXPECT_FALSE(p.move->isInternalUpdate);
    p.move->_speed = 4;
    // With the motor disabled this request has no effect, and z is still 0 after 20 frames.
    p.move->Move(0, 1, {0, 0, 1});
    StepFrames(20);
    EXPECT_NEAR(p.go->GetTransform().GetPosition().z, 0, 1e-4f);
    p.character->SetControlComponent(Character::MOVE);
    EXPECT_TRUE(p.motor->IsEnabled());
    EXPECT_FALSE(p.motor->IsTrigger());
}

TEST_F(MovementTest, BotsTurnByAStepOfTheForwardVector) {
    engine::GameObject* go = CreateObject("Bot");
    auto* bot = go->AddComponent<BotCharacterMovement>();
    bot->Rotate({1, 0, 0}, 0.05f);  // at most 0.5 along the straight line from +Z to +X
    const glm::vec3 f = go->GetTransform().Forward();
    // Half a unit along the line from +Z to +X ends at (0.354, 0, 0.646); normalized, x is about
    // 0.48.
    EXPECT_NEAR(f.x, glm::normalize(glm::vec3(0.5f * 0.70711f, 0, 1 - 0.5f * 0.70711f)).x, 1e-3f);
    bot->Rotate({4, 0, 0}, 1.0f);  // close enough: becomes the flat target
    EXPECT_NEAR(go->GetTransform().Forward().x, 1, 1e-4f);
}

TEST_F(MovementTest, ABotWhoseGroundProbeMissesKeepsItsHeight) {
    engine::GameObject* go = CreateObject("Bot");
    go->GetTransform().SetPosition({0, 5, 0});
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Gravity does not pull a kinematic body, so any change of height would come from the movement
    // code.
    body->SetKinematic(true);
    auto* bot = go->AddComponent<BotMovementController>();
    bot->_speed = 2;
    bot->MoveToDestination({0, 5, 10});
    // There is no floor for the probe to find. One second at 2 m/s brings z to about 2 while y
    // stays 5.
    StepSeconds(1.0f);
    EXPECT_FALSE(bot->IsGrounded());
    EXPECT_NEAR(go->GetTransform().GetPosition().y, 5, 1e-3f);
    EXPECT_NEAR(go->GetTransform().GetPosition().z, 2, 0.1f);
    bot->Stop(true);
    StepFrames(2);
    EXPECT_TRUE(bot->OnStationary());
    EXPECT_EQ(bot->CurrentVelocity(), glm::vec3(0));
}

}  // namespace
