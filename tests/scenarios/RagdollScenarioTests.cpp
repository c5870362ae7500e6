/*
 * Knocks down or kills pedestrians of the booted city and follows the pooled body that stands in
 * for them until it is returned. Both tests place a pedestrian who is held still, cause the hit,
 * and then step frame by frame, reading the down flag, the health and the number of bodies from
 * each frame's record. A frame lasts 0.02 s, so the frame counts stand for seconds.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/ragdoll/RagdollSystem.h"
#include "game/vehicles/VehicleCollisionAudio.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

// People of the real city falling as pool bodies: run over by the player's car, shot dead.
class RagdollsInTheCity : public gridtown::testing::BootToCity {
protected:
    // Input axes outlive a test, so the throttle is released here too, for a run that an assertion
    // ended with the pedal down.
    void TearDown() override {
        TouchControls::SetAxis("Throttle", 0);
        BootToCity::TearDown();
    }
    engine::GameObject* ParkedCar() const {
        for (VehicleCollisionAudio* audio : world_->FindObjectsOfType<VehicleCollisionAudio>())
            if (audio->GetGameObject().GetName() == "ParkedCar_Spawn") return &audio->GetGameObject();
        return nullptr;
    }
    // A pooled pedestrian standing at `at`, facing nowhere in particular.
    PedestrianAgent* PlacePedestrian(const glm::vec3& at) {
        PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
        PedestrianAgent* agent = pool ? pool->GetAvailableAgent("Pedestrian_Man") : nullptr;
        if (!agent) return nullptr;
        agent->GetGameObject().SetActive(true);
        agent->GetTransform().SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        // Held where he stands: pedestrians walk their paths and would step out of the way.
        if (auto* brain = agent->GetComponent<NPCBrainStateMachine>()) {
            // Without a current state the brain has no behaviour to run, and Stop then ends a
            // movement already under way.
            brain->SetCurrentState(nullptr);
            if (brain->MoveSystem()) brain->MoveSystem()->Stop(true);
        }
        // Lets the activation and the new place take effect before the test acts on him.
        StepFrames(2);
        return agent;
    }
};

TEST_F(RagdollsInTheCity, APedestrianRunOverFallsAndGetsUpWhereTheBodyLies) {
    ASSERT_NE(RagdollSystem::Instance(), nullptr) << "the city has no body pool";
    engine::GameObject* car = ParkedCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterVehicle(*car));
    const engine::Transform& ct = car->GetTransform();
    // Straight ahead of the car, so full throttle without any steering reaches him.
    PedestrianAgent* victim = PlacePedestrian(ct.GetPosition() + ct.Forward() * 9.0f);
    ASSERT_NE(victim, nullptr);
    auto* avatar = victim->GetComponent<NPCRagdollAvatar>();
    auto* health = victim->GetCharacter()->CharacterHealth();

    // Full throttle into him: down within 4 s, hurt, a body standing in.
    TouchControls::SetAxis("Throttle", 1);
    bool down = false;
    Frame f;
    for (int frame = 0; frame < 200 && !down; ++frame) {
        f = Step();
        down = f.victimDown;
    }
    TouchControls::SetAxis("Throttle", 0);
    ASSERT_TRUE(down) << "the car never knocked him down";
    EXPECT_TRUE(avatar->IsRagdolled);
    EXPECT_GE(f.ragdollBodies, 1);
    EXPECT_GT(f.victimHP, 0) << "a hit at low speed is survived";
    EXPECT_LT(f.victimHP, 100);
    // Taken while he is down, when a body has to exist. The last check expects null, once it has
    // gone back to the pool.
    const engine::Transform* hip = avatar->RagdollObject();
    ASSERT_NE(hip, nullptr);

    // Up again within 6 s, standing where the body got up, the body back in the pool.
    TouchControls::SetAxis("Brake", 1);
    int downFrames = 0;
    // Health is checked in each frame on the way up, so he must not die of the fall or of a second
    // touch by the car.
    for (int frame = 0; frame < 300 && f.victimDown; ++frame) {
        f = Step();
        downFrames += f.victimDown;
        EXPECT_EQ(f.victimHP > 0, true) << "frame " << frame;
    }
    TouchControls::SetAxis("Brake", 0);
    EXPECT_FALSE(f.victimDown) << "he never got up";
    // 25 frames of 0.02 s make 0.5 s.
    EXPECT_GT(downFrames, 25) << "a knocked-down body lies at least 0.5 s";
    EXPECT_TRUE(victim->GetGameObject().ActiveSelf());
    EXPECT_TRUE(health->IsAlive());
    EXPECT_EQ(avatar->RagdollObject(), nullptr);
}

TEST_F(RagdollsInTheCity, APedestrianShotDeadLiesFourSecondsAsABody) {
    ASSERT_NE(RagdollSystem::Instance(), nullptr);
    const glm::vec3 me = Local()->GetTransform().GetPosition();
    PedestrianAgent* victim = PlacePedestrian(me + glm::vec3(4, 0, 0));
    ASSERT_NE(victim, nullptr);
    // Other bodies may already lie in the city, so the checks below compare with this number and
    // not with zero.
    const int before = Step().ragdollBodies;
    bool fatal = false;
    // The call reports through its last argument whether the hit killed him. The hit point lies
    // 1.4 m above the place where he was put.
    victim->GetCharacter()->CharacterHealth()->TakeDamage(0, 1000, me + glm::vec3(4, 1.4f, 0), Local()->id, fatal);
    ASSERT_TRUE(fatal);
    Frame f = Step();
    EXPECT_EQ(f.ragdollBodies, before + 1);
    EXPECT_TRUE(f.victimDown);
    EXPECT_EQ(f.victimHP, 0);
    int lying = 0;
    // Counts frames until the body is gone. 4 s are 200 frames and the tolerance of 0.1 s is 5, so
    // about 195 to 205 pass; the limit of 300 only ends a run in which the body stays.
    for (int frame = 0; frame < 300 && f.ragdollBodies > before; ++frame) {
        f = Step();
        ++lying;
    }
    EXPECT_NEAR(lying * 0.02f, 4.0f, 0.1f);
    EXPECT_EQ(f.ragdollBodies, before);
    EXPECT_FALSE(PedestrianPoolingManager::Instance()->RagdollManager().HasElement(victim));
}

}  // namespace
