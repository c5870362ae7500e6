/*
 * Builds the object graphs that NPC command tests act on, and hands back plain structs of pointers
 * into them. MakeGround installs physics and adds the floor, while MakeNpc and MakeCab each open a
 * CreationBatch, add components and fill in the references between them before the batch closes on
 * return. Neither maker installs physics itself, so a test that needs it calls MakeGround as well.
 * The objects are created through the world and the structs only borrow them.
 */
#pragma once
// An NPC built in code the way the agent template builds it for scripted commands, and a cab
// with passenger seats, on a ground box.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/BotCharacterMovement.h"
#include "game/characters/BotMovementController.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCInteractor.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/hub/NPCCommandBehaviour.h"
#include "game/npc/hub/NPCControlEntity.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/vehicles/PassengerVehicleInteractive.h"
#include "tests/support/WorldFixture.h"

namespace hub_test {

// Copies refer to the same object, and nothing here deletes it. Position reads through go, so it
// may be called only on a struct that MakeNpc has filled and whose object still exists.
struct Npc {
    engine::GameObject* go = nullptr;
    Character* character = nullptr;
    engine::CapsuleCollider* collider = nullptr;
    engine::Rigidbody* body = nullptr;
    BotMovementController* bodyMove = nullptr;
    BotCharacterMovement* move = nullptr;
    engine::CharacterMotor* motor = nullptr;
    NPCNavmeshSystem* navigation = nullptr;
    NPCInteractor* interactor = nullptr;
    PedestrianAgent* agent = nullptr;
    NPCCommandBehaviour* commands = nullptr;
    NPCControlEntity* control = nullptr;
    NPCBrainStateMachine* brain = nullptr;
    glm::vec3 Position() const { return go->GetTransform().GetPosition(); }
};

inline void MakeGround(engine::World& world) {
    engine::PhysicsWorld::Install(world);
    engine::GameObject* ground = world.CreateObject("Ground");
    // The centre lies at -0.5 and the box is 1 high, so the top face is at y = 0 and callers can
    // place things at height 0 to stand them on it.
    ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(400, 1, 400));
}

// The motor and its controller start switched off, as on the agent template.
inline Npc MakeNpc(engine::World& world, const glm::vec3& at, int entityId) {
    Npc n;
    // The batch lives until the function returns, so each component is added and each reference
    // below is set while it is open.
    engine::CreationBatch batch(world);
    n.go = world.CreateObject("Npc");
    n.go->GetTransform().SetPosition(at);
    n.character = n.go->AddComponent<Character>();
    // The caller picks the id, and it is not compared here with ids already in use.
    n.character->id = entityId;
    n.body = n.go->AddComponent<engine::Rigidbody>();
    n.body->SetKinematic(true);
    n.collider = n.go->AddComponent<engine::CapsuleCollider>();
    n.bodyMove = n.go->AddComponent<BotMovementController>();
    // Halted, as a script halts the pooled NPC it takes over: only the motor walks.
    n.bodyMove->Stop(true);
    n.motor = n.go->AddComponent<engine::CharacterMotor>();
    n.motor->SetEnabled(false);
    n.move = n.go->AddComponent<BotCharacterMovement>();
    n.move->SetEnabled(false);
    n.navigation = n.go->AddComponent<NPCNavmeshSystem>();
    n.interactor = n.go->AddComponent<NPCInteractor>();
    n.agent = n.go->AddComponent<PedestrianAgent>();
    n.commands = n.go->AddComponent<NPCCommandBehaviour>();
    n.control = n.go->AddComponent<NPCControlEntity>();
    // These references are plain fields that no template fills here, so the control entity must be
    // given its sibling components by hand.
    n.control->npcInteractor = n.interactor;
    n.control->commandBehaviour = n.commands;
    n.control->mainCollider = n.collider;
    n.control->mainRigidbody = n.body;
    n.brain = n.go->AddComponent<NPCBrainStateMachine>();
    return n;
}

// Both arrays are indexed by seat number, not by position in the seat list: sit[2] belongs to seat
// 2 and index 0 stays null.
struct Cab {
    engine::GameObject* go = nullptr;
    PassengerVehicleInteractive* seats = nullptr;
    engine::Transform* sit[3] = {};
    engine::Transform* enter[3] = {};
    std::vector<engine::Transform*> ring;
};

inline engine::Transform* Child(engine::World& world, engine::GameObject* parent, const char* name,
                                const glm::vec3& local, float yaw = 0) {
    engine::GameObject* go = world.CreateObject(name);
    // Passing false keeps the local pose instead of the world pose, and the two lines below then
    // set that pose. With the cab at x = 10, a local x of -1.6 ends up at 8.4 in the world.
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    go->GetTransform().SetLocalPosition(local);
    go->GetTransform().SetLocalEulerAngles(glm::vec3(0, yaw, 0));
    return &go->GetTransform();
}

// Rear seats 2 (left) then 1 (right, reversed); four walk points round the car.
inline Cab MakeCab(engine::World& world, const glm::vec3& at, float interactTime, int seatCount = 2) {
    Cab c;
    engine::CreationBatch batch(world);
    c.go = world.CreateObject("Cab");
    c.go->GetTransform().SetPosition(at);
    c.seats = c.go->AddComponent<PassengerVehicleInteractive>();
    c.seats->interactTime = interactTime;
    c.sit[2] = Child(world, c.go, "SitPoint2", {-0.4f, 0.05f, -0.9f});
    c.enter[2] = Child(world, c.go, "EnterPos2", {-1.6f, 0, -0.9f}, 270);
    c.sit[1] = Child(world, c.go, "SitPoint1", {0.4f, 0.05f, -0.9f});
    c.enter[1] = Child(world, c.go, "EnterPos1", {1.6f, 0, -0.9f}, 90);
    // The list position differs from the seat number: index 0 holds seat 2. With a seatCount of 1
    // only that profile exists, although the transforms for seat 1 have been created anyway.
    c.seats->seatProfiles.push_back({2, c.sit[2], c.enter[2], false});
    if (seatCount > 1) c.seats->seatProfiles.push_back({1, c.sit[1], c.enter[1], true});
    // Neighbours in this list share an x or a z, so following the order goes round the car and
    // never cuts through it diagonally. Both lists get the same transforms in the same order, so
    // an index in ring matches one in navigations.
    const glm::vec3 ring[4] = {{-2, 0, 3}, {2, 0, 3}, {2, 0, -3}, {-2, 0, -3}};
    for (int i = 0; i < 4; ++i) {
        c.ring.push_back(Child(world, c.go, "Walk", ring[i]));
        c.seats->navigations.push_back(c.ring.back());
    }
    return c;
}

}  // namespace hub_test
