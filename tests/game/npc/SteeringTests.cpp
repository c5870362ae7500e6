/*
 * Checks how a bot is steered toward a target: stopping at it, going on after a cancel, and
 * passing one direction to two movement controllers. MakeBot builds the bot and leaves its parts
 * in the fixture's pointers, so it has to run before a test reads them. Orders go in through
 * NPCNavmeshSystem, stepped frames carry them out, and results are read from the path status, the
 * controllers' directions and the transform. The last test uses none of this and covers the
 * interactor's lookup of its character.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/BotCharacterMovement.h"
#include "game/characters/BotMovementController.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCInteractor.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "tests/support/WorldFixture.h"

namespace {

class Steering : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
    }
    // A bot on the bot controller's kinematic body; with a character motor as well when asked.
    NPCNavmeshSystem* MakeBot(bool bothControllers = false) {
        npc = CreateObject("bot");
        npc->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        npc->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        move = npc->AddComponent<BotMovementController>();
        move->_speed = 2;
        if (bothControllers) {
            npc->AddComponent<engine::CharacterMotor>();
            cm = npc->AddComponent<BotCharacterMovement>();
            cm->_speed = 2;
        }
        return npc->AddComponent<NPCNavmeshSystem>();
    }
    engine::GameObject* npc = nullptr;
    BotMovementController* move = nullptr;
    // Null unless MakeBot was called with true.
    BotCharacterMovement* cm = nullptr;
};

// The order counts as ON_GOING until a frame runs. That frame finds the target, 0.5 away, close
// enough, stops the controller and puts the status back to ON_REQUEST.
TEST_F(Steering, ATargetWithinStopDistanceStopsWithoutMoving) {
    NPCNavmeshSystem* nav = MakeBot();
    StepFrames(1);
    const glm::vec3 start = npc->GetTransform().GetPosition();
    nav->SetTargetPosition(start + glm::vec3(0, 0, 0.5f), true);
    EXPECT_EQ(nav->Status(), AIPathStatus::ON_GOING);
    StepFrames(1);
    EXPECT_EQ(nav->Status(), AIPathStatus::ON_REQUEST);
    EXPECT_TRUE(move->IsStopRequested());
    // Stopping the controller drops the turn-while-moving flag.
    EXPECT_FALSE(nav->needRotation);
    StepFrames(5);
    EXPECT_LT(glm::distance(npc->GetTransform().GetPosition(), start), 1e-4f);
}

// Cancelling resets the status but not the target, so code that needs the bot to stand still
// cannot rely on CancelPath alone.
TEST_F(Steering, CancelKeepsSteeringTowardTheSameTarget) {
    NPCNavmeshSystem* nav = MakeBot();
    const glm::vec3 target(0, 0, 20);
    nav->SetTargetPosition(target, false);
    StepFrames(1);
    nav->CancelPath();
    EXPECT_EQ(nav->Status(), AIPathStatus::ON_REQUEST);
    const float before = glm::distance(npc->GetTransform().GetPosition(), target);
    StepFrames(10);
    EXPECT_LT(glm::distance(npc->GetTransform().GetPosition(), target), before - 0.2f);
    EXPECT_NEAR(move->MovementDirection().z, 1, 1e-4f);
}

TEST_F(Steering, BothControllersGetTheSameOrderAndTheTurnIsFlat) {
    NPCNavmeshSystem* nav = MakeBot(true);
    StepFrames(1);
    const glm::vec3 from = npc->GetTransform().GetPosition();
    const glm::vec3 target = from + glm::vec3(10, 6, 0);  // to the right and well above
    nav->SetTargetPosition(target, true);
    StepFrames(1);
    // Taken from the position after the frame, as the bot may already have moved; hence the dot
    // product limit instead of an exact match. For an offset of (10, 6, 0) the direction is about
    // (0.86, 0.51, 0), so the move keeps its climb while the facing below stays level.
    const glm::vec3 want = glm::normalize(target - npc->GetTransform().GetPosition());
    EXPECT_LT(glm::distance(move->MovementDirection(), cm->MovementDirection()), 0.05f);
    EXPECT_GT(glm::dot(move->MovementDirection(), want), 0.99f);
    const glm::vec3 forward = npc->GetTransform().Forward();
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_GT(forward.x, 0);
    // Stop(true) from anywhere clears the turn flag.
    move->Stop(true);
    EXPECT_FALSE(nav->needRotation);
}

// The interactor is added before the character exists and the id is set later still, so both
// answers must come from a lookup made when they are asked for.
TEST_F(Steering, InteractorFindsItsCharacterOnFirstUse) {
    engine::GameObject* person = CreateObject("person");
    NPCInteractor* interactor = person->AddComponent<NPCInteractor>();
    Character* character = person->AddComponent<Character>();
    character->id = 17;
    EXPECT_EQ(interactor->Id(), 17);
    EXPECT_EQ(interactor->Entity(), character);
}

}  // namespace
