/*
 * Builds the scene that culling tests run in: a fixed screen size, one camera, one culling system
 * tied to that camera, and as many cullable objects as a test asks for. The pointers kept by the
 * fixture are null until MakeSystem has run.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/render_tools/CullingSystem.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

// A camera at the origin looking along +Z and a culling system anchored on it.
class CullingFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
    }

    CullingSystem* MakeSystem(int capacity = 1024) {
        // The batch stays open until the return, so capacity and camera are assigned while it is
        // still in force.
        engine::CreationBatch batch(World());
        camera = CreateObject("Camera")->AddComponent<engine::Camera>();
        systemObject = CreateObject("Culling");
        system = systemObject->AddComponent<CullingSystem>();
        system->maxSupportElement = capacity;
        system->defaultCamera = engine::Ref<engine::Camera>(camera);
        return system;
    }

    // The position is set before the component is added, and the local centre is zero.
    template <class T = CullableObject>
    T* MakeCullable(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
        auto* go = CreateObject(name);
        go->GetTransform().SetPosition(position);
        auto* c = go->AddComponent<T>();
        c->SetLocalProperties(glm::vec3(0), radius);
        return c;
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* systemObject = nullptr;
    CullingSystem* system = nullptr;
};

}  // namespace gridtown::testing
