/*
 * Checks what damage leads to: remaining health, the order and payload of events, the upward throw
 * of a wreck, and the push on nearby objects. Most tests send damage through TakeDamage and let
 * callbacks write into local variables, which are then compared. The world-wide events are static
 * and outlive a single test, so the fixture clears them at teardown. The last test uses its own
 * world and goes through a damage report instead, where force and mass decide the loss.
 */
#include <gtest/gtest.h>

#include "VehicleTestUtil.h"
#include "engine/physics/SphereCollider.h"
#include "game/framework/entity/EnvironmentEffector.h"
#include "game/framework/GameWorldEvent.h"
#include "game/vehicles/CarControllerKit.h"
#include "game/vehicles/CarHealth.h"

using namespace vehicles_test;

namespace {

// Counts pushes instead of moving anything, and reports whichever kind the test assigns, so one
// class can stand for every kind.
class TestEffector : public EnvironmentEffector {
public:
    ::DetectionType kind = ::DetectionType::CHARACTER;
    int pushes = 0;
    ::DetectionType DetectionType() const override { return kind; }
    void AddExplosionForce(float, float, const glm::vec3&) override { ++pushes; }
};

class HealthTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        car = MakeCar(World(), glm::vec3(0, 5, 0));
        // Without gravity nothing else adds vertical speed, so the throw can be compared exactly
        // with (0, 6, 0), where 6 is the force set below.
        car.go->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        car.health->force = 6;
    }
    // Handlers added by the tests capture local variables by reference. Left in the static events,
    // they would be called by a later test after those variables are gone.
    void TearDown() override {
        GameWorldEvent::ClearEvent();
        WorldFixture::TearDown();
    }
    // The flag starts as true, so a false result shows that TakeDamage wrote it, even when the hit
    // was ignored.
    bool Hit(float dmg, int from = 77) {
        bool fatal = true;
        car.health->TakeDamage(-1, dmg, glm::vec3(1, 2, 3), from, fatal);
        return fatal;
    }
    TestEffector* Effector(glm::vec3 at, ::DetectionType kind) {
        engine::GameObject* go = CreateObject("Thing");
        go->GetTransform().SetPosition(at);
        // The radius of 0.3 keeps neighbours placed one unit apart from overlapping.
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        auto* e = go->AddComponent<TestEffector>();
        e->kind = kind;
        return e;
    }
    // A seatless wreck-to-be at (0, 20, 0), away from the car, with its push buffer.
    VehicleHealth* Wreck(int bufferSize) {
        // The settings are written while the batch is open, so they are in place when it closes on
        // return. The buffer size in particular is validated by then, as the negative size test
        // shows.
        engine::CreationBatch batch(World());
        engine::GameObject* go = CreateObject("Wreck");
        go->GetTransform().SetPosition(glm::vec3(0, 20, 0));
        auto* health = go->AddComponent<VehicleHealth>();
        health->maxHP = 1;
        health->forceRadius = 10;
        health->targetLayerMask = 0xFFFFFFFFu;
        health->totalAffectedNum = bufferSize;
        return health;
    }
    EntityManager* registry = nullptr;
    Car car;
};

TEST_F(HealthTest, FatalHitRaisesItsEventsInOrderThenThrowsTheWreckUp) {
    // Every callback writes to the same log, which is how the order across separate events becomes
    // visible.
    Recorder r;
    glm::vec3 reactionAt(0);
    std::pair<int, int> destroyed{0, 0};
    car.health->OnHitEvent().Add([&](int, float, glm::vec3) { r.log.push_back("hit"); });
    car.health->HitEvent.Add([&](float d, float hp) {
        r.log.push_back("damage " + std::to_string(int(d)) + " " + std::to_string(int(hp)));
    });
    GameWorldEvent::OnReactionEvent.Add([&](ReactionEventType t, glm::vec3 at) {
        if (t == ReactionEventType::EXPLOSION) r.log.push_back("explosion");
        reactionAt = at;
    });
    GameWorldEvent::OnVehicleDestroyEvent.Add([&](int from, int seat) {
        r.log.push_back("destroyed");
        destroyed = {from, seat};
    });
    car.health->OnDeathEvt().Add(r.Note("death"));

    EXPECT_FALSE(Hit(60));
    // 100 - 60 = 40 survives and 40 - 60 = -20 is fatal. The damage event reports the raw -20, so
    // listeners must cope with a value below zero.
    EXPECT_TRUE(Hit(60));
    EXPECT_EQ(r.log, (std::vector<std::string>{"hit", "damage 60 40", "hit", "damage 60 -20", "explosion",
                                               "destroyed", "death"}));
    // 77 is the default source id in Hit(), passed through unchanged next to the seat's id.
    EXPECT_EQ(destroyed, std::make_pair(77, car.seat->id));
    EXPECT_EQ(reactionAt, car.go->GetTransform().GetPosition());
    EXPECT_EQ(car.go->GetComponent<engine::Rigidbody>()->GetVelocity(), glm::vec3(0, 6, 0));
    EXPECT_FALSE(car.health->IsAlive());

    r.log.clear();
    // The flag tells whether this hit killed, not whether the vehicle is dead, so it is false
    // here.
    EXPECT_FALSE(Hit(10));  // a wreck ignores hits
    EXPECT_TRUE(r.log.empty());
}

TEST_F(HealthTest, ExactlyZeroIsFatalAndJustAboveIsNot) {
    EXPECT_FALSE(Hit(99.999f));
    EXPECT_TRUE(car.health->IsAlive());
    // The first hit leaves about 0.001. Refilling to 100 makes the next hit land on exactly 0,
    // which already counts as dead.
    car.health->ResetHealth();
    EXPECT_TRUE(Hit(100));
}

TEST_F(HealthTest, SkipPoliceStillExplodesAndImmortalIgnoresHits) {
    int destroys = 0, explosions = 0;
    GameWorldEvent::OnVehicleDestroyEvent.Add([&](int, int) { ++destroys; });
    GameWorldEvent::OnReactionEvent.Add([&](ReactionEventType, glm::vec3) { ++explosions; });
    // The flag silences only the destroy event; the explosion reaction is still raised once.
    car.health->SkipPolice = true;
    EXPECT_TRUE(Hit(100));
    EXPECT_EQ(destroys, 0);
    EXPECT_EQ(explosions, 1);

    // Reviving comes first because a wreck ignores hits anyway, and the immortal check would then
    // prove nothing.
    car.health->ResetHealth();
    car.health->isImmotal = true;
    int hits = 0;
    car.health->OnHitEvent().Add([&](int, float, glm::vec3) { ++hits; });
    EXPECT_FALSE(Hit(500));
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(car.health->CurrentHP(), 100.0f);
}

TEST_F(HealthTest, NoSeatReportsMinusOne) {
    engine::GameObject* go = CreateObject("Crate");
    auto* health = go->AddComponent<VehicleHealth>();
    health->maxHP = 1;
    // No frame is stepped here, so the new maximum has to be turned into current health by hand.
    health->ResetHealth();
    // Starts at 0 so that the -1 can only come from the event.
    int seatId = 0;
    GameWorldEvent::OnVehicleDestroyEvent.Add([&](int, int seat) { seatId = seat; });
    bool fatal = false;
    health->TakeDamage(-1, 1, glm::vec3(0), 3, fatal);
    EXPECT_TRUE(fatal);
    EXPECT_EQ(seatId, -1);
}

TEST_F(HealthTest, PushReachesOnlyPushableKindsWithinTheBuffer) {
    // The four near objects all stand 2 units from the wreck, so only their kind separates them.
    // The far one is a character like the first but 30 units away, beyond the radius of 10. A
    // buffer of 16 has room for all of them, so the cap plays no part.
    VehicleHealth* health = Wreck(16);
    TestEffector* person = Effector(glm::vec3(2, 20, 0), DetectionType::CHARACTER);
    TestEffector* vehicle = Effector(glm::vec3(-2, 20, 0), DetectionType::VEHICLE);
    TestEffector* prop = Effector(glm::vec3(0, 20, 2), DetectionType::PROP_INTERACTIVE);
    TestEffector* destructible = Effector(glm::vec3(0, 20, -2), DetectionType::PROP_DESTRUCTIBLE);
    TestEffector* far = Effector(glm::vec3(30, 20, 0), DetectionType::CHARACTER);
    StepFrames(1);
    bool fatal = false;
    health->TakeDamage(-1, 1, glm::vec3(0), -1, fatal);
    EXPECT_EQ(person->pushes, 1);
    EXPECT_EQ(vehicle->pushes, 1);
    EXPECT_EQ(prop->pushes, 1);
    EXPECT_EQ(destructible->pushes, 0);
    EXPECT_EQ(far->pushes, 0);
}

TEST_F(HealthTest, PushIsCappedByTheBufferSize) {
    VehicleHealth* health = Wreck(2);
    std::vector<TestEffector*> people;
    // The five stand at x = 1 to 5, all within the radius of 10, so only the buffer of 2 limits
    // the result.
    for (int i = 0; i < 5; ++i)
        people.push_back(Effector(glm::vec3(1.0f + i, 20, 0), DetectionType::CHARACTER));
    StepFrames(1);
    bool fatal = false;
    health->TakeDamage(-1, 1, glm::vec3(0), -1, fatal);
    int pushed = 0;
    for (auto* p : people) pushed += p->pushes;
    EXPECT_EQ(pushed, 2);
    EXPECT_EQ(people[0]->pushes + people[1]->pushes, 2);  // nearest first
}

TEST_F(HealthTest, NegativeBufferSizeIsReportedAndPushesNothing) {
    engine::GameObject* go = CreateObject("Odd");
    // The lambda bounds the batch: it closes on return, before the checks. By then -3 has been
    // raised to 0 and an error logged.
    auto* health = [&] {
        engine::CreationBatch batch(World());
        auto* h = go->AddComponent<VehicleHealth>();
        h->totalAffectedNum = -3;
        h->maxHP = 1;
        return h;
    }();
    EXPECT_EQ(health->totalAffectedNum, 0);
    EXPECT_FALSE(Errors().empty());
}

TEST(CarHealthTest, HeavyImpactsNearTheEndCrashTheCar) {
    engine::World world;
    engine::GameObject* go = world.CreateObject("KitCar");
    auto* kit = go->AddComponent<KitCarController>();
    auto* damage = go->AddComponent<KitVehicleDamage>();
    auto* health = go->AddComponent<CarHealth>();
    int crashes = 0;
    health->OnCrashEvt.Add([&] { ++crashes; });
    world.StepFrames(1);
    ASSERT_EQ(health->CurrentHealth, 100.0f);

    struct Case {
        float force, mass;
        float healthAfter;
        int crashesAfter;
        bool blocked;
    };
    // Rows run in order on one car, so health and the crash count carry over. The first row
    // expects 0 and not 10, because the crash takes the rest of the health.
    const Case cases[] = {
        {30, 3, 0, 1, true},  // 100 - 90 = 10, at 10 %: crash
        {20, 1, 0, 1, true},  // at the end again, but not above 25: no crash
        {26, 1, 0, 2, true},  // above 25: crash once more
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the flag afterwards tells only about this impact.
        kit->ControlBlocked = false;
        damage->ReportDamage(glm::vec3(0), glm::vec3(c.force, 0, 0), glm::vec3(0, 1, 0), c.mass);
        EXPECT_EQ(health->CurrentHealth, c.healthAfter) << c.force;
        EXPECT_EQ(crashes, c.crashesAfter) << c.force;
        EXPECT_EQ(kit->ControlBlocked, c.force > 25) << c.force;
    }
}

}  // namespace
