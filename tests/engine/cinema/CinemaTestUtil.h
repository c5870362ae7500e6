/*
 * Gives the cinema tests a world in which axis input and the default collision cast are emptied
 * before each test and reset afterwards, so a provider set by one test doesn't reach the next. The
 * builders add objects to that world and return pointers that callers use but don't delete.
 */
#pragma once
#include <glm/vec3.hpp>

#include "engine/cinema/CameraBrain.h"
#include "engine/cinema/CinemaSeams.h"
#include "engine/cinema/FixedCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

// 0.02 s frames. A main camera with a brain, and fixed virtual cameras placed where asked.
class CinemaTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::CinemaInput::SetAxisProvider({});
        engine::CinemaPhysics::SetDefaultCast({});
    }
    void TearDown() override {
        engine::CinemaInput::ResetAxisProvider();
        engine::CinemaPhysics::ResetDefaultCast();
        WorldFixture::TearDown();
    }

    // A second call points camera and brain at the new object and leaves the old one in the world.
    engine::CameraBrain* MakeMainCamera() {
        engine::GameObject* go = CreateObject("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
        brain = go->AddComponent<engine::CameraBrain>();
        return brain;
    }
    engine::FixedCamera* MakeFixed(const char* name, glm::vec3 position, int priority) {
        engine::GameObject* go = CreateObject(name);
        go->GetTransform().SetPosition(position);
        auto* v = go->AddComponent<engine::FixedCamera>();
        v->priority = priority;
        return v;
    }
    // Needs MakeMainCamera first, as camera is null until then.
    glm::vec3 CameraPosition() const { return camera->GetTransform().GetPosition(); }

    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
};

}  // namespace gridtown::testing
