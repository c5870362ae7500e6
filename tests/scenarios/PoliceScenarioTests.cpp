/*
 * Checks how a crime is scored, from a wrecked car to a cleared record after death. The wanted
 * level, points and hotspot are read from the frame trace, not from the manager, so the trace is
 * tested along with the rules. The wreck has to come first, because the respawn can only clear a
 * level that was raised.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "game/characters/CharacterController.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/RifleGunMechanic.h"
#include "game/framework/entity/Character.h"
#include "game/npc/police/PoliceManager.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/VehicleCollisionAudio.h"
#include "game/vehicles/VehicleHealth.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

class PoliceInTheCity : public gridtown::testing::BootToCity {
protected:
    // Returns a copy because the sampled frame is local and gone after the call. A missing key
    // gives a default Value, which each reader below turns into a result that no check expects.
    engine::Value Trace(const char* key) const {
        const engine::Value frame = FrameTrace::Sample(*world_);
        const engine::Value* v = frame.Find(key);
        return v ? *v : engine::Value();
    }
    std::string Wanted() const {
        const engine::Value v = Trace("wanted");
        return v.IsString() ? v.AsString() : "";
    }
    // A missing entry gives -1, which cannot be mistaken for the real starting score of 0.
    int CrimePoints() const {
        const engine::Value v = Trace("crimePoints");
        return v.IsNull() ? -1 : static_cast<int>(v.AsDouble());
    }
    // Without a hotspot the result lies so far away that the distance check is bound to fail.
    glm::vec3 Hotspot() const {
        const engine::Value v = Trace("hotspot");
        if (!v.IsArray()) return glm::vec3(-1e9f);
        return {v.At(0).AsDouble(), v.At(1).AsDouble(), v.At(2).AsDouble()};
    }
    engine::GameObject* ParkedCar() const {
        for (VehicleCollisionAudio* audio : world_->FindObjectsOfType<VehicleCollisionAudio>())
            if (audio->GetGameObject().GetName() == "ParkedCar_Spawn") return &audio->GetGameObject();
        return nullptr;
    }
};

// Wrecking the parked car makes the player wanted on the frame it explodes; dying clears it.
TEST_F(PoliceInTheCity, WreckingAParkedCarMakesThePlayerWantedUntilTheRespawn) {
    PoliceManager* police = PoliceManager::Instance();
    ASSERT_NE(police, nullptr) << "the City places no police manager";
    ASSERT_NE(police->config, nullptr);
    // The expected score comes from the configuration, so a change to that row needs no change
    // here. If the row is missing, -1 remains and the check below stops the test.
    int wreckPoints = -1;
    for (const CrimeActivity& row : police->config->Activities)
        if (row.Type == CrimeActivityType::DESTROY_VEHICLE) wreckPoints = row.Point;
    ASSERT_GT(wreckPoints, 0);
    EXPECT_EQ(Wanted(), "NONE");
    EXPECT_EQ(CrimePoints(), 0);
    EXPECT_FALSE(Trace("sharedVision").IsNull());

    TouchControls::PressKey("Alpha1");
    Step();
    TouchControls::ReleaseKey("Alpha1");
    StepSeconds(1.0f);
    auto* rifle = world_->FindObjectOfType<RifleGunMechanic>();
    ASSERT_NE(rifle, nullptr);
    engine::GameObject* car = ParkedCar();
    ASSERT_NE(car, nullptr);
    auto* health = car->GetComponent<VehicleHealth>();
    ASSERT_NE(health, nullptr);
    ASSERT_TRUE(health->IsAlive());

    // Stand 8 m from the car, facing it, and shoot until it blows up.
    const glm::vec3 carAt = car->GetTransform().GetPosition();
    glm::vec3 away = glm::normalize(glm::vec3(1, 0, 1));
    const glm::vec3 standAt = carAt + away * 8.0f;
    Local()->MoveController()->SetPositionAndRotation(standAt, glm::quatLookAt(-away, glm::vec3(0, 1, 0)));
    StepSeconds(0.5f);
    // Three hits' worth of health leaves frames on which the car is hit but still alive, and those
    // are needed to show that damage alone scores nothing.
    health->SetCurrentHP(3 * rifle->AttackDmg);
    int frame = 0;
    for (; frame < 120 && health->IsAlive(); ++frame) {
        glm::vec3 origin;
        ASSERT_TRUE(RifleGunMechanic::CameraRayOrigin(origin));
        rifle->AttackDirection = carAt + glm::vec3(0, 0.8f, 0) - origin;
        rifle->Attack();
        // Read before the step so that both sides of it can be compared. While the car lives the
        // points must not change; on the step that wrecks it they must be there at once, going
        // from 0 to the row's value with no frame between.
        const int before = CrimePoints();
        const auto f = Step();
        if (health->IsAlive()) {
            EXPECT_EQ(CrimePoints(), before) << "points before the car is wrecked";
            continue;
        }
        EXPECT_EQ(CrimePoints(), wreckPoints);
        EXPECT_EQ(Wanted(), "MEDIUM") << "20 points sit in MEDIUM's band";
        // The hotspot is centred on where the player stands, not on the car 8 units away.
        EXPECT_LT(glm::distance(Hotspot(), Local()->GetTransform().GetPosition()), 0.5f);
        (void)f;
    }
    ASSERT_FALSE(health->IsAlive()) << "the car never exploded";

    // The id is saved before the kill because it is what tells the new player from the dead one.
    const int deadId = Local()->id;
    Local()->CharacterHealth()->KillInstantly();
    // Local() can be null between death and respawn, so it is tested before its id is read.
    for (int i = 0; i < 900 && !(Local() && Local()->id != deadId); ++i) Step();
    ASSERT_TRUE(Local() && Local()->id != deadId) << "no respawn";
    // One more step runs with the new player in place before the trace is read again.
    Step();
    EXPECT_EQ(Wanted(), "NONE");
    EXPECT_EQ(CrimePoints(), 0);
}

}  // namespace
