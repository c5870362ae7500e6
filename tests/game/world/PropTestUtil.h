#pragma once
// Props built in code around a recording break visual, and the real templates, in a headless
// world with physics.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/props/DestructibleGraphic.h"
#include "game/world/props/DestructibleObject.h"
#include "tests/support/WorldFixture.h"

namespace props_test {

// Counts its starts and completes when told to.
class RecordingGraphic : public DestructibleGraphic {
    GT_TYPE(RecordingGraphic, DestructibleGraphic)
public:
    int started = 0;
    int resets = 0;
    glm::vec3 lastHit{0};
    std::function<void()> pending;

    void InitializeDestroyAnimation(const glm::vec3& hitPosition, std::function<void()> onComplete) override {
        ++started;
        lastHit = hitPosition;
        pending = std::move(onComplete);
    }
    void ResetGraphic() override { ++resets; }
    void Complete() {
        if (auto done = std::move(pending)) done();
    }
};

class PropFixture : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
    }

    // A prop of kind T with its health H on a dynamic 10 kg box, breaking through a recording visual.
    template <class T, class H>
    T* MakeProp(const glm::vec3& at = glm::vec3(0), bool withBody = true) {
        engine::GameObject* go = CreateObject("prop");
        go->SetLayer(10);
        go->GetTransform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        engine::Rigidbody* body = withBody ? go->AddComponent<engine::Rigidbody>() : nullptr;
        if (body) body->SetMass(10);
        auto* health = go->AddComponent<H>();
        health->maxHP = 3;
        auto* prop = go->AddComponent<T>();
        visual = go->AddComponent<RecordingGraphic>();
        prop->destructibleGraphic = visual;
        prop->colliders.emplace_back(box);
        prop->rb = body;
        prop->collisionMask = 1u << 13;
        prop->Initialize();
        return prop;
    }

    engine::GameObject* Spawn(const std::string& address, const glm::vec3& at = glm::vec3(0)) {
        return engine::Instantiate(engine::TemplateRef{address}, at, glm::quat(1, 0, 0, 0));
    }

    RecordingGraphic* visual = nullptr;
};

}  // namespace props_test
