#pragma once
// The real boot scene (services, profile, loading panel) into the city, stepped frame by frame
// through the touch controls and read back through the frame trace. Restart() quits the game and
// boots it again over the same preference store, as a second run of the game would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentScenes.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/SceneLoaderUI.h"
#include "tests/support/TraceFrame.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

class BootToCity : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Boot();
    }
    void TearDown() override {
        ReleaseControls();
        WorldFixture::TearDown();
    }

    void Boot() {
        engine::PhysicsWorld::Install(World());
        auto* input = World().AddSystem(std::make_unique<engine::InputSystem>());
        // A script plays from the first boot frame, as the game's --input does.
        if (!inputScript.empty()) {
            const std::string path = (engine::ContentDatabase::Get().Root() / inputScript).string();
            ASSERT_TRUE(input->RunScriptFile(path)) << path;
        }
        ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
        sawLoading = false;
        for (int frame = 0; frame < 600 && !Local(); ++frame) {
            StepFrames(1);
            sawLoading |= World().FindObjectOfType<SceneLoaderUI>() != nullptr;
        }
        ASSERT_EQ(World().Scenes().ActiveSceneName(), "City");
        ASSERT_NE(Local(), nullptr) << "no player after the boot";
        StepSeconds(1.0f);  // settle on the ground
    }
    // Quit (the quit handlers save), then a new game over the same stored preferences.
    void Restart() {
        ReleaseControls();
        World().NotifyQuit();
        world_.reset();
        world_ = std::make_unique<engine::World>(config);
        engine::InstallContent(*world_);
        Boot();
    }
    static void ReleaseControls() {
        for (const char* axis : {"Horizontal", "Vertical", "Throttle", "Steering", "Brake"})
            engine::TouchControls::SetAxis(axis, 0);
        for (const char* key : {"Jump", "Fire", "Interact", "Alpha1", "ExitVehicle", "Reload"})
            engine::TouchControls::ReleaseKey(key);
    }

    using Frame = TraceFrame;
    Frame Step() {
        StepFrames(1);
        return Frame::Read(World());
    }
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }

    bool sawLoading = false;
    std::string inputScript;  // under content/, set before SetUp
};

}  // namespace gridtown::testing
