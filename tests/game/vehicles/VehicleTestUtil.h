/*
 * Builders for vehicle tests: flat ground, a person who can interact, and a box-shaped car that
 * can be entered. They return raw pointers to objects made in the given world, so the pointers
 * hold only as long as those objects do. Fields such as maximum health are set inside a creation
 * batch; the person's id and the seat's ForceInit follow once the batch has closed.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/Interactor.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/WorldFixture.h"

namespace vehicles_test {

// An interactor that only carries its character's id.
class TestInteractor : public Interactor {
public:
    // Looked up on each call, so the order in which the components were added does not matter.
    Character* Entity() const override { return GetComponent<Character>(); }
    void Interact(Interactive* interactive) override {
        if (interactive) interactive->OnInteract(this);
    }
};

// A registered person with health; the interactor's id is the person's.
struct Person {
    engine::GameObject* go = nullptr;
    Character* character = nullptr;
    EntityHealth* health = nullptr;
    TestInteractor* interactor = nullptr;
};

inline Person MakePerson(engine::World& w, EntityManager& registry, const std::string& name, bool local) {
    Person p;
    {
        engine::CreationBatch batch(w);
        p.go = w.CreateObject(name);
        p.character = p.go->AddComponent<Character>();
        p.health = p.go->AddComponent<EntityHealth>();
        p.health->MaxHP = 100;
        p.interactor = p.go->AddComponent<TestInteractor>();
    }
    // Filled through RequestID, then copied to both the character and the interactor; setting only
    // one would leave them with different ids.
    int id = 0;
    registry.RequestID(p.go, id);
    p.character->id = id;
    // Only the flag is set here; this helper does not call SetLocalCharacter on the registry.
    p.character->IsLocal = local;
    p.interactor->id_ = id;
    return p;
}

// Flat ground 400 m across, its top at y = 0.
inline engine::GameObject* MakeGround(engine::World& w) {
    engine::GameObject* ground = w.CreateObject("Ground");
    // The box is 1 m thick and centred on its object, so half its height is taken off.
    ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(400, 1, 400));
    return ground;
}

// A box-car with a seat, health and controller, registered; the seat and entry points are children.
struct Car {
    engine::GameObject* go = nullptr;
    VehicleInteractive* seat = nullptr;
    VehicleHealth* health = nullptr;
    VehicleController* controller = nullptr;
    engine::Transform* sit = nullptr;
    engine::Transform* enter = nullptr;
};

// Seat may be a class derived from VehicleInteractive. The result keeps only the base pointer, so
// a test that needs the derived type has to cast.
template <class Seat = VehicleInteractive>
Car MakeCar(engine::World& w, glm::vec3 position = glm::vec3(0, 0.3f, 0), float interactTime = 2.0f) {
    Car c;
    {
        engine::CreationBatch batch(w);
        c.go = w.CreateObject("Car");
        c.go->GetTransform().SetPosition(position);
        auto* box = c.go->AddComponent<engine::BoxCollider>();
        box->SetSize(glm::vec3(1.8f, 0.6f, 4.0f));
        // With a height of 0.6 and its centre at 0.75, the box spans y 0.45 to 1.05 and leaves
        // room below it for the wheels.
        box->SetCenter(glm::vec3(0, 0.75f, 0));
        c.go->AddComponent<engine::Rigidbody>()->SetMass(1200);
        c.go->AddComponent<engine::RaycastVehicle>();
        c.controller = c.go->AddComponent<VehicleController>();
        c.health = c.go->AddComponent<VehicleHealth>();
        c.health->maxHP = 100;
        c.seat = c.go->AddComponent<Seat>();
        c.seat->interactTime = interactTime;
        engine::GameObject* sit = w.CreateObject("SitPoint");
        sit->GetTransform().SetParent(&c.go->GetTransform(), false);
        sit->GetTransform().SetLocalPosition(glm::vec3(-0.4f, 0.8f, 0));
        engine::GameObject* enter = w.CreateObject("EnterPos");
        enter->GetTransform().SetParent(&c.go->GetTransform(), false);
        // The box is 0.9 m wide on each side, so this point lies 0.7 m outside it, while the seat
        // at 0.4 m is within.
        enter->GetTransform().SetLocalPosition(glm::vec3(-1.6f, 0, 0));
        c.sit = &sit->GetTransform();
        c.enter = &enter->GetTransform();
        c.seat->SitPoint = c.sit;
        c.seat->EnterPos = c.enter;
    }
    c.seat->ForceInit(true);
    return c;
}

// Appends a name to a shared log on each raise.
struct Recorder {
    std::vector<std::string> log;
    // The text is copied into the callback, but the recorder is held by pointer, so it must stay
    // in place for as long as the callback can run.
    auto Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

}  // namespace vehicles_test
