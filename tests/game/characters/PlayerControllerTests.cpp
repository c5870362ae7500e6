/*
 * Drives an on-foot character through its controller and checks what reaches movement, combat and
 * rotation, then covers switching between input kinds and the auto-run key. In the first fixture a
 * fake source sits beside the controller on a child of the input manager; a test sets its members,
 * steps frames and reads the person. The controller has to be given its character before it can
 * drive anything, which SetUp does along with one settling frame. A second, bare fixture feeds the
 * real PlayerInput through touch controls instead.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerCharacterController.h"
#include "game/characters/PlayerInput.h"
#include "tests/game/characters/CharacterTestSupport.h"

namespace {

using namespace chars_test;

// An on-foot source whose members the test sets.
class FakePlayerInput : public engine::Component, public IInput, public IPlayerInput {
    GT_TYPE(FakePlayerInput, engine::Component)
public:
    float h = 0, v = 0;
    glm::vec3 forward{0, 0, 1};
    bool fire = false, sprint = false;
    // This kind is what the manager files the source under, so GetInput(CHARACTER) returns it
    // while TANK and CAR find nothing.
    EntityInput EntityType() const override { return EntityInput::CHARACTER; }
    float Horizontal() const override { return h; }
    float Vertical() const override { return v; }
    glm::vec3 Forward() const override { return forward; }
    bool Fire() const override { return fire; }
    // The remaining actions, sprint aside, are fixed to false, so a change in the character can
    // come only from the stick, the facing, fire or sprint.
    bool Recharge() const override { return false; }
    bool Crouch() const override { return false; }
    bool Jump() const override { return false; }
    bool Sprint() const override { return sprint; }
    bool Interact() const override { return false; }
    bool Zoom() const override { return false; }
    bool TriggerCover() const override { return false; }
    bool Alpha0() const override { return false; }
    bool Alpha01() const override { return false; }
    bool Alpha02() const override { return false; }
    bool Alpha03() const override { return false; }
    bool WeaponIncrement() const override { return false; }
    bool WeaponDecrement() const override { return false; }
    bool WeaponScrolling() const override { return false; }
    bool Phone() const override { return false; }
};
GT_DEFINE_TYPE(FakePlayerInput, "FakePlayerInput") {}

class PlayerControl : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        // The slab is 1 high and centred at -0.5, which puts its top at 0, exactly where the
        // person is placed.
        Floor({0, -0.5f, 0}, {40, 1, 40});
        manager = CreateObject("InputManager");
        engine::GameObject* onFoot = CreateObject("OnFoot");
        onFoot->GetTransform().SetParent(&manager->GetTransform());
        {
            // The inner braces close the batch before the person is made and handed to the
            // controller.
            engine::CreationBatch batch(World());
            source = onFoot->AddComponent<FakePlayerInput>();
            controller = onFoot->AddComponent<PlayerCharacterController>();
            inputs = manager->AddComponent<InputManager>();
        }
        person = MakePerson({0, 0, 0});
        controller->SetCharacter(person.go);
        StepFrames(1);
    }
    engine::GameObject* manager = nullptr;
    FakePlayerInput* source = nullptr;
    PlayerCharacterController* controller = nullptr;
    InputManager* inputs = nullptr;
    Person person;
};

TEST_F(PlayerControl, SprintAppliesOnlyWithoutFire) {
    // Guards the premise that the manager picked the fake. The cast is needed because the class
    // has several bases, and its IInput part is what the manager hands out.
    ASSERT_EQ(inputs->CurrentInput(), static_cast<IInput*>(source));
    // Firing beats sprinting: with both held the speed is 4, the same as a plain walk, and not 8.
    // The second row follows a sprinting one, so it also shows that an active sprint is dropped.
    struct Case {
        bool sprint, fire;
        bool sprinting;
        float speed;
    } cases[] = {
        {true, false, true, 8}, {true, true, false, 4}, {false, true, false, 4}, {false, false, false, 4}};
    GiveRifle(person, 30, 60);
    for (const Case& c : cases) {
        source->sprint = c.sprint;
        source->fire = c.fire;
        source->v = 1;
        StepFrames(1);
        // The flags are streamed as digits to name the failing row, so "10" is sprint without
        // fire.
        EXPECT_EQ(person.move->IsSprint(), c.sprinting) << c.sprint << c.fire;
        EXPECT_EQ(person.move->_speed, c.speed) << c.sprint << c.fire;
    }
}

TEST_F(PlayerControl, ARangedWeaponFiresAfterTheFireDelayAndMeleeAtOnce) {
    GiveRifle(person, 30, 60);
    person.combat->ForceIdleWeapon();
    StepFrames(1);  // idle and not firing: the delay is armed
    EXPECT_FLOAT_EQ(controller->FireDelay(), PlayerCharacterController::kFireDelay);
    source->fire = true;
    // Frames last 0.02 s, so the two checks bracket the delay: it has not run out after one frame
    // held and has after three.
    StepFrames(1);  // 0.02 s held
    EXPECT_FALSE(person.combat->IsAttacking());
    StepFrames(2);  // 0.06 s held
    EXPECT_TRUE(person.combat->IsAttacking());

    source->fire = false;
    person.inventory->SwitchIndex(0);  // bare hands are melee
    person.combat->ForceIdleWeapon();
    // Without this the rifle's attack could still be counted, and the last check would pass before
    // the fists had done anything.
    person.combat->ClearAttack();
    StepFrames(1);
    source->fire = true;
    StepFrames(1);
    // One held frame is enough here, while the rifle was still waiting at the same point.
    EXPECT_TRUE(person.combat->IsAttacking());
}

TEST_F(PlayerControl, TurnsOnlyWhenMovingOrAiming) {
    source->forward = glm::vec3(1, 0, 0);
    const glm::quat before = person.go->GetTransform().GetRotation();
    StepFrames(5);
    // The view points along x while the stick is at rest. Exact equality is intended: the rotation
    // must not be touched at all, not just turn very little.
    EXPECT_EQ(person.go->GetTransform().GetRotation(), before);
    source->h = 1;
    StepFrames(5);
    EXPECT_NE(person.go->GetTransform().GetRotation(), before);
}

TEST_F(PlayerControl, ADeadCharacterIsNotDriven) {
    person.health->KillInstantly();
    // The sprint test shows that these inputs make a living character sprint, so the expected
    // false comes from the death alone.
    source->v = 1;
    source->sprint = true;
    StepFrames(2);
    EXPECT_FALSE(person.move->IsSprint());
}

TEST_F(PlayerControl, ASwitchToAKindWithoutASourceKeepsTheCurrentOneButIsAnnounced) {
    int raised = 0;
    inputs->OnInputSwitchEvt.Add([&](EntityInput kind, Entity*) {
        EXPECT_EQ(kind, EntityInput::TANK);
        ++raised;
    });
    // Only an on-foot source exists, so there is nothing to change to. Listeners still hear of the
    // switch once, which lets them react to the requested kind, and the current source is not
    // replaced by null.
    inputs->SwitchInput(EntityInput::TANK, nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(inputs->CurrentInput(), static_cast<IInput*>(source));
    EXPECT_EQ(inputs->GetInput(EntityInput::CAR), nullptr);
    EXPECT_EQ(inputs->GetInput(EntityInput::CHARACTER), static_cast<IInput*>(source));
}

class PlayerInputKeys : public gridtown::testing::WorldFixture {};

TEST_F(PlayerInputKeys, AutoRunHoldsForwardAndSprintWhateverTheStick) {
    engine::InstallInput(World());
    auto* input = CreateObject("OnFoot")->AddComponent<PlayerInput>();
    input->rig.clear();
    engine::TouchControls::SetAxis("Horizontal", -0.7f);
    engine::TouchControls::SetAxis("Vertical", -0.3f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(input->Horizontal(), -0.7f);
    EXPECT_FALSE(input->Sprint());
    engine::TouchControls::PressKey(input->lockSprintKey);
    StepFrames(1);
    // The stick is still held at -0.7 and -0.3, so 0 and 1 can come only from the auto-run
    // replacing both axes.
    EXPECT_EQ(input->Horizontal(), 0.0f);
    EXPECT_EQ(input->Vertical(), 1.0f);
    EXPECT_TRUE(input->Sprint());
    // The slot-0 key is the device keyboard's alone.
    engine::TouchControls::PressKey("Alpha0");
    // The press and the release get a frame each, so the input has had both edges before the
    // check.
    StepFrames(1);
    engine::TouchControls::ReleaseKey("Alpha0");
    StepFrames(1);
    EXPECT_FALSE(input->Alpha0());
}

}  // namespace
