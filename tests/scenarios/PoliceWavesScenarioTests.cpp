/*
 * Boots the real city and checks how the police answer a wanted player: one car of officers while
 * he is on foot, three cars while he drives, and street officers joining a chase. One further test
 * follows the zone scenes that load and unload as he crosses borders. Most state is read through
 * frame trace samples, by key, and the police pools are opened where a test needs the objects
 * themselves. Ratings are raised through the manager's test calls, and a frame is stepped before
 * the result is read. The two tests that kill the player wait for a character with a new id and
 * then check that the chase is cleared.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/npc/police/PoliceResponse.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/AIAutoDrive.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TrafficSystem;

// The readers here sample the world afresh at each call and cache nothing. Two values belong to
// the same frame only if no frame is stepped between the calls.
class PoliceWaves : public gridtown::testing::BootToCity {
protected:
    // Returns a copy, because the pointer from Find refers into the local sample, which is gone
    // once the method returns. A missing key gives a default Value, so callers test the type
    // before they read it.
    engine::Value Trace(const char* key) const {
        const engine::Value frame = FrameTrace::Sample(*world_);
        const engine::Value* v = frame.Find(key);
        return v ? *v : engine::Value();
    }
    // Turns an array of x, y, z triples into vectors, kept in trace order. A member that is no
    // array gives an empty vector, just as an array with no entries does.
    std::vector<glm::vec3> Positions(const char* key) const {
        std::vector<glm::vec3> out;
        const engine::Value v = Trace(key);
        if (!v.IsArray()) return out;
        for (size_t i = 0; i < v.Size(); ++i)
            out.emplace_back(v.At(i).At(0).AsDouble(), v.At(i).At(1).AsDouble(), v.At(i).At(2).AsDouble());
        return out;
    }
    // -1 marks a missing count and keeps it apart from the real 0 that is expected before a wave
    // and after a respawn.
    int Count() const {
        const engine::Value v = Trace("policeCount");
        return v.IsNull() ? -1 : static_cast<int>(v.AsDouble());
    }
    // The manager hands out its handler by a more general type, hence the cast. The result is null
    // when there is no manager or when the handler is of another kind.
    PoliceObjectHandler* Pools() const {
        PoliceManager* police = PoliceManager::Instance();
        return police ? dynamic_cast<PoliceObjectHandler*>(police->Handler()) : nullptr;
    }
    // Traffic queued in the street would hold the police car up: the street is kept clear.
    void ClearTrafficNear(const glm::vec3& at, float radius) {
        TrafficSystem* traffic = TrafficSystem::Instance();
        if (!traffic) return;
        // Collecting first keeps removal out of the walk over Cars(), so the loop does not depend
        // on what RemoveVehicle does to that list.
        std::vector<engine::GameObject*> near;
        for (const auto& car : traffic->Cars())
            if (car.state == TrafficSystem::CarState::Driving && car.object &&
                glm::distance(car.object->GetTransform().GetPosition(), at) < radius)
                near.push_back(car.object.Get());
        for (engine::GameObject* car : near) traffic->RemoveVehicle(car);
    }
    // Null unless exactly one police car is out, so a test cannot end up following one of several
    // by chance.
    AIAutoDrive* OnlyCar() const {
        PoliceObjectHandler* pools = Pools();
        if (!pools || pools->VehicleInUse().size() != 1) return nullptr;
        return pools->VehicleInUse().front().Get();
    }
};

// On foot, a rise sends one car; it drives up and stops, four officers step out at its spawn
// points and shoot the player; the respawn clears every officer and car.
TEST_F(PoliceWaves, OnFootACarBringsFourOfficersWhoShootUntilTheRespawn) {
    PoliceManager* police = PoliceManager::Instance();
    PoliceObjectHandler* pools = Pools();
    ASSERT_NE(police, nullptr);
    ASSERT_NE(pools, nullptr) << "the City places no police object handler";
    EXPECT_TRUE(Positions("policeCars").empty());
    EXPECT_EQ(Count(), 0);
    // Street officers joining would fire across the car's path (and can wreck it); this run is
    // about the wave alone, and the street officers have their own scenario.
    for (auto& response : police->responses)
        if (auto* data = dynamic_cast<LowPoliceResponseData*>(response.get())) data->numberOfPolicePed = 0;

    // The point the wave should take: first of the current zone's ranking for this rating.
    ASSERT_TRUE(Trace("navZone").IsString()) << "spawned inside a zone, the player is in it";
    // This response supplies the distance band for the ranking below. It has to belong to the
    // rating that TestHigh raises, EXTREME, or the ranked point and the car's real one would come
    // from different bands.
    const auto* extreme = dynamic_cast<const LowPoliceResponseData*>(police->responses[3].get());
    ASSERT_NE(extreme, nullptr);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    PoliceManager::SpawnRanking ranked;
    // Ranked before the rise, from the player's position and the camera's facing. No frame is
    // stepped between here and TestHigh, so the wave starts from the same inputs.
    police->GetVehicleSpawnPoints(ranked, Local()->GetTransform().GetPosition(), extreme->minDistance,
                                  extreme->maxDistance, camera->GetTransform().Forward());
    ASSERT_FALSE(ranked.empty());

    police->TestHigh();
    StepFrames(1);
    EXPECT_EQ(Trace("wanted").AsString(), "EXTREME");
    const std::vector<glm::vec3> cars = Positions("policeCars");
    ASSERT_EQ(cars.size(), 1u);
    // Compared on the ground plane, so a difference in height does not matter. The half metre
    // allows for the frame already stepped.
    EXPECT_LT(glm::distance(glm::vec2(cars[0].x, cars[0].z), glm::vec2(ranked[0].first.x, ranked[0].first.z)), 0.5f);
    // The four officers count as soon as their car is out. The same 4 is expected once they are on
    // foot, so stepping out must not count them a second time.
    EXPECT_EQ(Count(), 4);
    AIAutoDrive* car = OnlyCar();
    ASSERT_NE(car, nullptr);
    // The seat tells when the car has arrived: the drive below ends once it no longer has a
    // driver.
    auto* seat = car->vehicleInteractive.Get();
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(seat->IsHavingDriver());

    const glm::vec3 me = Local()->GetTransform().GetPosition();
    // Starts at the spawn distance and only shrinks, so the later check against start passes only
    // if the car came nearer in some frame.
    float closest = glm::distance(cars[0], me);
    const float start = closest;
    int frames = 0;
    // 1800 frames at most. The 40 m around the player are cleared again every 30 frames, because
    // other cars may have driven in since the last time.
    for (; frames < 60 * 30 && seat->IsHavingDriver(); ++frames) {
        if (frames % 30 == 0) ClearTrafficNear(me, 40);
        StepFrames(1);
        closest = std::min(closest, glm::distance(car->GetTransform().GetPosition(), me));
    }
    ASSERT_FALSE(seat->IsHavingDriver()) << "no arrival; started " << start << " m out, closest " << closest;
    EXPECT_LT(closest, start);
    EXPECT_TRUE(Trace("policeArrived").IsBool() && Trace("policeArrived").AsBool());

    // The step it stopped, its officers stand at its spawn points.
    std::vector<engine::Transform*> points;
    // Read with no frame stepped since the arrival, because the officers soon leave these points
    // to take cover.
    car->GetSpawnPoints(points);
    const std::vector<glm::vec3> officers = Positions("policeOfficers");
    ASSERT_EQ(officers.size(), 4u);
    // Officer i is matched with point i, so the trace has to list officers in the order of the
    // car's points, and the car needs a point for each of the four.
    for (size_t i = 0; i < officers.size(); ++i) {
        const glm::vec3 p = points[i]->GetPosition();
        EXPECT_LT(glm::distance(glm::vec2(officers[i].x, officers[i].z), glm::vec2(p.x, p.z)), 0.5f) << i;
    }
    EXPECT_EQ(Count(), 4);

    // They take cover behind the car and shoot; their spread is random, so a first hit can take a
    // while.
    EntityHealth* health = Local()->CharacterHealth();
    const float before = health->currentHP();
    // Latched with |= below, so one officer crouching in a single frame is enough, even if he
    // stands up again before a shot lands.
    bool inCover = false;
    // Ends early only when cover and a hit have both been seen, in either order.
    for (int i = 0; i < 60 * 30 && !(inCover && health->currentHP() < before); ++i) {
        StepFrames(1);
        for (const auto& ref : pools->ActivePoliceList())
            if (const auto* brain = ref ? ref->GetComponent<NPCBrainStateMachine>() : nullptr)
                inCover |= brain->StateStatus.IsOnCrouchPosition;
    }
    EXPECT_TRUE(inCover) << "no officer reached cover";
    EXPECT_LT(health->currentHP(), before) << "the officers never hit the player";

    // The respawned player is a new character, and Local() may be null or still the dead one for a
    // while, so the wait compares ids.
    const int deadId = Local()->id;
    health->KillInstantly();
    for (int i = 0; i < 900 && !(Local() && Local()->id != deadId); ++i) StepFrames(1);
    ASSERT_TRUE(Local() && Local()->id != deadId) << "no respawn";
    StepFrames(1);
    EXPECT_EQ(Trace("wanted").AsString(), "NONE");
    EXPECT_TRUE(Positions("policeCars").empty());
    EXPECT_TRUE(Positions("policeOfficers").empty());
    EXPECT_EQ(Count(), 0);
}

// Walking over a zone border and driving over another switch the loaded zone scene.
TEST_F(PoliceWaves, CrossingZoneBordersOnFootAndDrivingSwitchesTheLoadedZone) {
    // The dash stands for being in no zone. It keeps AsString away from a value that is no string
    // and gives a failed comparison something to print.
    auto zone = [this] { return Trace("navZone").IsString() ? Trace("navZone").AsString() : std::string("-"); };
    auto loaded = [this](const char* scene) {
        const engine::Scene* s = World().Scenes().GetSceneByName(scene);
        return s && s->IsLoaded();
    };
    const glm::vec3 start = Local()->GetTransform().GetPosition();
    // The walk has to begin in the north-west quarter, x below 0 and z above 0, or crossing x = 0
    // would not lead from NavZoneNW to NavZoneNE.
    ASSERT_LT(start.x, 0);
    ASSERT_GT(start.z, 0);
    EXPECT_EQ(zone(), "NavZoneNW");
    EXPECT_TRUE(loaded("NavZoneNW"));

    // On foot along the street over x = 0.
    for (float x = -4; x <= 4; x += 1) {
        // Nine placements 1 m apart, from x = -4 to x = 4, with two frames at each, so he passes
        // the border in strides and does not jump far beyond it.
        Local()->MoveController()->SetPositionAndRotation({x, 0.1f, start.z}, Local()->GetTransform().GetRotation());
        StepFrames(2);
    }
    // Gives the scene switch time to finish, as the old zone has to be unloaded as well as the new
    // one loaded.
    StepFrames(10);
    EXPECT_EQ(zone(), "NavZoneNE");
    EXPECT_TRUE(loaded("NavZoneNE"));
    EXPECT_FALSE(loaded("NavZoneNW"));

    // Driving: the player's car carries him over z = 0.
    TrafficSystem* traffic = TrafficSystem::Instance();
    for (int i = 0; i < 300 && traffic->ActiveCount() < 5; ++i) StepFrames(1);
    engine::GameObject* car = nullptr;
    for (const auto& c : traffic->Cars())
        if (c.state == TrafficSystem::CarState::Driving && c.object) car = c.object.Get();
    ASSERT_NE(car, nullptr);
    // Stopped first so that it does not drive on while the player gets in.
    traffic->StopDriving(car);
    ASSERT_TRUE(EnterVehicle(*car));
    // A hijack seats the player in a drivable copy of the traffic car.
    const int seatId = gridtown::testing::TraceFrame::Read(World()).vehicleId;
    car = nullptr;
    for (VehicleInteractive* seat : World().FindObjectsOfType<VehicleInteractive>())
        if (seat->id == seatId) car = &seat->GetGameObject();
    ASSERT_NE(car, nullptr);
    const std::string before = zone();
    const glm::quat heading = car->GetTransform().GetRotation();
    // With x fixed at 3.5, east of the first border, going from z = 4 to z = -4 leads from the
    // north-east zone into the south-east one.
    for (float z = 4; z >= -4; z -= 1) {
        car->GetTransform().SetPositionAndRotation({3.5f, 0.3f, z}, heading);
        // The body is moved along with the transform, or the next physics step could pull the car
        // back to where the body still was.
        if (auto* rb = car->GetComponent<engine::Rigidbody>()) rb->SetPosition({3.5f, 0.3f, z});
        StepFrames(2);
    }
    StepFrames(10);
    EXPECT_EQ(zone(), "NavZoneSE") << "from " << before;
    EXPECT_TRUE(loaded("NavZoneSE"));
}

// In a car, the wave is three cars from one point, each with its driver; the count rises by one.
TEST_F(PoliceWaves, InACarThreeCarsComeFromOnePoint) {
    PoliceManager* police = PoliceManager::Instance();
    ASSERT_NE(police, nullptr);
    TrafficSystem* traffic = TrafficSystem::Instance();
    ASSERT_NE(traffic, nullptr);
    for (int i = 0; i < 500 && traffic->ActiveCount() < 5; ++i) StepFrames(1);
    engine::GameObject* car = nullptr;
    for (const auto& c : traffic->Cars())
        if (c.state == TrafficSystem::CarState::Driving && c.object) car = c.object.Get();
    ASSERT_NE(car, nullptr);
    traffic->StopDriving(car);
    ASSERT_TRUE(EnterVehicle(*car));
    // Clears whatever rating taking the car may have raised, so that the three cars counted below
    // all belong to the new wave.
    police->ResetCurrentRating(Local());
    StepFrames(1);
    ASSERT_TRUE(Positions("policeCars").empty());

    police->TestHigh();
    StepFrames(1);
    const std::vector<glm::vec3> cars = Positions("policeCars");
    ASSERT_EQ(cars.size(), 3u);
    // On foot one car counted as its four officers; here three cars together add just 1.
    EXPECT_EQ(Count(), 1);
    // A centimetre is far tighter than the half metre allowed on foot: the cars share one position
    // and are not lined up behind each other.
    for (const glm::vec3& c : cars) EXPECT_LT(glm::distance(glm::vec2(c.x, c.z), glm::vec2(cars[0].x, cars[0].z)), 0.01f);
    for (const auto& ref : Pools()->VehicleInUse()) EXPECT_TRUE(ref->vehicleInteractive->IsHavingDriver());
}

// Officers on the beat near a five-star player join the chase, four at most, with the player as
// their enemy; they do not count as wave officers near him; the respawn lets them go.
TEST_F(PoliceWaves, StreetOfficersJoinAtFiveStarsUpToTheCapAndTheRespawnReleasesThem) {
    PoliceManager* police = PoliceManager::Instance();
    PedestrianSystem* people = PedestrianSystem::Instance();
    PoliceObjectHandler* pools = Pools();
    ASSERT_TRUE(police && people && pools);
    // No wave is out yet, so every officer on foot is a street officer. Stand where most beats meet.
    std::vector<glm::vec3> beats;
    // These are recorded positions, not live officers. Live ones are counted further down, after
    // the player has stood among them for a second.
    for (const auto& record : people->agentData)
        if (police->IsPolice(record.AgentTypeID)) beats.push_back(record.AgentLastPos);
    ASSERT_GE(beats.size(), 5u) << "the city has hardly any street officers";
    glm::vec3 best = beats[0];
    size_t most = 0;
    for (const glm::vec3& b : beats) {
        // Each beat counts itself, so the first one sets best, and a tie keeps the earlier beat.
        // Beats at 0, 30 and 60 m along a line score 2, 3 and 2, so the middle one wins.
        const size_t n = std::count_if(beats.begin(), beats.end(), [&](const glm::vec3& o) { return glm::distance(o, b) < 35; });
        if (n > most) most = n, best = b;
    }
    Local()->MoveController()->SetPositionAndRotation(best + glm::vec3(0, 0.1f, 0), Local()->GetTransform().GetRotation());
    StepSeconds(1.0f);
    size_t near = 0;
    for (PedestrianAgent* agent : World().FindObjectsOfType<PedestrianAgent>())
        if (agent->GetGameObject().ActiveInHierarchy() && agent->GetCharacter() &&
            agent->GetCharacter()->Role() == Entity::EntityRole::POLICE &&
            glm::distance(agent->GetTransform().GetPosition(), Local()->GetTransform().GetPosition()) < 40)
            ++near;
    // Five is one more than the cap checked below, so it is the cap that stops the joining and not
    // a lack of officers.
    ASSERT_GE(near, 5u) << "street officers within 40 m of the busiest beat";
    EXPECT_TRUE(Positions("policeStreet").empty());

    police->TestWanted();
    StepFrames(1);
    ASSERT_EQ(Trace("wanted").AsString(), "WANTED");
    const int cap = police->stats.MaxPolicePedWanted;
    EXPECT_EQ(cap, 4);
    // Four rifles at close range: the player is kept alive so only the respawn below ends it.
    EntityHealth* health = Local()->CharacterHealth();
    size_t peak = 0;
    // The peak shows whether the cap was exceeded in any frame, and the size after the loop
    // whether officers dropped out again. Both have to equal the cap.
    for (int i = 0; i < 60 * 4; ++i) {
        health->ResetCurrentHP();
        StepFrames(1);
        peak = std::max(peak, Positions("policeStreet").size());
    }
    EXPECT_EQ(peak, static_cast<size_t>(cap));
    EXPECT_EQ(Positions("policeStreet").size(), static_cast<size_t>(cap));
    // Keeps the officers for the checks after the respawn, when the pool's list is empty. This
    // relies on their objects outliving the release.
    std::vector<engine::GameObject*> joined;
    for (const auto& ref : pools->ActivePolicePedList()) {
        ASSERT_TRUE(ref);
        joined.push_back(ref.Get());
        const auto* brain = ref->GetComponent<NPCBrainStateMachine>();
        ASSERT_NE(brain, nullptr);
        EXPECT_EQ(brain->StateStatus.DesignedEnemyAttack, Local()->id);
        ASSERT_TRUE(brain->CurrentState());
        EXPECT_EQ(brain->CurrentState()->runtimeID, 45) << "chasing";
        EXPECT_EQ(brain->StateStatus.AttackTarget.Get(), &Local()->GetTransform()) << "after the player";
    }
    // Wave officers may be out as well, so the expected answer is worked out from their list
    // alone. IsPoliceAround has to agree with it although the street officers stand close by.
    bool waveOfficerNear = false;
    for (const auto& ref : pools->ActivePoliceList())
        if (ref && glm::distance(ref->GetTransform().GetPosition(), Local()->GetTransform().GetPosition()) <=
                       police->stats.MaxVisionDistance)
            waveOfficerNear = true;
    EXPECT_EQ(pools->IsPoliceAround(Local()->GetGameObject()), waveOfficerNear) << "street officers do not count";

    const int deadId = Local()->id;
    health->KillInstantly();
    for (int i = 0; i < 900 && !(Local() && Local()->id != deadId); ++i) StepFrames(1);
    ASSERT_TRUE(Local() && Local()->id != deadId) << "no respawn";
    StepFrames(1);
    EXPECT_EQ(Trace("wanted").AsString(), "NONE");
    EXPECT_TRUE(Positions("policeStreet").empty());
    EXPECT_TRUE(pools->ActivePolicePedList().empty());
    for (engine::GameObject* officer : joined) {
        const auto* brain = officer->GetComponent<NPCBrainStateMachine>();
        // Three outcomes count as released: inactive, without a state, or in another state. The
        // null test comes before runtimeID is read.
        EXPECT_TRUE(!officer->ActiveInHierarchy() || !brain->CurrentState() || brain->CurrentState()->runtimeID != 45)
            << "no longer chasing";
    }
}

}  // namespace
