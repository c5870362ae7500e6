/*
 * Two scenarios check who keeps a vehicle running and who controls it. The first writes a driver
 * straight into the car's seat, raises visibility bands by hand and reads whether the car stays
 * enabled. The second gives one driving controller a physics car, then a vehicle with only a seat,
 * and checks that nothing of the car stays attached.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/render_tools/PredefineCullableObject.h"
#include "game/vehicles/DrivingVehiclePhysicsCull.h"
#include "game/vehicles/PlayerCarController.h"
#include "engine/physics/VehicleStandardInput.h"
#include "tests/game/vehicles/EntryTestUtil.h"
#include "tests/game/vehicles/VehicleTestUtil.h"
#include "tests/support/WorldFixture.h"

using namespace vehicles_test;

namespace {

class DrivenVehicleTest : public gridtown::testing::WorldFixture {};

// Out of view (band -1) or far away a vehicle stops simulating, unless the player drives it:
// the car must not freeze under the player when the camera looks elsewhere.
TEST_F(DrivenVehicleTest, ThePlayersOwnVehicleKeepsSimulatingOutOfView) {
    EntityManager* registry = CreateObject("Managers")->AddComponent<EntityManager>();
    Car car = MakeCar(World());
    Rider player = MakeRider(World(), *registry, "Player", true);
    Rider npc = MakeRider(World(), *registry, "Npc", false, glm::vec3(3, 0, 0));
    auto* cullable = car.go->AddComponent<PredefineCullableObject>();
    car.go->AddComponent<DrivingVehiclePhysicsCull>();
    StepFrames(1);

    struct Case {
        const char* who;
        Character* driver;
        int band;
        bool simulates;
    } cases[] = {
        {"parked, in view", nullptr, 0, true},   {"parked, out of view", nullptr, -1, false},
        {"parked, far", nullptr, 2, false},      {"player, out of view", player.character, -1, true},
        {"player, far", player.character, 3, true}, {"npc, out of view", npc.character, -1, false},
    };
    // The rows share one car, so their order matters: "parked, far" leaves it switched off, and
    // the next row must switch it back on for the player, not just leave it running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // Id and entity are both rewritten for each row, so no driver carries over from the row
        // before.
        car.seat->_driverId = c.driver ? c.driver->id : -1;
        car.seat->_driverEntity = c.driver;
        cullable->OnLODChangedEvt.Raise(c.band);
        EXPECT_EQ(car.controller->IsCarEnabled(), c.simulates);
    }
}

// Moving from a physics car to a seat-only vehicle: the car no longer listens to the driving
// controller, and speed and target stop reporting it.
TEST_F(DrivenVehicleTest, ASeatOnlyVehicleReleasesTheCarDrivenBefore) {
    CreateObject("Managers")->AddComponent<EntityManager>();
    Car car = MakeCar(World());
    auto* driver = CreateObject("VehicleInput")->AddComponent<PlayerCarController>();
    // The cart gets no vehicle controller, so the driving controller can report a seat but no
    // target.
    engine::GameObject* cart = CreateObject("Cart");
    VehicleInteractive* seat = nullptr;
    {
        engine::CreationBatch batch(World());
        cart->AddComponent<VehicleHealth>();
        seat = cart->AddComponent<VehicleInteractive>();
    }
    StepFrames(1);
    driver->SetVehicleTarget(car.controller);
    ASSERT_EQ(driver->Target(), car.controller);
    // Fetched from the car itself, because GetVehicleStandardInput() is null after the switch and
    // could not show this component being disabled.
    auto* carInput = car.go->GetComponent<engine::VehicleStandardInput>();
    ASSERT_TRUE(carInput && carInput->IsEnabled());

    driver->SetVehicleTarget(seat);
    EXPECT_EQ(driver->Seat(), seat);
    EXPECT_EQ(driver->Target(), nullptr);
    EXPECT_EQ(driver->GetVehicleStandardInput(), nullptr);
    EXPECT_FALSE(carInput->IsEnabled());
    EXPECT_EQ(driver->CurrentSpeed(), 0.0f);
}

}  // namespace
