/*
 * Steps the world frame by frame and checks how ConditionInteractiveItem drives the player's
 * CanInteract flag from distance. The fixture points the StoryMissionHooks::player hook at its own
 * player reference, which AddPlayer fills, so a test decides when a player can be found.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/characters/CharacterInteractor.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/framework/entity/Character.h"
#include "game/npc/ConditionInteractiveItem.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;

class Gate : public gridtown::testing::WorldFixture {
protected:
    engine::Ref<engine::Transform> player;
    void SetUp() override {
        WorldFixture::SetUp();
        // The reference is read at each call, so the hook yields null until AddPlayer runs and
        // needs no reinstalling afterwards.
        StoryMissionHooks::player = [this] { return player.Get(); };
    }
    void TearDown() override {
        // The hook outlives the fixture and captures this, so it is cleared before the world is
        // torn down.
        StoryMissionHooks::player = nullptr;
        WorldFixture::TearDown();
    }
    // A player the mission service knows, with an interactor.
    CharacterInteractor* AddPlayer(glm::vec3 at) {
        GameObject* player = CreateObject("Player");
        player->GetTransform().SetPosition(at);
        auto* character = player->AddComponent<Character>();
        auto* interactor = player->AddComponent<CharacterInteractor>();
        character->_characterInteractor = engine::Ref<Interactor>(interactor);
        this->player = &player->GetTransform();
        return interactor;
    }
    ConditionInteractiveItem* AddGate(glm::vec3 at, float distance) {
        GameObject* go = CreateObject("Gate");
        go->GetTransform().SetPosition(at);
        auto* gate = go->AddComponent<ConditionInteractiveItem>();
        gate->disInteractive = distance;
        return gate;
    }
};

TEST_F(Gate, AllowsExactlyWithinTheDistanceAndOverrulesOtherWriters) {
    CharacterInteractor* interactor = AddPlayer({0, 0, 0});
    AddGate({3, 0, 4}, 5);  // exactly 5 m away
    StepFrames(1);          // the interactor starts allowed
    interactor->CanInteract = false;
    StepFrames(1);
    EXPECT_TRUE(interactor->CanInteract);
    // At the start 9 + 16 = 25 gives exactly 5, which still counts as inside. Moving 0.01 back
    // makes it about 5.008, just outside.
    interactor->GetTransform().SetPosition({0, 0, -0.01f});
    StepFrames(1);
    EXPECT_FALSE(interactor->CanInteract);

    interactor->CanInteract = true;  // a tutorial step, say
    StepFrames(1);
    EXPECT_FALSE(interactor->CanInteract) << "overruled in the next frame";
}

TEST_F(Gate, OfTwoGatesTheOneUpdatingLaterDecides) {
    CharacterInteractor* interactor = AddPlayer({0, 0, 0});
    AddGate({1, 0, 0}, 2);   // near: allows
    // Both gates write the same flag in each frame, so the last write stands and the order of
    // creation matters.
    AddGate({50, 0, 0}, 2);  // far: forbids, and updates later
    StepFrames(3);
    EXPECT_FALSE(interactor->CanInteract);
}

TEST_F(Gate, WithoutAPlayerItDoesNothingAndFindsOneLater) {
    AddGate({0, 0, 0}, 2);
    StepFrames(2);  // nothing to drive, nothing breaks
    CharacterInteractor* interactor = AddPlayer({10, 0, 0});
    interactor->CanInteract = true;
    StepFrames(1);
    EXPECT_FALSE(interactor->CanInteract) << "looked again and found the player";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
