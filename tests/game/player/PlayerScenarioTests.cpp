#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterCombat.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameConfig.h"
#include "game/player/FrameTrace.h"
#include "tests/support/TraceFrame.h"
#include "game/player/PlayerSpawner.h"
#include "tests/game/framework/SavedStateTestUtil.h"

namespace {

using engine::TouchControls;

// The City scene booted as the game does, with input, driven frame by frame through the touch
// controls and read back through the frame trace.
class PlayerScenario : public SavedStateTest {
protected:
    void SetUp() override {
        SavedStateTest::SetUp();
        engine::PhysicsWorld::Install(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        AddCatalogues();
        AddProgressManager();
        engine::World::DontDestroyOnLoad(managers);
        config = std::make_shared<GameConfig>();
        config->Initialize();
        ASSERT_TRUE(World().Scenes().LoadScene("City"));
        spawner = PlayerSpawner::Instance();
        ASSERT_NE(spawner, nullptr);
        StepSeconds(1.0f);  // settle on the ground
    }
    void TearDown() override {
        TouchControls::SetAxis("Vertical", 0);
        TouchControls::ReleaseKey("Jump");
        TouchControls::ReleaseKey("Fire");
        GameConfig::SetInstance(nullptr);
        SavedStateTest::TearDown();
    }

    using Frame = gridtown::testing::TraceFrame;
    Frame Step() {
        StepFrames(1);
        return Frame::Read(World());
    }
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }

    std::shared_ptr<GameConfig> config;
    PlayerSpawner* spawner = nullptr;
};

TEST_F(PlayerScenario, WalksJumpsAndPunchesOnTheStreet) {
    Frame f = Step();
    ASSERT_EQ(f.input, "CHARACTER");
    ASSERT_TRUE(f.grounded);
    const glm::vec3 start = f.position;

    // The default point puts the player on spawn_09, on the sidewalk of the street at x = -74
    // with the camera looking along +z: 6 s forward stay on that sidewalk, clear of the crossing.
    TouchControls::SetAxis("Vertical", 1);
    for (int frame = 0; frame < 300; ++frame) {
        f = Step();
        ASSERT_EQ(f.input, "CHARACTER") << "frame " << frame;
        ASSERT_TRUE(f.grounded) << "frame " << frame << " at y " << f.position.y;
        ASSERT_GE(f.position.y, -0.05) << "frame " << frame;  // street 0, sidewalk 0.15
        ASSERT_LE(f.position.y, 0.2) << "frame " << frame;
    }
    TouchControls::SetAxis("Vertical", 0);
    const glm::vec2 walked(f.position.x - start.x, f.position.z - start.z);
    EXPECT_NEAR(walked.x, 0, 0.5);  // straight along the street
    EXPECT_GE(walked.y, 20.0f) << "from " << start.x << "," << start.z << " to " << f.position.x
                                          << "," << f.position.z;
    StepSeconds(0.5f);

    // Jump: off the ground and above it, then back down on it.
    const float groundY = Step().position.y;
    TouchControls::PressKey("Jump");
    Step();
    TouchControls::ReleaseKey("Jump");
    bool airborne = false, landed = false;
    float peak = groundY;
    for (int frame = 0; frame < 150 && !landed; ++frame) {
        f = Step();
        ASSERT_EQ(f.input, "CHARACTER");
        peak = std::max(peak, f.position.y);
        if (!f.grounded) airborne = true;
        else if (airborne) landed = true;
    }
    EXPECT_TRUE(airborne);
    EXPECT_GT(peak, groundY + 0.5f);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(f.position.y, groundY, 0.05);

    // Punch with bare hands: the combat starts an attack.
    StepSeconds(0.5f);
    ASSERT_EQ(FrameTrace::Sample(World()).Find("weapon")->AsString(), "");
    CharacterCombat* combat = Local() ? Local()->CombatController() : nullptr;
    ASSERT_NE(combat, nullptr);
    ASSERT_FALSE(combat->IsAttacking());
    TouchControls::PressKey("Fire");
    bool attacked = false;
    for (int frame = 0; frame < 30 && !attacked; ++frame) {
        Step();
        attacked = combat->IsAttacking();
    }
    TouchControls::ReleaseKey("Fire");
    EXPECT_TRUE(attacked);
    EXPECT_EQ(Step().input, "CHARACTER");
}

}  // namespace
