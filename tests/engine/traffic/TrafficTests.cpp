/*
 * Tests the lane graph and the cars that drive on it, using the real city lanes and a test car
 * template. The fixture hands a parsed graph to a TrafficSystem that spawns nothing by itself.
 * Most tests then place cars at a distance along a lane, step the world and read the cars'
 * segment, position and speed from the system's records. Where a test needs a given route, it
 * writes the car's next segment into its record before the car gets to the junction. The view and
 * soak tests raise the count instead and let the system fill the roads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <glm/geometric.hpp>

#include "tests/support/WorldFixture.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/traffic/ITrafficVehicleListener.h"
#include "engine/traffic/LaneGraph.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Reads the whole file into one string. A file that cannot be opened gives an empty string, not an
// error.
std::string CityLanesText() {
    std::ifstream in(CITY_LANES);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

LaneGraph CityGraph() {
    LaneGraph g;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // a graph.
    EXPECT_TRUE(g.Parse(CityLanesText(), "city", error)) << error;
    return g;
}

// The obstacle test puts its person on this layer, and the fixture turns it into the mask bit 1u
// << 12 = 4096. The two must agree or the car won't look for the person.
constexpr int kCharacterLayer = 12;

class TrafficTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The content root belongs to a shared database, so TearDown clears it again.
        ContentDatabase::Get().SetRoot(TRAFFIC_FIXTURES);
        center = CreateObject("anchor");
        GameObject* host = CreateObject("traffic");
        traffic = host->AddComponent<TrafficSystem>();
        traffic->anchor = &center->GetTransform();
        traffic->templates = {{TemplateRef{"templates/TestCar.json"}, 1}};
        // With a count of 0 the roads stay empty until a test calls SpawnAt, and the huge despawn
        // radius keeps distance from removing such a car midway.
        traffic->count = 0;
        traffic->despawnRadius = 10000;
        traffic->obstacleLayers = 1u << kCharacterLayer;
        traffic->SetLaneGraph(CityGraph());
    }
    void TearDown() override {
        ContentDatabase::Get().SetRoot("");
        WorldFixture::TearDown();
    }
    // Searches the records for the one that holds this object. Without a match it falls back to
    // the first record, so there must be at least one car, and callers should pass an object that
    // has one.
    const TrafficSystem::Car& CarOf(const GameObject* go) const {
        for (const auto& c : traffic->Cars())
            if (c.object.Get() == go) return c;
        return traffic->Cars().front();
    }
    // A lane whose end leads into a junction turning by `degrees` (+ left, - right, 0 straight).
    int LaneWithTurn(float degrees, int& junction) const {
        const LaneGraph& g = traffic->Graph();
        for (int i = 0; i < g.Count(); ++i) {
            if (g.At(i).kind != LaneGraph::Kind::Lane) continue;
            for (int j : g.At(i).next) {
                const auto& pts = g.At(j).points;
                glm::vec3 p, t0, t1;
                g.Sample(i, 0, p, t0);
                // The turn is measured from lane to lane: the incoming lane's direction against
                // that of the lane the path leads into. Both are sampled at the start of their
                // lane, so the incoming lane is taken to be straight.
                g.Sample(g.At(j).next.front(), 0, p, t1);
                // Signed angle in the ground plane. Heading +z into a lane heading +x gives
                // atan2(1, 0) = 90 degrees; into one heading -x it gives -90.
                const float turn = glm::degrees(std::atan2(t0.z * t1.x - t0.x * t1.z, glm::dot(t0, t1)));
                (void)pts;
                if (std::fabs(turn - degrees) < 5) {
                    junction = j;
                    return i;
                }
            }
        }
        return -1;
    }
    GameObject* center = nullptr;
    TrafficSystem* traffic = nullptr;
};

// Each faulty text must fail with the file name and the faulty place in the message, and must
// leave the graph empty. The zero-length lane is a dead end as well, yet its message has to name
// the length.
TEST(LaneGraphTest, BadFilesFailWithFileAndPath) {
    struct Case {
        const char* what;
        const char* text;
        const char* path;
    };
    const Case cases[] = {
        {"not JSON", "{nodes: [", "not valid JSON"},
        {"unknown node kind", R"({"nodes":[{"kind":"laneMiddle","position":[0,0,0]}],"links":[]})", "nodes[0].kind"},
        {"unknown link kind",
         R"({"nodes":[{"kind":"laneStart","position":[0,0,0]},{"kind":"laneEnd","position":[0,0,9]}],
             "links":[{"from":0,"to":1,"kind":"road"}]})",
         "links[0].kind"},
        {"index out of range",
         R"({"nodes":[{"kind":"laneStart","position":[0,0,0]}],"links":[{"from":0,"to":7,"kind":"lane"}]})",
         "links[0].to"},
        {"zero length",
         R"({"nodes":[{"kind":"laneStart","position":[0,0,0]},{"kind":"laneEnd","position":[0,0,0]}],
             "links":[{"from":0,"to":1,"kind":"lane"}]})",
         "links[0]: zero-length"},
        {"dead end",
         R"({"nodes":[{"kind":"laneStart","position":[0,0,0]},{"kind":"laneEnd","position":[0,0,9]}],
             "links":[{"from":0,"to":1,"kind":"lane"}]})",
         "links[0]: dead-end lane"},
    };
    for (const Case& c : cases) {
        LaneGraph g;
        std::string error;
        EXPECT_FALSE(g.Parse(c.text, "lanes.json", error)) << c.what;
        EXPECT_NE(error.find("lanes.json: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(g.Count(), 0) << c.what;
    }
}

TEST_F(TrafficTest, BrokenLaneFileLeavesTheSceneWithoutTraffic) {
    GameObject* host = CreateObject("broken");
    auto* broken = host->AddComponent<TrafficSystem>();
    broken->lanes = "navigation/Missing.json";
    broken->templates = traffic->templates;
    broken->anchor = &center->GetTransform();
    ClearLog();
    EXPECT_FALSE(broken->Initialize());
    // A second try must fail too, but quietly: the error count below stays at 1.
    EXPECT_FALSE(broken->Initialize());
    EXPECT_EQ(Errors().size(), 1u);
    StepSeconds(1);
    EXPECT_EQ(broken->ActiveCount(), 0);
}

// One car through a straight crossing and both turns: it stays on its lane or on the arc the
// turn describes and never heads back.
TEST_F(TrafficTest, CarFollowsLanesAndCurvesThroughJunctions) {
    for (float turn : {0.0f, 90.0f, -90.0f}) {
        int junction = -1;
        const int lane = LaneWithTurn(turn, junction);
        ASSERT_GE(lane, 0) << turn;
        // In the second and third pass the system is already running, so a false from Initialize
        // is accepted then.
        ASSERT_TRUE(traffic->Initialize() || traffic->IsRunning());
        GameObject* car = traffic->SpawnAt(lane, 10);
        ASSERT_NE(car, nullptr);
        // Cars() gives read-only records, hence the cast. The route must be set while the car is
        // still on its lane, or it may take another path.
        const_cast<TrafficSystem::Car&>(CarOf(car)).next = junction;
        const LaneGraph& g = traffic->Graph();
        const int out = g.At(junction).next.front();
        // The ideal turn: a circular arc through both lane ends.
        glm::vec3 a, ta, b, tb;
        g.Sample(junction, 0, a, ta);
        g.Sample(junction, g.At(junction).Length(), b, tb);
        glm::vec3 prevForward = car->GetTransform().Forward(), prev = car->GetTransform().GetPosition();
        bool enteredOut = false;
        for (int step = 0; step < 1000 && !enteredOut; ++step) {
            StepFrames(1);
            const TrafficSystem::Car& c = CarOf(car);
            const glm::vec3 p = car->GetTransform().GetPosition(), f = car->GetTransform().Forward();
            float off;
            if (c.segment == junction && turn != 0) {
                // In a quarter turn the exit lies one radius ahead of the entry and one to the
                // side. With a = (0,0,0), ta = +z and b = (8,0,8), r is 8, side is +x and the
                // centre is (8,0,0), which is 8 m from both ends.
                const float r = std::fabs(glm::dot(b - a, ta));
                const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ta));
                const glm::vec3 centre = a + side * (glm::dot(b - a, side) > 0 ? r : -r);
                // Distance from the arc's line, in the ground plane, so height plays no part.
                off = std::fabs(glm::length(glm::vec2(p.x - centre.x, p.z - centre.z)) - r);
            } else {
                off = g.DistanceTo(c.segment, p);
            }
            EXPECT_LT(off, 0.3f) << "turn " << turn << " step " << step;
            // A dot product of 0.9 allows a change of heading of about 26 degrees in one step.
            EXPECT_GT(glm::dot(f, prevForward), 0.9f) << "turn " << turn;
            // Measured along the previous heading, so a step backwards shows as negative. The
            // small allowance is for rounding.
            EXPECT_GE(glm::dot(p - prev, prevForward), -1e-4f) << "turn " << turn;
            prevForward = f;
            prev = p;
            enteredOut = c.segment == out;
        }
        EXPECT_TRUE(enteredOut) << "turn " << turn;
        // Removed so that it can't stand in the way of the car for the next turn.
        traffic->RemoveVehicle(car);
    }
}

// A follower closes on a leader that stops or drives on; it never comes nearer than 6 m plus
// two seconds of its own speed, bumper to bumper.
TEST_F(TrafficTest, FollowersKeepTheirGap) {
    traffic->Initialize();
    int junction = -1;
    const int lane = LaneWithTurn(0, junction);
    struct Case {
        float leaderAt;
        bool leaderStops;
    };
    // A close leader that stops, a distant one that stops, and a distant one that drives on.
    for (const Case c : {Case{22, true}, Case{40, true}, Case{40, false}}) {
        GameObject* follower = traffic->SpawnAt(lane, 0.5f);
        GameObject* leader = traffic->SpawnAt(lane, c.leaderAt);
        if (c.leaderStops) traffic->StopDriving(leader);
        float closest = 1e9f;
        for (int step = 0; step < 800; ++step) {
            StepFrames(1);
            const auto& f = CarOf(follower);
            const auto& l = CarOf(leader);
            // `s` counts along the car's own segment, so the difference means nothing once the two
            // are on different ones.
            if (f.segment != l.segment) break;
            // `s` is at the middle of a car, so half a length comes off at each end of the gap,
            // one whole length together.
            const float bumper = l.s - f.s - traffic->carLength;
            closest = std::min(closest, bumper);
            // The gap asked for grows with the follower's speed: at 5 m/s it is 6 + 2 * 5 = 16 m.
            // It is capped at leaderAt, since a car spawned that close can't have more room from
            // the start. 0.3 m is left for the controller's overshoot.
            EXPECT_GE(bumper + 0.3f, std::min(traffic->minGap + traffic->timeGap * f.speed, c.leaderAt))
                << c.leaderAt << " step " << step;
        }
        // Behind a leader that drives on the follower has no reason to come to rest, so these two
        // checks apply to the stopped case.
        if (c.leaderStops) {
            EXPECT_GE(closest, traffic->minGap - 0.05f);
            EXPECT_LT(CarOf(follower).speed, 0.2f);
        }
        traffic->RemoveVehicle(follower);
        traffic->RemoveVehicle(leader);
    }
}

// Cars arriving together on paths that cross take them one at a time, and all get through.
// Junction paths that meet anywhere along their length conflict, also two straight paths whose
// end points are far apart (an X through the middle of a crossing).
TEST_F(TrafficTest, JunctionPathsThatMeetConflict) {
    traffic->Initialize();
    const LaneGraph& g = traffic->Graph();
    // Points along a path every 0.25 m. The loop ends short of the full length, so the end point
    // is added separately: a path of 1.1 m gives 0, 0.25, 0.5, 0.75, 1.0 and then 1.1.
    auto samples = [&](int segment) {
        std::vector<glm::vec3> out;
        glm::vec3 p, t;
        for (float s = 0; s < g.At(segment).Length(); s += 0.25f) {
            g.Sample(segment, s, p, t);
            out.push_back(p);
        }
        g.Sample(segment, g.At(segment).Length(), p, t);
        out.push_back(p);
        return out;
    };
    int crossingPairs = 0;
    for (int i = 0; i < g.Count(); ++i) {
        if (g.At(i).kind != LaneGraph::Kind::Junction) continue;
        const auto a = samples(i);
        for (int j = i + 1; j < g.Count(); ++j) {
            if (g.At(j).kind != LaneGraph::Kind::Junction) continue;
            // Skips paths that start over 30 m apart, which spares most of the costly
            // point-by-point comparison below.
            if (glm::length(g.At(i).points.front() - g.At(j).points.front()) > 30) continue;
            const auto b = samples(j);
            float gap = 1e9f;
            for (const glm::vec3& p : a)
                for (const glm::vec3& q : b) gap = std::min(gap, glm::length(glm::vec2(p.x - q.x, p.z - q.z)));
            // Paths that come within 0.5 m of each other on the ground count as meeting. Two paths
            // from the same start point have a gap of 0 and so must conflict too.
            if (gap > 0.5f) continue;
            ++crossingPairs;
            const auto& c = g.At(i).conflicts;
            EXPECT_NE(std::find(c.begin(), c.end(), j), c.end()) << "paths " << i << " and " << j << " meet";
        }
    }
    // Without this the test would pass on a graph where no pair was ever compared.
    EXPECT_GT(crossingPairs, 0);
}

TEST_F(TrafficTest, CrossingPathsAreTakenOneAtATime) {
    traffic->Initialize();
    const LaneGraph& g = traffic->Graph();
    // Every lane into one inner intersection, each with a turn that crosses another's.
    int left = -1;
    const int firstLane = LaneWithTurn(90, left);
    ASSERT_GE(firstLane, 0);
    std::vector<std::pair<int, int>> arrivals;  // lane, junction
    const glm::vec3 node = g.At(left).points.front();
    for (int i = 0; i < g.Count(); ++i) {
        if (g.At(i).kind != LaneGraph::Kind::Lane) continue;
        const glm::vec3 end = g.At(i).points.back();
        // Keeps the lanes that end within 30 m of where the left turn begins, which includes
        // firstLane itself.
        if (glm::length(end - node) > 30) continue;
        // Its left turn, or its first path.
        int pick = g.At(i).next.front();
        for (int j : g.At(i).next)
            if (std::find(g.At(left).conflicts.begin(), g.At(left).conflicts.end(), j) != g.At(left).conflicts.end())
                pick = j;
        arrivals.push_back({i, pick});
    }
    ASSERT_GE(arrivals.size(), 3u);
    std::vector<GameObject*> cars;
    for (auto [lane, junction] : arrivals) {
        // The same 25 m to go for each car, so they reach the crossing together and have to
        // compete for it.
        GameObject* car = traffic->SpawnAt(lane, g.At(lane).Length() - 25);
        const_cast<TrafficSystem::Car&>(CarOf(car)).next = junction;
        cars.push_back(car);
    }
    std::vector<bool> through(cars.size(), false);
    // 1500 steps of 0.02 s give the cars 30 s to get through one after another.
    for (int step = 0; step < 1500; ++step) {
        StepFrames(1);
        for (size_t i = 0; i < cars.size(); ++i) {
            const auto& a = CarOf(cars[i]);
            // A car is through once it is on a lane other than the one it was placed on. The flag
            // stays set, whatever the car does later.
            if (g.At(a.segment).kind == LaneGraph::Kind::Lane && a.segment != arrivals[i].first) through[i] = true;
            if (g.At(a.segment).kind != LaneGraph::Kind::Junction) continue;
            for (size_t k = i + 1; k < cars.size(); ++k) {
                const auto& b = CarOf(cars[k]);
                const auto& conflicts = g.At(a.segment).conflicts;
                // Each pair is looked at once, through the conflict list of the first car's path,
                // so this relies on conflicts being listed for both paths.
                EXPECT_TRUE(std::find(conflicts.begin(), conflicts.end(), b.segment) == conflicts.end())
                    << "cars " << i << " and " << k << " on crossing paths at step " << step;
            }
        }
    }
    for (size_t i = 0; i < cars.size(); ++i) EXPECT_TRUE(through[i]) << "car " << i << " never got through";
}

// A person standing in the lane stops the car; once he is reported removed it drives on.
TEST_F(TrafficTest, ObstacleInTheLaneStopsTheCarUntilRemoved) {
    traffic->Initialize();
    int junction = -1;
    const int lane = LaneWithTurn(0, junction);
    glm::vec3 p, t;
    traffic->Graph().Sample(lane, 35, p, t);
    GameObject* person = CreateObject("person");
    person->SetLayer(kCharacterLayer);
    // 0.9 m is half the height of the box, so a box centred on the object stands on the lane.
    person->GetTransform().SetPosition(p + glm::vec3(0, 0.9f, 0));
    auto* box = person->AddComponent<BoxCollider>();
    box->SetSize(glm::vec3(0.6f, 1.8f, 0.6f));
    GameObject* car = traffic->SpawnAt(lane, 2);
    StepSeconds(8);
    const auto& c = CarOf(car);
    EXPECT_EQ(c.segment, lane);
    EXPECT_LT(c.speed, 0.05f);
    // `s` is at the car's middle, so the front bumper is half a length further on.
    const float front = c.s + traffic->carLength * 0.5f;
    // The near face of the 0.6 m box is at 34.7 m, so the car must halt before it, but no earlier
    // than 31 m: stopping far off would also be wrong.
    EXPECT_LT(front, 35 - 0.3f);
    EXPECT_GT(front, 35 - 4.0f);
    // The person is still standing there. The report alone must make the car let go of this
    // collider.
    traffic->OnColliderRemoved(box);
    StepSeconds(3);
    EXPECT_GT(CarOf(car).speed, 1.0f);
}

// Stands in for a vehicle script and counts the calls it gets. With removeOnDisable set it asks
// for its own car's removal from inside OnDisable, which is how a removal can come back into
// RemoveVehicle before the first call has finished.
class CountingListener : public Component, public ITrafficVehicleListener {
    GT_TYPE(CountingListener, Component)
public:
    void Initialize() override { ++initialized; }
    int initialized = 0;
    int disabled = 0;
    TrafficSystem* removeOnDisable = nullptr;

protected:
    void OnDisable() override {
        ++disabled;
        if (removeOnDisable) removeOnDisable->RemoveVehicle(&GetGameObject());
    }
};

// Spawns stay out of the camera's view inside the ring; cars in view or in band are kept even
// beyond the despawn radius; the count holds as culled cars far off are pooled and reused.
TEST_F(TrafficTest, SpawnsAndDespawnsFollowViewAndBands) {
    GameObject* camObject = CreateObject("camera");
    camObject->GetTransform().SetPosition(glm::vec3(0, 2, 0));
    auto* camera = camObject->AddComponent<Camera>();
    // A far plane at 1000 m, so that a car inside the ring doesn't count as out of view merely by
    // distance.
    camera->farClipPlane = 1000;
    traffic->viewCamera = camera;
    traffic->count = 30;
    traffic->despawnRadius = 200;
    ASSERT_TRUE(traffic->Initialize());
    // Each car where it first appears: in the ring, never in front of the camera.
    std::set<const GameObject*> seen;
    for (int frame = 0; frame < 100; ++frame) {
        StepFrames(1);
        for (const auto& c : traffic->Cars()) {
            // Checks a car in the first step it is seen driving. The state is tested before the
            // insert, so a car that isn't driving yet is not marked as seen and gets its check
            // later.
            if (c.state != TrafficSystem::CarState::Driving || !seen.insert(c.object.Get()).second) continue;
            const glm::vec3 pos = c.object->GetTransform().GetPosition();
            const float d = glm::length(glm::vec2(pos.x, pos.z));
            // The 1 m of slack here and below covers what a car drives between its spawn and this
            // look at it.
            EXPECT_GE(d, traffic->spawnRadiusMin - 1);
            EXPECT_LE(d, traffic->spawnRadiusMax + 1);
            // Camera at the origin looking down +z.
            EXPECT_FALSE(pos.z > 0 && std::fabs(pos.x) < pos.z * 0.9f) << pos.x << "," << pos.z;
        }
    }
    EXPECT_EQ(traffic->ActiveCount(), 30);
    // Walk the anchor away: cars left behind are pooled, except one that reports a band.
    GameObject* kept = traffic->Cars().front().object.Get();
    // Reporting a band must keep this car active although the anchor is about to leave it behind.
    traffic->SetBand(kept, 0);
    const size_t made = traffic->Cars().size();
    // With the camera off, being in view no longer keeps a car, so distance decides.
    camObject->SetActive(false);
    // This is about 325 m from the old place, well beyond the despawn radius of 200.
    center->GetTransform().SetPosition(glm::vec3(230, 0, 230));
    StepSeconds(5);
    EXPECT_EQ(traffic->ActiveCount(), 30);
    EXPECT_TRUE(kept->ActiveInHierarchy());
    EXPECT_LE(traffic->Cars().size(), made + 1) << "culled cars are reused, not remade";
}

TEST_F(TrafficTest, ListenerHearsOfEachCarOnceAndRemovalIsNotRepeated) {
    ContentDatabase::Get().SetRoot(TRAFFIC_FIXTURES);
    traffic->Initialize();
    int junction = -1;
    const int lane = LaneWithTurn(0, junction);
    GameObject* car = traffic->SpawnAt(lane, 10);
    auto* listener = car->AddComponent<CountingListener>();
    // The component was added after the spawn, so the record is given its listener by hand.
    const_cast<TrafficSystem::Car&>(CarOf(car)).listener = listener;
    listener->removeOnDisable = traffic;
    // Removing the car disables its object, and the listener then calls RemoveVehicle for the same
    // car. The count of 1 shows that the inner call did not start a second removal.
    traffic->RemoveVehicle(car);
    EXPECT_EQ(listener->disabled, 1);
    EXPECT_EQ(traffic->ActiveCount(), 0);
    traffic->RemoveVehicle(car);
    EXPECT_EQ(listener->disabled, 1);
    // Reused from the pool: no second Initialize.
    GameObject* again = traffic->SpawnAt(lane, 10);
    // The pooled object itself comes back, not a new one made from the template.
    EXPECT_EQ(again, car);
    EXPECT_EQ(listener->initialized, 0);
    EXPECT_EQ(traffic->ActiveCount(), 1);
}

// 40 cars on the city lanes for 20 s of game time (scripts/soak asks for longer through
// GRIDTOWN_TRAFFIC_SOAK_SECONDS): no two ever touch, and none stands still for over 30 s, as
// nothing but traffic is on these lanes.
TEST_F(TrafficTest, SoakFortyCarsNeverTouch) {
    const char* wanted = std::getenv("GRIDTOWN_TRAFFIC_SOAK_SECONDS");
    // atoi gives 0 for text that isn't a number, so an unset, faulty or negative value falls back
    // to 20 s.
    const int seconds = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 20;
    traffic->count = 40;
    // A ring from 0 to 400 m lets cars start right beside the anchor too, which makes room for all
    // 40.
    traffic->spawnRadiusMin = 0;
    traffic->spawnRadiusMax = 400;
    traffic->despawnRadius = 1000;
    ASSERT_TRUE(traffic->Initialize());
    StepSeconds(2);
    ASSERT_EQ(traffic->ActiveCount(), 40);
    // Corners of the car's outline on the ground, in order round the rectangle: front right, front
    // left, back left, back right. `separated` builds edges from neighbouring corners, so this
    // order matters. The half width of 0.9 stands for a car 1.8 m wide.
    auto corners = [&](const GameObject* go, glm::vec2 out[4]) {
        const Transform& t = go->GetTransform();
        const glm::vec3 f = t.Forward(), r = t.Right(), p = t.GetPosition();
        const glm::vec2 c(p.x, p.z), fw(f.x, f.z), rt(r.x, r.z);
        const float hl = traffic->carLength * 0.5f, hw = 0.9f;
        out[0] = c + fw * hl + rt * hw;
        out[1] = c + fw * hl - rt * hw;
        out[2] = c - fw * hl - rt * hw;
        out[3] = c - fw * hl + rt * hw;
    };
    // Separating axis test: two rectangles are apart if their projections on the normal of some
    // edge don't overlap. The comparison is strict, so outlines that just touch count as contact.
    // The normals needn't have unit length, since both projections are scaled alike.
    auto separated = [](const glm::vec2 a[4], const glm::vec2 b[4]) {
        for (const glm::vec2* poly : {a, b})
            for (int e = 0; e < 4; ++e) {
                const glm::vec2 edge = poly[(e + 1) % 4] - poly[e], n(-edge.y, edge.x);
                float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
                for (int k = 0; k < 4; ++k) {
                    amin = std::min(amin, glm::dot(a[k], n));
                    amax = std::max(amax, glm::dot(a[k], n));
                    bmin = std::min(bmin, glm::dot(b[k], n));
                    bmax = std::max(bmax, glm::dot(b[k], n));
                }
                if (amax < bmin || bmax < amin) return true;
            }
        return false;
    };
    int contacts = 0, longestStill = 0;
    float moved = 0;
    for (int step = 0; step < seconds * 50; ++step) {
        StepFrames(1);
        const auto& cars = traffic->Cars();
        for (size_t i = 0; i < cars.size(); ++i) {
            // Speed times the step of 0.02 s, added up over all cars.
            moved += cars[i].speed * 0.02f;
            longestStill = std::max(longestStill, cars[i].stillSteps);
            for (size_t k = i + 1; k < cars.size(); ++k) {
                const GameObject* a = cars[i].object.Get();
                const GameObject* b = cars[k].object.Get();
                // Skips pairs too far apart to touch. Two outlines can meet at most one full
                // diagonal apart, which is under 6 m as long as carLength stays below about 5.7 m.
                if (glm::length(a->GetTransform().GetPosition() - b->GetTransform().GetPosition()) > 6) continue;
                glm::vec2 ca[4], cb[4];
                corners(a, ca);
                corners(b, cb);
                if (!separated(ca, cb)) ++contacts;
            }
        }
    }
    EXPECT_EQ(contacts, 0);
    // 30 s at 50 steps a second is 1500 steps.
    EXPECT_LE(longestStill, 30 * 50) << "a car stood still for over 30 s";
    // For 20 s this asks for more than 100 m a car on average, so a run in which traffic jams and
    // merely avoids contact fails.
    EXPECT_GT(moved / 40, 5.0f * seconds) << "cars drive, on average, more than 5 m a second";
}

}  // namespace

GT_DEFINE_TYPE(CountingListener, "TrafficTestCountingListener") {}
