#pragma once
// The real boot scene (services, profile, loading panel) into the city, stepped frame by frame
// through the touch controls and read back through the frame trace. Restart() quits the game and
// boots it again over the same preference store, as a second run of the game would.
//
// The city plays the new-player tutorial for a brand-new profile, so by default the fixture boots
// a returning player past both tutorials (see SeedTutorialRecord). The city moves a returning
// player to the nearest hideout, whose spawn is the first start point, so scripts written from
// the player spawn still start there. A fixture about the first run sets newProfile in its
// constructor.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentScenes.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/SceneLoaderUI.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/TraceFrame.h"
#include "tests/support/TutorialSeed.h"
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
        // A test's own seed (set before Boot) and a restart's stored record stay as they are.
        if (!newProfile && !engine::Prefs::HasKey("MissionTutorialProgress")) SeedTutorialRecord(true, true);
        engine::PhysicsWorld::Install(World());
        auto* input = World().AddSystem(std::make_unique<engine::InputSystem>());
        // A script plays from the first boot frame, as the game's --input does.
        if (!inputScript.empty()) {
            const std::string path = (engine::ContentDatabase::Get().Root() / inputScript).string();
            ASSERT_TRUE(input->RunScriptFile(path)) << path;
        }
        ASSERT_NE(World().Scenes().LoadScene(bootScene), nullptr);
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
        for (const char* axis : {"Horizontal", "Vertical", "Throttle", "Steering", "Brake", "TurretAim"})
            engine::TouchControls::SetAxis(axis, 0);
        for (const char* key : {"Jump", "Fire", "Interact", "Alpha1", "ExitVehicle", "Reload", "CannonFire"})
            engine::TouchControls::ReleaseKey(key);
    }

    using Frame = TraceFrame;
    Frame Step() {
        StepFrames(1);
        return Frame::Read(World());
    }
    // Puts the player 2 m left of the vehicle facing it and presses interact; true once the
    // player drives it (input CAR, the seat's entry over).
    bool EnterVehicle(engine::GameObject& vehicle) {
        const engine::Transform& t = vehicle.GetTransform();
        const glm::vec3 at = t.GetPosition() - t.Right() * 2.0f + glm::vec3(0, 0.2f, 0);
        const glm::vec3 toCar = glm::normalize(glm::vec3(t.GetPosition().x - at.x, 0, t.GetPosition().z - at.z));
        Local()->MoveController()->SetPositionAndRotation(at, glm::quatLookAt(-toCar, glm::vec3(0, 1, 0)));
        StepSeconds(0.5f);
        engine::TouchControls::PressKey("Interact");
        Step();
        engine::TouchControls::ReleaseKey("Interact");
        auto* seat = vehicle.GetComponent<VehicleInteractive>();
        for (int frame = 0; frame < 400; ++frame) {
            const Frame f = Step();
            if (f.input == "CAR" && seat && seat->IsHavingDriver() && !seat->IsInTransition()) return true;
        }
        return false;
    }
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }

    bool sawLoading = false;
    bool newProfile = false;  // a brand-new profile boots (set in the fixture's constructor)
    std::string inputScript;  // under content/, set before SetUp
    std::string bootScene = "Boot";  // a demo boot scene, set before SetUp
};

}  // namespace gridtown::testing
