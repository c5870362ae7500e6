/*
 * Fires a rifle with the camera behind the local player and checks that the shot hits the target
 * beyond and not the shooter. Both people are boxes with a health that only counts hits. The test
 * sets up camera, player, skeleton, ragdoll, target and gun, steps frames until the ragdoll has
 * its bodies, proves with a plain raycast that those bodies lie on the line, and only then attacks
 * and reads the two counters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/characters/RifleGunMechanic.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/IObjectHealth.h"
#include "tests/support/WorldFixture.h"

using engine::GameObject;

namespace {

// A health that cannot run out: damage raises the counter and nothing else, so a test can read
// exactly how many shots landed on whom.
class CountingHealth : public engine::Component, public IObjectHealth {
public:
    int hits = 0;
    engine::Event<>& OnDeathEvt() override { return death_; }
    engine::Event<>& OnReset() override { return reset_; }
    engine::Event<int, float, glm::vec3>& OnHitEvent() override { return hit_; }
    // The id is that of the Character on the same object, looked up on each call, or 0 when there
    // is none.
    int ID() const override {
        const Character* c = GetComponent<Character>();
        return c ? c->id : 0;
    }
    void TakeDamage(int, float, const glm::vec3&, int, bool& isFatal) override {
        ++hits;
        // An out parameter: it is written on every hit so that the caller does not act on a stale
        // value.
        isFatal = false;
    }
    bool IsOnHit() const override { return false; }
    bool IsAlive() const override { return true; }

private:
    // Held only because the interface returns references to them; this class raises none of the
    // three.
    engine::Event<> death_, reset_;
    engine::Event<int, float, glm::vec3> hit_;
};

class PlayerRagdollShotTest : public gridtown::testing::WorldFixture {
protected:
    EntityManager* registry = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
    }

    GameObject* Person(const char* name, glm::vec3 feet, bool local) {
        GameObject* go = CreateObject(name);
        go->GetTransform().SetPosition(feet);
        // Centre 1 and height 2 make the box stand on the feet position, from 0 to 2 above it.
        go->AddComponent<engine::BoxCollider>()->SetCenter({0, 1, 0});
        go->GetComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
        Character* c = go->AddComponent<Character>();
        // The health is assigned before Initialize, so the character already has it when it sets
        // itself up.
        c->_health = go->AddComponent<CountingHealth>();
        c->Initialize();
        if (local) {
            // The local player is marked in two places, by its own flag and in the registry.
            c->IsLocal = true;
            registry->SetLocalCharacter(c);
        }
        return go;
    }
};

// The player's ragdoll bodies follow its bones from an object of their own, outside the
// character. A camera ray that looks through the player's own box must look through those
// bodies too, or every shot from behind the player stops on its own chest.
TEST_F(PlayerRagdollShotTest, CameraRayLooksThroughThePlayersOwnRagdollBodies) {
    GameObject* cam = CreateObject("MainCamera");
    // At height 1.3 the line along +z enters the player's box at z -0.5 and the target's at 9.5.
    // The target is thus 15 from the camera, well inside the range of 50.
    cam->GetTransform().SetPosition({0, 1.3f, -5.5f});
    auto* cameras = CreateObject("Cameras")->AddComponent<CameraManager>();
    cameras->targetCamera = cam->AddComponent<engine::Camera>();
    GameObject* player = Person("Player", {0, 0, 0}, true);
    GameObject* model = CreateObject("Model");
    model->GetTransform().SetParent(&player->GetTransform(), false);
    engine::BuildSkeleton(*model, *engine::Skeleton::Mannequin());
    auto* ragdoll = model->AddComponent<engine::ActiveRagdoll>();
    GameObject* target = Person("Target", {0, 0, 10}, false);

    GameObject* gun = CreateObject("Rifle");
    gun->GetTransform().SetParent(&player->GetTransform(), false);
    auto* rifle = gun->AddComponent<RifleGunMechanic>();
    rifle->AttackPoint = &gun->GetTransform();
    rifle->AttackDist = 50;
    rifle->AttackDmg = 10;
    rifle->AttackDirection = {0, 0, 1};
    rifle->SetOwner(player->GetComponent<Character>()->id);
    StepFrames(2);
    ASSERT_TRUE(ragdoll->IsBuilt());

    // The ray does pass through the ragdoll's bodies on its way.
    bool throughRagdoll = false;
    // A hit counts when its body's parent is the ragdoll's dummy skeleton. The body is tested
    // first, because a collider may have none.
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(cam->GetTransform().GetPosition(), {0, 0, 1}, 50))
        throughRagdoll |= h.body && h.body->GetTransform().GetParent() &&
                          &h.body->GetTransform().GetParent()->GetGameObject() == ragdoll->DummySkeleton();
    // Without this guard the player's zero hits could just mean that the ray had missed the
    // ragdoll.
    ASSERT_TRUE(throughRagdoll);

    rifle->Attack();
    EXPECT_EQ(player->GetComponent<CountingHealth>()->hits, 0);
    EXPECT_EQ(target->GetComponent<CountingHealth>()->hits, 1);
}

}  // namespace
