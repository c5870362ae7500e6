/*
 * Checks the city generator through its committed files, its plan and graphs, and its template
 * instantiated in a running world. The helpers near the top sort ground points into sidewalk,
 * block or street using CityLayout's rectangles, so plan, graph, mesh and building tests are
 * judged by one geometry. The CityContent fixture builds the city after physics is installed; its
 * tests then find children by path, inspect their components or cast rays down at the ground.
 * Tests that compare content with a fresh plan use kDefaultSeed, so they hold only while the
 * committed content comes from that seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>

#include <unistd.h>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/render_tools/BoundCullableObject.h"
#include "tests/support/WorldFixture.h"
#include "game/missions/side/DestinationEscortData.h"
#include "tools/citygen/CityGen.h"
#include "tools/citygen/CityGraphs.h"
#include "tools/citygen/CityLayout.h"

namespace fs = std::filesystem;
using citygen::CityLayout;
using citygen::Rect;

namespace {

// Binary mode keeps line endings as they are on disk, so the comparison is byte for byte. A file
// that cannot be opened reads as an empty string, so a missing committed file shows up as a
// difference from non-empty output.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        // Both streams are read on every turn, even if one has ended, so the two always stand at
        // the same line number.
        const bool ga = static_cast<bool>(std::getline(sa, la)), gb = static_cast<bool>(std::getline(sb, lb));
        // Reached when every line matched and both texts ended together. What differs is then
        // something getline drops, such as a final newline: "a\n" and "a" both read as the one
        // line "a".
        if (!ga && !gb) return "same lines, different bytes";
        // ga != gb catches one text ending while the other goes on. The cut to 200 characters
        // keeps a long JSON line from flooding the test log.
        if (ga != gb || la != lb)
            return "line " + std::to_string(line) + ":\n  generated: " + la.substr(0, 200) +
                   "\n  committed: " + lb.substr(0, 200);
    }
}

// Drops the height and keeps the x and z extent, in the order Rect takes them: minX, minZ, maxX,
// maxZ.
Rect Footprint(const engine::Bounds& b) {
    return {b.Min().x, b.Min().z, b.Max().x, b.Max().z};
}

// On some block's sidewalk ring: inside the block, outside its lot.
bool OnASidewalk(float x, float z) {
    for (int j = 0; j < CityLayout::kBlocks; ++j)
        for (int i = 0; i < CityLayout::kBlocks; ++i)
            if (CityLayout::Block(i, j).Contains(x, z) && !CityLayout::Lot(i, j).Contains(x, z)) return true;
    return false;
}

// True on the sidewalk and on the lot alike, so a false result means ground outside every block.
// The mesh test uses it to choose between kerb height and zero.
bool InABlock(float x, float z) {
    for (int j = 0; j < CityLayout::kBlocks; ++j)
        for (int i = 0; i < CityLayout::kBlocks; ++i)
            if (CityLayout::Block(i, j).Contains(x, z)) return true;
    return false;
}

// Every node reached from node 0 along the links (both ways when `twoWay`, else forwards, or
// backwards when `reverse`).
size_t Reached(const citygen::Graph& g, bool twoWay, bool reverse = false) {
    // Builds the neighbour lists for the direction asked: a link from 2 to 5 lets the search go 2
    // to 5 forwards, 5 to 2 in reverse, and both ways when twoWay is set.
    std::vector<std::vector<int>> next(g.nodes.size());
    for (const citygen::GraphLink& l : g.links) {
        if (twoWay || !reverse) next[l.a].push_back(l.b);
        if (twoWay || reverse) next[l.b].push_back(l.a);
    }
    std::vector<bool> seen(g.nodes.size(), false);
    // The search starts at node 0 without checking that it exists, so callers must assert a
    // non-empty graph first.
    std::vector<int> open{0};
    seen[0] = true;
    size_t count = 1;
    while (!open.empty()) {
        const int n = open.back();
        open.pop_back();
        for (int m : next[n])
            if (!seen[m]) {
                // Nodes are marked when they are pushed, not when they are popped. A node with
                // several incoming links is therefore queued and counted once, and cycles end.
                seen[m] = true;
                ++count;
                open.push_back(m);
            }
    }
    return count;
}

// Takes a rectangle, not a point, so a building's whole footprint can be tested. Callers with a
// single point widen it to a square 0.2 across.
bool OnAStreet(const Rect& r) {
    for (const Rect& s : CityLayout::Streets())
        if (s.Overlaps(r)) return true;
    return false;
}

}  // namespace

TEST(CityGen, CommittedContentIsTheGeneratorsOutput) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path temp = fs::temp_directory_path() / ("gridtown-citygen-" + std::to_string(::getpid()));
    std::error_code ec;
    // Clears what an earlier process with the same id may have left. With the error_code overload
    // a failure does not throw.
    fs::remove_all(temp, ec);
    std::string error;
    ASSERT_TRUE(citygen::WriteCity(temp, citygen::kDefaultSeed, error)) << error;

    const fs::path committed = engine::ContentDatabase::Get().Root();
    std::set<std::string> generated;
    // GenerateCity supplies the list of addresses, while the bytes compared come from the files
    // WriteCity put on disk, so the writing step is tested as well.
    for (const citygen::GeneratedFile& f : citygen::GenerateCity(citygen::kDefaultSeed)) {
        generated.insert(f.address);
        const std::string ours = ReadBytes(temp / f.address), theirs = ReadBytes(committed / f.address);
        // Comparing inside EXPECT_TRUE keeps googletest from printing both whole files, as
        // EXPECT_EQ would. FirstDifference runs only on failure, because the streamed message is
        // not evaluated otherwise.
        EXPECT_TRUE(ours == theirs) << f.address << " differs from the generator's output (rerun citygen), "
                                    << FirstDifference(ours, theirs);
    }
    // A file the generator no longer writes must not linger in its folders.
    for (const std::string& folder : citygen::kGeneratedFolders)
        for (const auto& entry : fs::recursive_directory_iterator(committed / folder))
            if (entry.is_regular_file())
                EXPECT_TRUE(generated.count(fs::relative(entry.path(), committed).generic_string()))
                    << entry.path() << " is not written by the generator";
    fs::remove_all(temp, ec);
}

TEST(CityGen, AnotherSeedGivesAnotherCityOnTheSameStreets) {
    const auto a = citygen::GenerateCity(1), b = citygen::GenerateCity(2);
    // Files are paired by index below, so both seeds must give the same number of files, in the
    // same order.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // The story places follow the spawn points, which the seed draws.
        const bool bySpawn = a[i].address == citygen::kStoryMissionPlaces ||
                             a[i].address == citygen::kMissionRobCarScene || a[i].address == citygen::kMissionGoToScene ||
                             a[i].address == citygen::kStoryModulePlaces ||
                             a[i].address == citygen::kMissionWaveDefenceScene ||
                             a[i].address == citygen::kMissionWaveHoldoutScene ||
                             a[i].address == citygen::kMissionTakeDownScene || a[i].address == citygen::kMissionEscortScene ||
                             a[i].address == citygen::kMissionFollowCarScene || a[i].address == citygen::kMissionEscapeCopScene ||
                             a[i].address == citygen::kMissionLetsSurvivalScene ||
                             a[i].address == citygen::kMissionGoToHideoutScene;
        // The map picture shows the seed's buildings.
        const bool byBuildings = a[i].address == citygen::kMapPicture;
        // The crowds and the shop window stand at the seed's shop fronts; two seeds may share some.
        if (a[i].address.starts_with("data/city/Crowd") || a[i].address == "data/city/ShopWindowExhibition.json")
            continue;
        // The side-mission points stand at the seed's mission spots; a mission whose spots
        // happen to give the same route may not change.
        if (a[i].address == citygen::kSideMissionPoints || a[i].address.starts_with(citygen::kSideMissionAssetDir))
            continue;
        // The files left here fall into two groups. The template, the prop spawner's config and
        // the files bound to spawns or buildings must change with the seed; all others must be
        // identical. A new generated file that depends on the seed fails here until it is added to
        // one of the lists above.
        if (a[i].address == citygen::kCityTemplate || a[i].address == citygen::kPropSpawnerConfig || bySpawn ||
            byBuildings)
            EXPECT_TRUE(a[i].text != b[i].text) << a[i].address;
        else
            EXPECT_TRUE(a[i].text == b[i].text) << a[i].address;
    }
}

TEST(CityGraphs, PedestrianNetworkIsConnectedAndStaysOnSidewalksExceptAtCrossings) {
    const citygen::Graph g = citygen::CityGraphs::Pedestrian();
    ASSERT_FALSE(g.nodes.empty());
    // The walking network is searched both ways, so this proves that it is in one piece, not that
    // each link can be followed in a given direction.
    EXPECT_EQ(Reached(g, true), g.nodes.size());
    for (const citygen::GraphNode& n : g.nodes) {
        EXPECT_TRUE(OnASidewalk(n.position.x, n.position.z)) << n.kind << " " << n.position.x << "," << n.position.z;
        EXPECT_FLOAT_EQ(n.position.y, CityLayout::kKerbHeight);
    }
    int crossings = 0;
    for (const citygen::GraphLink& l : g.links) {
        ASSERT_TRUE(l.a >= 0 && l.b >= 0 && l.a < int(g.nodes.size()) && l.b < int(g.nodes.size()));
        const auto &a = g.nodes[l.a].position, &b = g.nodes[l.b].position;
        // The midpoint tests the link itself and not just its ends: two sidewalk nodes can both be
        // valid while the line between them crosses a lot or a street.
        const float mx = (a.x + b.x) * 0.5f, mz = (a.z + b.z) * 0.5f;
        if (l.kind == "crossing") {
            ++crossings;
            // Straight over one street, between two blocks.
            EXPECT_TRUE(a.x == b.x || a.z == b.z);
            // A crossing begins kCrossingInset inside one block and ends as far inside the next,
            // so its length is the street width plus two insets.
            EXPECT_NEAR(std::hypot(a.x - b.x, a.z - b.z), CityLayout::kStreetWidth + 2 * citygen::CityGraphs::kCrossingInset, 1e-3);
            EXPECT_FALSE(InABlock(mx, mz)) << mx << "," << mz;
            EXPECT_TRUE(OnAStreet({mx - 0.1f, mz - 0.1f, mx + 0.1f, mz + 0.1f}));
        } else {
            EXPECT_EQ(l.kind, "sidewalk");
            EXPECT_TRUE(OnASidewalk(mx, mz)) << mx << "," << mz;
        }
    }
    // Two per arm of each inner intersection, one per arm at the ring road's intersections.
    EXPECT_EQ(crossings, 4 * (CityLayout::kBlocks - 1) * CityLayout::kBlocks);
}

TEST(CityGraphs, WalkingLoopsGoRoundEachBlockWithoutSharedPoints) {
    const auto loops = citygen::CityGraphs::PedestrianLoops();
    EXPECT_EQ(loops.size(), size_t(CityLayout::kBlocks * CityLayout::kBlocks));
    // One set serves all the loops, so a point fails whether it is repeated within a loop or used
    // by two of them. Only exactly equal coordinates count as shared.
    std::set<std::tuple<float, float, float>> seen;
    for (const auto& loop : loops) {
        ASSERT_GE(loop.size(), 4u);
        for (size_t i = 0; i < loop.size(); ++i) {
            // The modulo pairs the last point with the first, so the closing step of the loop is
            // checked like the others.
            const auto &p = loop[i], &q = loop[(i + 1) % loop.size()];
            EXPECT_TRUE(seen.insert({p.x, p.y, p.z}).second) << "shared point " << p.x << "," << p.z;
            EXPECT_TRUE(OnASidewalk(p.x, p.z));
            EXPECT_LE(std::hypot(q.x - p.x, q.z - p.z), citygen::CityGraphs::kPathStep + 1e-3);
            // Two points on either side of a corner can both be on the sidewalk while the straight
            // step between them leaves it; the midpoint shows that.
            EXPECT_TRUE(OnASidewalk((p.x + q.x) * 0.5f, (p.z + q.z) * 0.5f)) << "cuts across the lot";
        }
    }
}

TEST(CityGraphs, TrafficLanesKeepRightAndEveryLaneReachesEveryOther) {
    const citygen::Graph g = citygen::CityGraphs::Traffic();
    ASSERT_FALSE(g.nodes.empty());
    // Forwards, node 0 reaches every node; in reverse, every node reaches node 0. Together they
    // prove that any node can be reached from any other by way of node 0, which one search alone
    // would not.
    EXPECT_EQ(Reached(g, false), g.nodes.size());
    EXPECT_EQ(Reached(g, false, true), g.nodes.size());
    for (const citygen::GraphNode& n : g.nodes) {
        EXPECT_FLOAT_EQ(n.position.y, 0);
        EXPECT_FALSE(InABlock(n.position.x, n.position.z)) << n.position.x << "," << n.position.z;
        EXPECT_TRUE(OnAStreet({n.position.x - 0.1f, n.position.z - 0.1f, n.position.x + 0.1f, n.position.z + 0.1f}));
    }
    // Each lane's heading, by its start node, to tell turns from turning back.
    std::vector<glm::vec2> heading(g.nodes.size(), glm::vec2(0));
    size_t lanes = 0;
    for (const citygen::GraphLink& l : g.links) {
        if (l.kind != "lane") continue;
        ++lanes;
        const auto &a = g.nodes[l.a].position, &b = g.nodes[l.b].position;
        const glm::vec2 d = glm::normalize(glm::vec2(b.x - a.x, b.z - a.z));
        // Both ends get the heading because the junction loop below looks up a lane's end and
        // another lane's start. That is why this loop has to finish first.
        heading[l.a] = heading[l.b] = d;
        // The exact comparison with zero is sound, since normalizing a vector that lies along an
        // axis leaves its other component at zero.
        ASSERT_TRUE(d.x == 0 || d.y == 0) << "lanes run along the grid";
        // Right of the direction of travel: (d.z, -d.x) on the ground, as the engine's axes go.
        const bool northSouth = d.x == 0;
        // The coordinate that stays fixed along the lane: x for a lane running along z, and z for
        // one running along x.
        const float along = northSouth ? a.x : a.z;
        // Finds the street the lane belongs to by rounding to the nearest centre. If the first
        // centre were at 0 and the pitch were 100, a lane at 203 would give 2.03 and so street 2.
        const int k = static_cast<int>(std::lround((along - CityLayout::StreetCenter(0)) / CityLayout::Pitch()));
        const float centre = CityLayout::StreetCenter(k);
        // Signed distance to the right of the street's centre; a lane on the left would come out
        // negative. Heading +z, d is (0, 1) and the lane must lie at centre + kLaneOffset in x;
        // heading +x, d is (1, 0) and it must lie at centre - kLaneOffset in z.
        const float right = northSouth ? (a.x - centre) * d.y : (a.z - centre) * -d.x;
        EXPECT_NEAR(right, citygen::CityGraphs::kLaneOffset, 1e-3) << a.x << "," << a.z;
        EXPECT_NEAR(northSouth ? b.x : b.z, along, 1e-4);
    }
    // There are kBlocks + 1 streets in each of two directions, each cut into kBlocks stretches
    // with a lane either way. With 3 blocks a side that is 2 * 4 * 3 * 2 = 48.
    EXPECT_EQ(lanes, size_t(4 * CityLayout::kBlocks * (CityLayout::kBlocks + 1)));
    for (const citygen::GraphLink& l : g.links) {
        if (l.kind != "junction") continue;
        EXPECT_EQ(g.nodes[l.a].kind, "laneEnd");
        EXPECT_EQ(g.nodes[l.b].kind, "laneStart");
        // On a right-angled grid the dot product is 1 going straight on, 0 for a turn and -1 for a
        // reversal, so -0.5 separates turns from reversals with room for rounding.
        EXPECT_GT(glm::dot(heading[l.a], heading[l.b]), -0.5f) << "no turning back";
        const auto &a = g.nodes[l.a].position, &b = g.nodes[l.b].position;
        // Two stop distances plus 1 of slack bound the length, so a link running on to another
        // intersection would be too long.
        EXPECT_LT(std::hypot(a.x - b.x, a.z - b.z), 2 * citygen::CityGraphs::kStopFromCenter + 1) << "same intersection";
    }
}

// The committed walkable mesh: every ground point under exactly one upward face, at its height.
TEST(CityGen, WalkableMeshCoversTheGroundOnceAtTheRightHeight) {
    const auto mesh = engine::Mesh::Load(citygen::kWalkableMesh);
    ASSERT_NE(mesh, nullptr);
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& idx = mesh->Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    struct Tri {
        glm::vec3 a, b, c;
    };
    std::vector<Tri> up;
    for (size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        // The cross product gives the side the vertex order faces. It must agree with the stored
        // normal, or lighting and culling would disagree about which side is the front.
        ASSERT_GT(glm::dot(face, n[idx[t]]), 0) << "triangle " << t / 3 << " faces away from its normal";
        // Vertical faces have a zero y and downward ones a negative y, so only surfaces that can
        // be stood on are kept.
        if (face.y > 0) up.push_back({a, b, c});
    }
    auto inside = [](const Tri& t, float x, float z) {
        // A cross product in the ground plane, whose sign tells on which side of the edge from p
        // to q the sample lies.
        auto side = [&](const glm::vec3& p, const glm::vec3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
        const float s0 = side(t.a, t.b), s1 = side(t.b, t.c), s2 = side(t.c, t.a);
        // Inside means on the same side of all three edges. Both signs are accepted, so the
        // winding does not matter, and zero counts as inside, so a sample on a shared edge would
        // hit two triangles.
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
    const Rect bounds = CityLayout::Bounds();
    // Off the grid of edges, so no sample sits on a shared edge.
    for (float x = bounds.minX + 0.37f; x < bounds.maxX; x += 7.3f)
        for (float z = bounds.minZ + 0.41f; z < bounds.maxZ; z += 7.9f) {
            int hits = 0;
            float y = -1;
            for (const Tri& t : up)
                if (inside(t, x, z)) {
                    ++hits;
                    // One corner's height stands for the whole triangle, which is right only as
                    // long as the walkable faces are level.
                    y = t.a.y;
                }
            // No hit means a hole in the ground, and two or more mean overlapping or stacked
            // faces.
            ASSERT_EQ(hits, 1) << x << "," << z;
            EXPECT_FLOAT_EQ(y, InABlock(x, z) ? CityLayout::kKerbHeight : 0) << x << "," << z;
        }
}

// The plan, for several seeds: buildings on their lots, apart, and spawn points on sidewalks.
TEST(CityGen, BuildingsStayOnTheirLotsForAnySeed) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const citygen::CityPlan plan = citygen::PlanCity(seed);
        for (size_t n = 0; n < plan.buildings.size(); ++n) {
            const citygen::BuildingPlan& b = plan.buildings[n];
            EXPECT_FALSE(CityLayout::IsPark(b.blockX, b.blockZ)) << "seed " << seed;
            EXPECT_TRUE(CityLayout::Lot(b.blockX, b.blockZ).Contains(b.footprint))
                << "seed " << seed << " #" << n;
            EXPECT_FALSE(OnAStreet(b.footprint)) << "seed " << seed << " #" << n;
            EXPECT_GT(b.height, 0);
            // Starting at n + 1 tests each pair once and never a building against itself: three
            // buildings give 0/1, 0/2 and 1/2.
            for (size_t m = n + 1; m < plan.buildings.size(); ++m)
                EXPECT_FALSE(b.footprint.Overlaps(plan.buildings[m].footprint))
                    << "seed " << seed << " #" << n << "/" << m;
        }
        // Works on a copy, so the default spawn can be added and held to the same rule without
        // changing the plan.
        std::vector<citygen::PointPlan> spawns = plan.spawnPoints;
        spawns.push_back(plan.defaultSpawn);
        for (const citygen::PointPlan& p : spawns) {
            bool onSidewalk = false;
            for (int j = 0; j < CityLayout::kBlocks; ++j)
                for (int i = 0; i < CityLayout::kBlocks; ++i)
                    onSidewalk |= CityLayout::Block(i, j).Contains(p.x, p.z) &&
                                  !CityLayout::Lot(i, j).Contains(p.x, p.z);
            EXPECT_TRUE(onSidewalk) << "seed " << seed << " " << p.name;
        }
    }
}

// Gives each test a freshly instantiated city in a world with physics.
class CityContent : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Physics goes in before the city, so the template's colliders come into a world that
        // already has it.
        engine::PhysicsWorld::Install(World());
        city = engine::Instantiate(engine::TemplateRef{citygen::kCityTemplate});
        StepFrames(3);  // the region batches build a frame after they start
    }

    // Gives null when either the city or the path is missing, so a test can assert on the result.
    // Path steps are separated by slashes, as in "Spots/ParkingPlaces".
    engine::GameObject* Child(const char* path) const {
        engine::Transform* t = city ? city->GetTransform().Find(path) : nullptr;
        return t ? &t->GetGameObject() : nullptr;
    }

    // Where a ray straight down from `from` lands, on the layer it names.
    void ExpectGroundBelow(const glm::vec3& from, float y, const std::string& what) {
        engine::RaycastHit hit;
        // An ASSERT here leaves only this helper, so a caller's loop goes on to its next point.
        // The ray ends 50 below its start, and callers must begin above the surface they expect.
        ASSERT_TRUE(engine::Physics::Raycast(from, {0, -1, 0}, hit, 50)) << what;
        EXPECT_NEAR(hit.point.y, y, 1e-3f) << what;
        EXPECT_EQ(hit.collider->GetGameObject().GetLayer(), engine::Layers::NameToLayer("Ground")) << what;
    }

    engine::GameObject* city = nullptr;
};

TEST_F(CityContent, LoadsWithoutErrors) {
    ASSERT_NE(city, nullptr);
    // front() is safe to stream although the list is usually empty, because the message is
    // evaluated only when the check has failed.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_NE(Child("DeathCameraTrack"), nullptr);
    EXPECT_NE(Child("Spots/ParkingPlaces"), nullptr);
}

TEST_F(CityContent, StreetsAreAtGroundLevelZero) {
    ASSERT_NE(city, nullptr);
    // Half a pitch on from an intersection's centre is the middle of the stretch to the next one.
    const float mid = CityLayout::Pitch() * 0.5f;
    // Samples the first and last streets, which form the outer ring, and one between them in each
    // direction.
    for (int k : {0, 4, CityLayout::kBlocks})
        for (int l : {0, 3, CityLayout::kBlocks}) {
            const float x = CityLayout::StreetCenter(k), z = CityLayout::StreetCenter(l);
            ExpectGroundBelow({x, 20, z}, 0, "crossing " + std::to_string(k) + "," + std::to_string(l));
            // Past the last cross street there is no further stretch, so the midpoint would lie
            // beyond the city.
            if (l < CityLayout::kBlocks) ExpectGroundBelow({x, 20, z + mid}, 0, "street beside a block");
        }
}

TEST_F(CityContent, SpawnPointsStandOnTheSidewalk) {
    ASSERT_NE(city, nullptr);
    engine::GameObject* root = Child("SpawnPoints");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(Child("SpawnPoints/DefaultSpawnPoint"), nullptr);
    ASSERT_GT(root->GetTransform().ChildCount(), 1u);
    // The ray starts 3 above the point, because one starting at the point itself would begin on
    // the surface it has to hit.
    for (engine::Transform* t : root->GetTransform().Children())
        ExpectGroundBelow(t->GetPosition() + glm::vec3(0, 3, 0), CityLayout::kKerbHeight,
                          t->GetGameObject().GetName());
}

TEST_F(CityContent, EveryHideoutSpawnsAPlayerOnAStartPoint) {
    ASSERT_NE(city, nullptr);
    engine::GameObject* root = Child("HideoutPoints");
    ASSERT_NE(root, nullptr);
    // Without a child the loop below would pass without checking anything, and the later front()
    // would have nothing to return.
    ASSERT_FALSE(root->GetTransform().Children().empty());
    for (engine::Transform* h : root->GetTransform().Children()) {
        const std::string name = h->GetGameObject().GetName();
        EXPECT_FALSE(h->GetGameObject().ActiveSelf()) << name << ": off until the main-menu tutorial is done";
        engine::Transform* spawn = h->Find("SpawnPoint");
        ASSERT_NE(spawn, nullptr) << name;
        bool onStart = false;
        for (engine::Transform* s : Child("SpawnPoints")->GetTransform().Children())
            onStart |= glm::distance(s->GetPosition(), spawn->GetPosition()) < 1e-3f;
        EXPECT_TRUE(onStart) << name;
    }
    // The first one serves the first start.
    EXPECT_LT(glm::distance(root->GetTransform().Children().front()->Find("SpawnPoint")->GetPosition(),
                            Child("SpawnPoints/SpawnPoint_09")->GetTransform().GetPosition()), 1e-3f);
}

TEST_F(CityContent, BuildingsKeepOffTheStreets) {
    ASSERT_NE(city, nullptr);
    engine::GameObject* buildings = Child("Buildings");
    ASSERT_NE(buildings, nullptr);
    // Searches the whole subtree, so roofs and other nested parts are held to the same limits as
    // the bodies.
    const auto renderers = buildings->GetComponentsInChildren<engine::Renderer>();
    ASSERT_FALSE(renderers.empty());
    for (const engine::Renderer* r : renderers) {
        engine::Bounds b;
        ASSERT_TRUE(r->GetWorldBounds(b));
        EXPECT_FALSE(OnAStreet(Footprint(b))) << r->GetGameObject().GetName();
        EXPECT_GE(b.Min().y, CityLayout::kKerbHeight - 1e-3f) << r->GetGameObject().GetName();
        EXPECT_TRUE(CityLayout::Bounds().Contains(Footprint(b))) << r->GetGameObject().GetName();
    }
}

namespace {

TEST_F(CityContent, EveryBuildingAndStreetLightIsDrawn) {
    ASSERT_NE(city, nullptr);
    const citygen::CityPlan plan = citygen::PlanCity(citygen::kDefaultSeed);
    engine::GameObject* buildings = Child("Buildings");
    ASSERT_NE(buildings, nullptr);
    size_t bodies = 0;
    for (engine::Transform* t : buildings->GetTransform().Children()) {
        const std::string& name = t->GetGameObject().GetName();
        // rfind with position 0 can match only at the start, so this is a prefix test; other
        // children of Buildings are passed over.
        if (name.rfind("Building_", 0) != 0) continue;
        ++bodies;
        EXPECT_NE(t->GetGameObject().GetComponent<engine::Renderer>(), nullptr) << name;
        engine::Transform* roof = t->Find("Roof");
        ASSERT_NE(roof, nullptr) << name;
        EXPECT_NE(roof->GetGameObject().GetComponent<engine::Renderer>(), nullptr) << name << "/Roof";
    }
    EXPECT_EQ(bodies, plan.buildings.size());
    engine::GameObject* lights = Child("StreetLights");
    ASSERT_NE(lights, nullptr);
    // A part that a light does not have is skipped; one that it does have must carry a renderer.
    for (engine::Transform* t : lights->GetTransform().Children())
        for (const char* part : {"Pole", "Arm", "Lamp"})
            if (engine::Transform* p = t->Find(part))
                EXPECT_NE(p->GetGameObject().GetComponent<engine::Renderer>(), nullptr)
                    << t->GetGameObject().GetName() << "/" << part;
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(CityContent, PropsJoinTheDistanceBands) {
    ASSERT_NE(city, nullptr);
    engine::GameObject* lights = Child("StreetLights");
    ASSERT_NE(lights, nullptr);
    size_t lightCount = 0;
    for (engine::Transform* t : lights->GetTransform().Children()) {
        if (t->GetGameObject().GetName().rfind("StreetLight_", 0) != 0) continue;
        ++lightCount;
        EXPECT_NE(t->GetGameObject().GetComponent<BoundCullableObject>(), nullptr) << t->GetGameObject().GetName();
    }
    // Four lights for each block: 3 blocks a side would give 4 * 3 * 3 = 36.
    EXPECT_EQ(lightCount, size_t(4 * CityLayout::kBlocks * CityLayout::kBlocks));
    const auto cullables = city->GetComponentsInChildren<BoundCullableObject>();
    // The park's trees are breakable props of the prop spawner now, not part of the template.
    EXPECT_EQ(cullables.size(), lightCount);
    for (const BoundCullableObject* c : cullables)
        EXPECT_NE(c->targetRenderer.Get(), nullptr) << c->GetGameObject().GetName();
}

}  // namespace

namespace {

// Returns the first point of that name in any group, or null. The pointer leads into the plan, so
// it lasts only as long as the plan does and its lists stay unchanged.
const citygen::PointPlan* FindSpot(const citygen::CityPlan& plan, const std::string& name) {
    for (const citygen::PointGroupPlan& g : plan.spots)
        for (const citygen::PointPlan& p : g.points)
            if (p.name == name) return &p;
    return nullptr;
}

// The taxi job stops where the city has its spots, and every fare it can draw is a real trip.
TEST(CityGen, TheTaxiJobUsesTheCitysStopsAndEveryTripRuns100To450Metres) {
    const citygen::CityPlan plan = citygen::PlanCity(citygen::kDefaultSeed);
    auto job = engine::ContentDatabase::Get().LoadAsset<MissionCore::DestinationEscortData>("data/missions/TaxiJob.json");
    ASSERT_NE(job, nullptr);
    auto at = [&](const std::string& name) {
        const citygen::PointPlan* p = FindSpot(plan, name);
        EXPECT_NE(p, nullptr) << name;
        // A missing spot is reported but does not stop the test, since an ASSERT cannot be used in
        // a lambda that returns a value. The far-off point then makes the comparison with the job
        // fail too.
        return p ? glm::vec3(p->x, p->y, p->z) : glm::vec3(-1e6f);
    };
    // These positions are compared without a tolerance, so the job's file must hold the plan's
    // coordinates exactly.
    EXPECT_EQ(job->VehicleSpawnPosition, at("TaxiCabSpawn_00"));
    EXPECT_EQ(job->ReturnDestination, at("TaxiReturn_00"));
    ASSERT_EQ(job->Sample.PickUpSpawnPoints.size(), 8u);
    ASSERT_EQ(job->Sample.DropAndDestinationPoints.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        char n[4];
        // Two digits and the terminator fit in the four bytes; 3 becomes "03", as in
        // "TaxiPickup_03".
        std::snprintf(n, sizeof n, "%02zu", i);
        EXPECT_EQ(job->Sample.PickUpSpawnPoints[i].PickupPoint, at(std::string("TaxiPickup_") + n));
        EXPECT_EQ(job->Sample.PickUpSpawnPoints[i].SpawnPoint, at(std::string("TaxiWait_") + n));
        EXPECT_EQ(job->Sample.DropAndDestinationPoints[i].DropPoint, at(std::string("TaxiDrop_") + n));
        EXPECT_EQ(job->Sample.DropAndDestinationPoints[i].DestinationPoint, at(std::string("TaxiDestination_") + n));
    }
    for (const auto& pick : job->Sample.PickUpSpawnPoints)
        for (const auto& drop : job->Sample.DropAndDestinationPoints) {
            // Tries all 64 pairs of pickup and drop. The distance is a straight line, not the
            // length of the drive.
            const float d = glm::distance(pick.PickupPoint, drop.DropPoint);
            EXPECT_GE(d, 100) << pick.PickupPoint.x << "," << pick.PickupPoint.z << " to " << drop.DropPoint.x << "," << drop.DropPoint.z;
            EXPECT_LE(d, 450) << pick.PickupPoint.x << "," << pick.PickupPoint.z << " to " << drop.DropPoint.x << "," << drop.DropPoint.z;
        }
}

}  // namespace
