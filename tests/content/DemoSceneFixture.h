/*
 * Boots a demo scene in a world where input and physics are already in place, and gives tests
 * presses that last a stepped frame.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

// A demo scene booted as the game boots it: input and physics installed first.
class DemoSceneFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::InstallInput(World());
        engine::PhysicsWorld::Install(World());
    }

    void Boot(const char* scene) {
        ASSERT_NE(World().Scenes().LoadScene(scene), nullptr);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }

    // Stepping between press and release puts them in different frames; without it the scene could
    // not see the key held.
    void Tap(engine::KeyCode key) {
        engine::Input::OnKey(key, true);
        StepFrames(1);
        engine::Input::OnKey(key, false);
        StepFrames(1);
    }

    void TapControl(const char* key) {
        engine::TouchControls::PressKey(key);
        StepFrames(1);
        engine::TouchControls::ReleaseKey(key);
        StepFrames(1);
    }

    // A missing object is recorded as a failure but null is still returned, so callers assert
    // before using the pointer.
    template <class T>
    T* Find() {
        T* found = World().FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return found;
    }
};

}  // namespace gridtown::testing
