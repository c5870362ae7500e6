#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/player/FrameTrace.h"
#include "game/world/AudioListenerFollow.h"
#include "game/world/rewards/DoorInteractive.h"
#include "game/world/rewards/ItemSpawn.h"
#include "game/world/rewards/WeaponSpawn.h"
#include "tests/support/TraceFrame.h"
#include "tests/support/BootToCity.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::TouchControls;

// From the boot scene into the city, then on foot from the start to the nearest hinged door
// and on west into the park over its pickups, read back through the frame trace.
class CityWorldObjects : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        BootToCity::SetUp();
        if (HasFatalFailure()) return;
        // From the city's first start, beside the central crossing and across from the park.
        engine::GameObject* start = World().FindObjectByName("DefaultSpawnPoint");
        ASSERT_NE(start, nullptr);
        ASSERT_NE(Local()->MoveController(), nullptr);
        Local()->MoveController()->SetPositionAndRotation(start->GetTransform().GetPosition(),
                                                         start->GetTransform().GetRotation());
        StepSeconds(1.0f);
    }
    void TearDown() override {
        TouchControls::SetAxis("Horizontal", 0);
        TouchControls::SetAxis("Vertical", 0);
        TouchControls::ReleaseKey("Jump");
        TouchControls::ReleaseKey("Interact");
        BootToCity::TearDown();
    }
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }

    struct Frame {
        glm::vec3 position{0};
        float coins = -1;
        int ambientPlaying = -1;
    };
    // One frame, with the per-frame checks every step of the walk shares.
    Frame Step() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Frame f;
        f.position = gridtown::testing::TraceFrame::Read(World()).position;
        if (const engine::Value* c = v.Find("coins"); c && !c->IsNull()) f.coins = float(c->AsDouble());
        if (const engine::Value* a = v.Find("ambientPlaying")) f.ambientPlaying = int(a->AsDouble());
        AudioListenerFollow* ears = AudioListenerFollow::Instance();
        EXPECT_NE(ears, nullptr);
        if (ears) EXPECT_LT(glm::distance(ears->GetTransform().GetPosition(), f.position), 1e-3f) << "the listener stays on the player";
        counts.insert(f.ambientPlaying);
        if (f.ambientPlaying != lastAmbient) ++ambientChanges;
        lastAmbient = f.ambientPlaying;
        return f;
    }
    std::set<int> counts;
    int lastAmbient = -1, ambientChanges = -1;
};

TEST_F(CityWorldObjects, ThePlayerOpensADoorCollectsTheParkPickupsAndTheAmbienceFollows) {
    Frame f = Step();
    ASSERT_GE(f.coins, 0) << "the profile holds coins";
    EXPECT_GE(f.ambientPlaying, 1) << "the traffic hum of the central crossing plays at the start";

    // The door nearest the start, on the facade beside it.
    DoorInteractive* door = nullptr;
    for (DoorInteractive* d : World().FindObjectsOfType<DoorInteractive>())
        if (!door || glm::distance(d->GetTransform().GetPosition(), f.position) <
                         glm::distance(door->GetTransform().GetPosition(), f.position))
            door = d;
    ASSERT_NE(door, nullptr);
    const glm::vec3 doorAt = door->GetTransform().GetPosition();
    ASSERT_LT(glm::distance(doorAt, f.position), 20) << "a door near the start";

    // North along the sidewalk (the player faces the camera's way, up the street) until the door
    // is ahead and to the right, short of its swing.
    TouchControls::SetAxis("Vertical", 1);
    int frame = 0;
    for (; frame < 600 && f.position.z < doorAt.z - 1.8f; ++frame) f = Step();
    TouchControls::SetAxis("Vertical", 0);
    ASSERT_LT(frame, 600) << "stuck at " << f.position.z;
    for (int settle = 0; settle < 10; ++settle) f = Step();
    ASSERT_LT(glm::distance(doorAt, f.position), 3) << "within reach of the door";
    const glm::quat shut = door->DoorTransform->GetLocalRotation();
    TouchControls::PressKey("Interact");
    f = Step();
    TouchControls::ReleaseKey("Interact");
    EXPECT_TRUE(door->_isOpen);
    float lastAngle = 0;
    bool turned = false;
    for (frame = 0; frame < 90; ++frame) {
        f = Step();
        const float angle = glm::degrees(glm::angle(glm::inverse(shut) * door->DoorTransform->GetLocalRotation()));
        EXPECT_GE(angle + 1e-3f, lastAngle) << "the door turns one way, frame " << frame;
        turned |= angle > lastAngle;
        lastAngle = angle;
    }
    EXPECT_TRUE(turned);
    EXPECT_NEAR(lastAngle, 100, 0.1f) << "open";
    EXPECT_FALSE(door->IsMoving());

    // West across the street into the park, over the coins, the health pack and the weapon.
    CharacterInventory* inventory = Local()->InventoryController();
    ASSERT_NE(inventory, nullptr);
    int rifle = 0;
    ASSERT_TRUE(inventory->CanEquip("ASSAULT_RIFLE", rifle));
    const int rounds = inventory->InventorySlots[rifle].TotalAttack + inventory->InventorySlots[rifle].CurrentAttack;
    const size_t pickups = World().FindObjectsOfType<ItemSpawn>().size();
    ASSERT_EQ(pickups, 5u);
    const float coins = f.coins;
    // On past the open leaf to the door's middle, clear of the kerbside prop south of it.
    TouchControls::SetAxis("Vertical", 1);
    for (frame = 0; frame < 120 && f.position.z < doorAt.z; ++frame) f = Step();
    TouchControls::SetAxis("Vertical", 0);
    TouchControls::SetAxis("Horizontal", -1);
    bool jumped = false;
    float lastCoins = f.coins;
    for (frame = 0; frame < 1500 && f.position.x > -28.5f; ++frame) {
        // Up the park's kerb.
        if (!jumped && f.position.x < -5.5f) {
            TouchControls::PressKey("Jump");
            jumped = true;
        } else {
            TouchControls::ReleaseKey("Jump");
        }
        f = Step();
        EXPECT_GE(f.coins, lastCoins) << "frame " << frame;
        const size_t left = World().FindObjectsOfType<ItemSpawn>().size();
        if (f.coins > lastCoins) EXPECT_LT(left, pickups) << "coins rise as a pickup goes, frame " << frame;
        lastCoins = f.coins;
    }
    TouchControls::SetAxis("Horizontal", 0);
    ASSERT_LE(f.position.x, -28.5f) << "stuck at " << f.position.x << ", " << f.position.z;
    for (int settle = 0; settle < 10; ++settle) f = Step();
    EXPECT_EQ(f.coins, coins + 150) << "three coin pickups of 50";
    EXPECT_TRUE(World().FindObjectsOfType<ItemSpawn>().empty()) << "every park pickup collected";
    EXPECT_EQ(inventory->InventorySlots[rifle].TotalAttack + inventory->InventorySlots[rifle].CurrentAttack,
              rounds + 60)
        << "the carried rifle got the pickup's rounds";

    // Standing by the fountain, well away from the central crossing: the next range check lets
    // the traffic hum go while the park's sounds play.
    for (int wait = 0; wait < 200; ++wait) f = Step();
    EXPECT_GE(ambientChanges, 2) << "spots start and stop as the player walks";
    EXPECT_GE(f.ambientPlaying, 1) << "the park and the fountain";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
