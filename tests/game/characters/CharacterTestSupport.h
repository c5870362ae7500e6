#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/BaseWeaponMechanic.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterDetection.h"
#include "game/characters/CharacterEnvironmentEffector.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/ICombatGraphicHands.h"
#include "game/characters/RagdollActivator.h"
#include "game/framework/entity/Character.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/entity/EntityManager.h"
#include "tests/support/WorldFixture.h"

namespace chars_test {

// A mechanic that counts what the combat component asks of it.
class CountingMechanic : public BaseWeaponMechanic {
    GT_TYPE(CountingMechanic, BaseWeaponMechanic)
public:
    int attacks = 0;
    void Attack() override { ++attacks; }
};

// The right hand of a model, as the combat presentation offers it.
class TestHands : public engine::Component, public ICombatGraphicHands {
    GT_TYPE(TestHands, engine::Component)
public:
    engine::Ref<engine::Transform> hand;
    engine::Transform* LHand() const override { return hand.Get(); }
    engine::Transform* RHand() const override { return hand.Get(); }
};

// Records what the health hands to the ragdoll.
class TestRagdoll : public RagdollActivator {
    GT_TYPE(TestRagdoll, RagdollActivator)
public:
    std::vector<std::string>* tape = nullptr;
    engine::GameObject* SpawnRagdoll(const glm::vec3&, const glm::quat&, const glm::vec3&, float force,
                                     bool isDead) override {
        if (tape) tape->push_back("SpawnRagdoll " + std::to_string(int(force)) + (isDead ? " dead" : ""));
        return nullptr;
    }
    void ReleaseRagdoll(engine::GameObject*, const glm::vec3&, float) override {}
    void DeadRagdoll(engine::GameObject*, const glm::vec3&, float) override {
        if (tape) tape->push_back("DeadRagdoll");
    }
};

struct Person {
    engine::GameObject* go = nullptr;
    engine::CharacterMotor* motor = nullptr;
    Character* character = nullptr;
    CharacterController* move = nullptr;
    EntityHealth* health = nullptr;
    CharacterInventory* inventory = nullptr;
    CharacterCombat* combat = nullptr;
    CharacterDetection* detection = nullptr;
    CharacterInteractor* interactor = nullptr;
    TestRagdoll* ragdoll = nullptr;
    engine::Transform* hand = nullptr;
};

// A world with a floor, the entity registry, weapon data with test templates, and people built the
// way the character template builds them.
class CharacterWorld : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::GameObject* Floor(const glm::vec3& center, const glm::vec3& size);
    Person MakePerson(const glm::vec3& feet, int slots = 4, const std::string& name = "Person");
    // Equips a firearm in slot 1 with the given magazine and reserve and takes it in hand.
    void GiveRifle(Person& p, int magazine, int reserve);

    EntityManager* registry = nullptr;
    std::shared_ptr<WeaponDataLibrary> library;
    std::filesystem::path root_;
};

}  // namespace chars_test
