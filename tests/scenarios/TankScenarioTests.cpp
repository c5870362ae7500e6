#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/RaycastVehicle.h"
#include "game/vehicles/TankInteractive.h"
#include "game/vehicles/TankKit.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/npc/police/PoliceManager.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

class CityTank : public gridtown::testing::BootToCity {
protected:
    TankInteractive* Tank() const { return world_->FindObjectOfType<TankInteractive>(); }
    static float Yaw(const engine::Transform& t) {
        const glm::vec3 f = t.Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    void Hold(const char* axis, float value, float seconds) {
        TouchControls::SetAxis(axis, value);
        StepSeconds(seconds);
        TouchControls::SetAxis(axis, 0);
    }
    void Tap(const char* key) {
        TouchControls::PressKey(key);
        Step();
        TouchControls::ReleaseKey(key);
        Step();
    }
};

// The tank parked by the spawn: the player gets in, drives it, turns the turret, fires the
// cannon at a car in front (one shell per reload) and gets out; then driving a car leaves the tank alone.
TEST_F(CityTank, ThePlayerDrivesAimsAndFiresTheParkedTank) {
    // The shells kill bystanders, whose police response would end the drive; it sits this one out.
    ASSERT_NE(PoliceManager::Instance(), nullptr);
    PoliceManager::Instance()->IsActive = false;
    TankInteractive* seat = Tank();
    ASSERT_NE(seat, nullptr) << "no tank in the city";
    engine::GameObject& tank = seat->GetGameObject();
    ASSERT_NE(seat->targetCamera.Get(), nullptr);
    ASSERT_NE(seat->aimControl.Get(), nullptr);
    ASSERT_NE(seat->fireControl.Get(), nullptr);
    ASSERT_LT(glm::distance(tank.GetTransform().GetPosition(), Local()->GetTransform().GetPosition()), 60.0f)
        << "the tank is not parked near the spawn";
    ASSERT_FALSE(seat->targetCamera->ActiveSelf());

    ASSERT_TRUE(EnterVehicle(tank));
    EXPECT_TRUE(seat->driveControl->IsEnabled());
    EXPECT_TRUE(seat->targetCamera->ActiveSelf());
    EXPECT_FALSE(seat->SitPos->GetGameObject().ActiveSelf());

    const glm::vec3 start = tank.GetTransform().GetPosition();
    TouchControls::SetAxis("Throttle", 1);
    float top = 0;
    for (int frame = 0; frame < 90; ++frame) top = std::max(top, Step().speed);
    TouchControls::SetAxis("Throttle", 0);
    EXPECT_GT(top, 2.0f) << "the frame trace shows no speed for the tank";
    Hold("Brake", 1, 1.0f);
    const glm::vec3 driven = tank.GetTransform().GetPosition() - start;
    EXPECT_GT(glm::dot(driven, tank.GetTransform().Forward()), 2.0f) << "the tank did not drive forward";

    engine::Transform& turret = *seat->aimControl->turret.Get();
    // Against the hull as it stands after the turn: people in the street can nudge the hull.
    const float before = Yaw(turret) - Yaw(tank.GetTransform());
    Hold("TurretAim", 1, 1.0f);
    const float turned = std::remainder(Yaw(turret) - Yaw(tank.GetTransform()) - before, 360.0f);
    EXPECT_NEAR(turned, seat->aimControl->turnSpeed, 5.0f);
    Hold("TurretAim", -1, 1.0f);  // back along the street

    // A car down the barrel, where the shell comes down to its body, takes the shell.
    engine::Transform& muzzle = *seat->fireControl->muzzle.Get();
    const glm::vec3 aim = muzzle.Forward();
    ASSERT_LT(aim.y, 0) << "the barrel points up";
    const float bodyHeight = 0.9f;  // a car's body box, standing on the street
    const glm::vec3 at = muzzle.GetPosition() + aim * ((muzzle.GetPosition().y - bodyHeight) / -aim.y);
    engine::GameObject* target = engine::Instantiate(engine::TemplateRef{"templates/vehicles/Car.json"},
                                                     glm::vec3(at.x, 0, at.z), glm::quat(1, 0, 0, 0));
    ASSERT_NE(target, nullptr);
    StepSeconds(0.5f);
    VehicleHealth* targetHealth = target->GetComponent<VehicleHealth>();
    const float fullHP = targetHealth->CurrentHP();
    std::vector<glm::vec3> bursts;
    auto token = seat->fireControl->OnShellExploded.Add([&](const glm::vec3& p) { bursts.push_back(p); });
    Tap("CannonFire");
    Tap("CannonFire");  // still reloading
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_LT(glm::distance(bursts[0], glm::vec3(at.x, bursts[0].y, at.z)), 3.0f) << "the shell missed the car";
    EXPECT_LT(targetHealth->CurrentHP(), fullHP);
    StepSeconds(seat->fireControl->reloadTime);
    Tap("CannonFire");
    EXPECT_EQ(bursts.size(), 2u) << "no second shell after the reload";

    Tap("ExitVehicle");
    for (int frame = 0; frame < 400 && seat->IsHavingDriver(); ++frame) Step();
    EXPECT_EQ(Step().input, "CHARACTER");
    EXPECT_FALSE(seat->driveControl->IsEnabled());
    EXPECT_FALSE(seat->fireControl->IsEnabled());
    EXPECT_FALSE(seat->targetCamera->ActiveSelf());
    EXPECT_TRUE(seat->SitPos->GetGameObject().ActiveSelf());

    // Driving another car afterwards neither drives the tank nor fires its cannon.
    engine::GameObject* car = nullptr;
    for (VehicleInteractive* v : world_->FindObjectsOfType<VehicleInteractive>())
        if (v->GetGameObject().GetName() == "ParkedCar_Spawn") car = &v->GetGameObject();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterVehicle(*car));
    auto* hull = tank.GetComponent<engine::RaycastVehicle>();
    TouchControls::SetAxis("Throttle", 1);
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_EQ(hull->Throttle(), 0) << "the car's throttle drives the tank";
    }
    TouchControls::SetAxis("Throttle", 0);
    Tap("CannonFire");
    EXPECT_EQ(bursts.size(), 2u);
    EXPECT_FALSE(seat->targetCamera->ActiveSelf());
    seat->fireControl->OnShellExploded.Remove(token);
}

}  // namespace
