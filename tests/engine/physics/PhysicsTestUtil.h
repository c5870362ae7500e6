/*
 * Builds the stock objects of the physics tests in a given world: boxes, a floor, a walking
 * character and a car. Each helper creates a game object, places it, adds its components and
 * returns a pointer the test can go on configuring. The functions are inline because several test
 * sources include this header.
 */
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

inline engine::GameObject* Box(engine::World& w, const char* name, glm::vec3 pos, glm::vec3 size,
                               float mass = 0) {
    engine::GameObject* go = w.CreateObject(name);
    go->GetTransform().SetPosition(pos);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    // Without a positive mass the box gets no Rigidbody and stays a fixed obstacle.
    if (mass > 0) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
    return go;
}

// A square floor (200 m unless asked) whose top is at y = 0.
inline engine::GameObject* Ground(engine::World& w, float size = 200) {
    // One metre thick and centred at -0.5, which puts the top at 0.
    return Box(w, "ground", glm::vec3(0, -0.5f, 0), glm::vec3(size, 1, size));
}

inline engine::CharacterMotor* Walker(engine::World& w, glm::vec3 feet) {
    engine::GameObject* go = w.CreateObject("walker");
    go->GetTransform().SetPosition(feet);
    return go->AddComponent<engine::CharacterMotor>();
}

// A box-car: 1.2 t chassis box over four raycast wheels, its origin near the ground.
inline engine::RaycastVehicle* Car(engine::World& w, glm::vec3 pos, float yawDegrees = 0) {
    engine::GameObject* go = w.CreateObject("car");
    go->GetTransform().SetPosition(pos);
    go->GetTransform().SetEulerAngles(glm::vec3(0, yawDegrees, 0));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(glm::vec3(1.8f, 0.6f, 4.0f));
    // Lifts the chassis to span 0.45 to 1.05 m above the origin, leaving room for the wheels
    // below.
    box->SetCenter(glm::vec3(0, 0.75f, 0));
    go->AddComponent<engine::Rigidbody>()->SetMass(1200);
    return go->AddComponent<engine::RaycastVehicle>();
}

}  // namespace physics_test
