/*
 * Plays one character's life from first step to death and compares what it raised, as a single
 * ordered tape, with an exact list. Handlers on movement, health, character and world events, plus
 * the ragdoll, write to that tape, so an extra, missing or reordered entry fails the test. A
 * second test instantiates the character template and checks that the character's references point
 * at components of the same object.
 */
#include <sstream>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/content/Instantiate.h"
#include "game/framework/GameWorldEvent.h"

using namespace chars_test;

namespace {

using ScenarioTest = CharacterWorld;

// One scripted life: walk forward, jump, land, take a punch and a fatal shot, die.
TEST_F(ScenarioTest, ACharacterWalksJumpsIsHurtAndDiesInOrder) {
    Floor({0, -0.5f, 0}, {200, 1, 200});
    Person p = MakePerson({0, 0, 0});
    std::vector<std::string> tape;
    auto put = [&](const std::string& s) { tape.push_back(s); };
    p.move->OnEndJump.Add([&] { put("OnEndJump"); });
    p.health->OnHitEvent().Add([&](int i, float d, glm::vec3) {
        put("OnHitEvent " + std::to_string(i) + " " + std::to_string(int(d)));
    });
    p.health->OnDeathEvt().Add([&] { put("OnDeathEvt"); });
    p.health->OnUpdateHealth.Add([&](float c, float) { put("OnUpdateHealth " + std::to_string(int(c))); });
    // The ragdoll writes "DeadRagdoll" to the same tape, which places the fall in order among the
    // death events.
    p.ragdoll->tape = &tape;
    p.character->OnRemoveRequestEvt().Add([&](int) { put("OnRemoveRequestEvt"); });
    GameWorldEvent::OnReactionEvent.Add(p.go, [&](ReactionEventType t, glm::vec3) {
        // Other reaction types are dropped, so the tape does not depend on them.
        if (t == ReactionEventType::KILL) put("KILL");
    });
    GameWorldEvent::OnKillEvent.Add(p.go,
                                    [&](int killer, int) { put("OnKillEvent " + std::to_string(killer)); });

    StepFrames(2);  // health starts: full, then settles on the floor
    p.move->_speed = 4;
    // 50 frames of 0.02 s at speed 4 cover at most 4 units. The lower bound of 2.5 leaves room for
    // speeding up from rest.
    for (int i = 0; i < 50; ++i) {  // 1 s of walking
        p.move->Move(0, 1, {0, 0, 1});
        StepFrames(1);
    }
    const float walked = p.go->GetTransform().GetPosition().z;
    EXPECT_GT(walked, 2.5f);
    EXPECT_LT(walked, 4.1f);

    p.move->Jump();
    float peak = 0;
    // A jump at 6.5 lasts about 2 * 6.5 / 9.81 = 1.3 s, or 66 frames. The limit of 120 only stops
    // a jump that never ends.
    for (int i = 0; i < 120 && p.move->JumpStage() != JumpStage::NONE; ++i) {
        p.move->Move(0, 1, {0, 0, 1});
        StepFrames(1);
        peak = std::max(peak, p.go->GetTransform().GetPosition().y);
    }
    EXPECT_EQ(p.move->JumpStage(), JumpStage::NONE);
    // The height of a free throw, v * v / (2 * g) = 42.25 / 19.62, about 2.15, with a tolerance
    // for stepping in whole frames.
    EXPECT_NEAR(peak, 6.5f * 6.5f / (2 * 9.81f), 0.3f);
    EXPECT_TRUE(p.move->IsGrounded());

    bool fatal = false;
    p.health->TakeDamage(1, 30, p.go->GetTransform().GetPosition(), 41, fatal);
    EXPECT_FALSE(fatal);
    StepFrames(30);
    // 70 health less 90 would be -20, yet the tape ends with 0. The fourth argument, 42, comes
    // back as the killer in OnKillEvent.
    p.health->TakeDamage(-1, 90, p.go->GetTransform().GetPosition(), 42, fatal);
    EXPECT_TRUE(fatal);
    StepFrames(2);
    p.combat->Attack();  // a dead character does not fight

    // The health update follows the hit in both blows, but after the fatal one the kill, the
    // ragdoll, the removal request and the death event all come first.
    EXPECT_EQ(tape, (std::vector<std::string>{"OnUpdateHealth 100", "OnEndJump", "OnHitEvent 1 30",
                                              "OnUpdateHealth 70", "OnHitEvent -1 90", "KILL",
                                              "OnKillEvent 42", "DeadRagdoll", "OnRemoveRequestEvt",
                                              "OnDeathEvt", "OnUpdateHealth 0"}));
    EXPECT_EQ(p.combat->AttackIndex(), -1);
    EXPECT_EQ(p.health->currentHP(), 0);
}

TEST(CharacterTemplateTest, TheCharacterTemplateReferencesItsSixComponents) {
    // Instantiate is not handed a world, so one has to exist before the call.
    engine::World world;
    engine::GameObject* go = engine::Instantiate(engine::TemplateRef{"templates/Character.json"}, {0, 0, 0},
                                                 glm::quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    auto* c = go->GetComponent<Character>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->MoveController(), go->GetComponent<CharacterController>());
    EXPECT_EQ(c->CombatController(), go->GetComponent<CharacterCombat>());
    EXPECT_EQ(c->InventoryController(), go->GetComponent<CharacterInventory>());
    EXPECT_EQ(c->DetectionController(), go->GetComponent<CharacterDetection>());
    EXPECT_EQ(c->InteractorController(), go->GetComponent<CharacterInteractor>());
    EXPECT_EQ(c->CharacterHealth(), go->GetComponent<EntityHealth>());
    // Two null pointers would also compare equal above, so this shows that the move controller is
    // really there.
    EXPECT_NE(c->MoveController(), nullptr);
    EXPECT_NE(go->GetComponent<engine::CharacterMotor>(), nullptr);
    EXPECT_GE(c->InventoryController()->InventorySlots.size(), 2u);
}

}  // namespace
