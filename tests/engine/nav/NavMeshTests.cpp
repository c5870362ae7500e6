/*
 * Bakes navigation meshes from small hand-built floors and checks paths, file formats and errors,
 * then does the same through surfaces in a running world. Geometry goes through a bake into a
 * NavMesh, which answers FindPath directly; NavMeshStore adds baked files and a cache, and
 * NavMeshSurface makes a mesh available to Navigation while its object is active. The surface
 * tests share a temporary content folder, reached through process-wide settings that TearDown
 * undoes. The last test runs against the real city content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/WalkableGeometry.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::NavMesh;
using engine::NavPathStatus;
using engine::WalkableGeometry;

// Adds a flat rectangle at height y. The index order makes both triangles face up as long as x0 <
// x1 and z0 < z1.
void Quad(WalkableGeometry& g, float x0, float z0, float x1, float z1, float y) {
    // Taken before the insert, so the indices point at this quad's own four vertices. Touching
    // quads share an edge in space but no vertices, and the bake has to join them.
    const int n = static_cast<int>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
    g.triangles.insert(g.triangles.end(), {n, n + 2, n + 1, n, n + 3, n + 2});
}

// Two 10 m rooms joined by a 4 m doorway, and a separate island east of them.
WalkableGeometry Rooms(bool island) {
    WalkableGeometry g;
    Quad(g, 0, 0, 10, 10, 0);
    Quad(g, 10, 4, 12, 8, 0);
    Quad(g, 12, 0, 22, 10, 0);
    if (island) Quad(g, 30, 0, 40, 10, 0);
    return g;
}

// A street at 0 and a sidewalk at `step` with its kerb face between.
WalkableGeometry Kerb(float step) {
    WalkableGeometry g;
    Quad(g, 0, 0, 10, 10, 0);
    Quad(g, 10, 0, 20, 10, step);
    // The vertical face closes the gap between the two heights, running from y = 0 up to step
    // along x = 10.
    const int n = static_cast<int>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {{10, 0, 0}, {10, step, 0}, {10, step, 10}, {10, 0, 10}});
    g.triangles.insert(g.triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
    return g;
}

// Bakes with default settings unless told otherwise, and puts the bake's own reason into the test
// output if it fails.
std::unique_ptr<NavMesh> Bake(const WalkableGeometry& g, const engine::NavMeshBakeSettings& s = {}) {
    std::string error;
    auto mesh = NavMesh::Bake(g, s, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

const glm::vec3 kBox{4, 4, 4};

TEST(NavMeshBake, DoorwayPathBendsThroughTheDoor) {
    auto mesh = Bake(Rooms(false));
    ASSERT_FALSE(mesh->Empty());
    std::vector<glm::vec3> corners;
    // Both ends lie at z = 1, but the doorway spans z = 4 to 8, so the straight line between them
    // is blocked and the path has to bend.
    ASSERT_EQ(mesh->FindPath({5, 0, 1}, {17, 0, 1}, kBox, 1, corners), NavPathStatus::Complete);
    // The start, at least one bend, and the end.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, 5, 0.3f);
    EXPECT_NEAR(corners.back().x, 17, 0.3f);
    // The inner corners hug the doorway, a car's half width in from its jambs.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        // The jambs are at z = 4 and z = 8, and the path must keep at least 0.6 from either.
        EXPECT_GE(corners[i].z, 4.6f);
        EXPECT_LE(corners[i].z, 7.4f);
    }
}

TEST(NavMeshBake, IslandGivesPartialPathToNearestReachablePoint) {
    auto mesh = Bake(Rooms(true));
    std::vector<glm::vec3> corners;
    // The island starts at x = 30 and the rooms end at x = 22, with no floor between. The end
    // point is on the mesh but cannot be reached, which gives Partial and not None.
    ASSERT_EQ(mesh->FindPath({2, 0, 5}, {35, 0, 5}, kBox, 1, corners), NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().x, 21, 0.5f);  // the east wall of the second room, less the radius
}

TEST(NavMeshBake, EndsSnapInsideTheSearchBoxOnly) {
    auto mesh = Bake(Rooms(false));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec3 end;
        NavPathStatus status;
    } cases[] = {
        {{17, 3.5f, 5}, NavPathStatus::Complete},   // above the floor, inside the box
        {{17, 0, 5}, NavPathStatus::Complete},
        {{17, 6, 5}, NavPathStatus::None},          // above the box
        {{17, 0, 16}, NavPathStatus::None},         // beside the mesh, beyond the box
        {{nan, 0, 5}, NavPathStatus::None},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so the check below proves that a failed search empties the list and
        // does not leave an old path in it.
        std::vector<glm::vec3> corners{{1, 1, 1}};
        EXPECT_EQ(mesh->FindPath({2, 0, 5}, c.end, kBox, 1, corners), c.status) << c.end.y << " " << c.end.z;
        EXPECT_EQ(corners.empty(), c.status == NavPathStatus::None);
        if (c.status == NavPathStatus::Complete) {
            // The path ends on the floor, even for the end point given 3.5 above it.
            EXPECT_NEAR(corners.back().y, 0, 0.2f);
        }
    }
    std::vector<glm::vec3> corners;
    // A start that is not a number must be refused just as such an end is.
    EXPECT_EQ(mesh->FindPath({nan, 0, 5}, {17, 0, 5}, kBox, 1, corners), NavPathStatus::None);
}

TEST(NavMeshBake, KerbWithinTheClimbIsAStep) {
    struct Case {
        float step;
        NavPathStatus status;
    } cases[] = {{0.15f, NavPathStatus::Complete}, {0.6f, NavPathStatus::Partial}};
    for (const Case& c : cases) {
        auto mesh = Bake(Kerb(c.step));
        std::vector<glm::vec3> corners;
        // At 0.15 the agent steps up and arrives. At 0.6 the sidewalk is still part of the mesh,
        // but cut off from the street, so the path stops short of it.
        EXPECT_EQ(mesh->FindPath({3, 0, 5}, {17, c.step, 5}, kBox, 1, corners), c.status) << c.step;
    }
}

TEST(NavMeshBake, RaisedAreaCostKeepsPathsOffTheSidewalk) {
    // A street that turns a corner around a raised block: the cheap way goes round, the short
    // way over the block.
    WalkableGeometry g;
    Quad(g, 0, 0, 30, 8, 0);
    Quad(g, 0, 8, 8, 30, 0);
    // A height of 0.15 is within the climb, so the block can be walked on and cost alone decides
    // whether a path crosses it.
    Quad(g, 8, 8, 30, 30, 0.15f);
    auto mesh = Bake(g);
    std::vector<glm::vec3> corners;
    // At cost 1 the raised ground is no dearer than the street, so the nearly straight way over
    // the block wins, with one bend at most.
    ASSERT_EQ(mesh->FindPath({26, 0, 4}, {4, 0, 26}, kBox, 1, corners), NavPathStatus::Complete);
    EXPECT_LE(corners.size(), 3u);
    // At cost 20 the block no longer pays. The straight line has about 20 m on it, which count as
    // 400, while going round by the inner corner at (8, 8) is about 37 m of street.
    ASSERT_EQ(mesh->FindPath({26, 0, 4}, {4, 0, 26}, kBox, 20, corners), NavPathStatus::Complete);
    // A corner is on the street if either coordinate is within an arm of the L. The extra 0.5
    // allows for the mesh not following the edge exactly.
    for (const glm::vec3& c : corners) EXPECT_TRUE(c.x <= 8.5f || c.z <= 8.5f) << c.x << "," << c.z;
}

TEST(NavMeshBake, SameInputSameBytesAndChangedSettingsMakeAStaleFile) {
    engine::NavMeshBakeSettings s;
    const WalkableGeometry g = Rooms(true);
    // Two separate bakes of the same input must agree byte for byte, so that files can be compared
    // and rebuilt without spurious changes.
    const std::string a = Bake(g, s)->ToBytes(), b = Bake(g, s)->ToBytes();
    EXPECT_EQ(a, b);

    std::string error;
    // The caller passes the hash it expects from geometry and settings, and the file is accepted
    // only if it was baked from the same.
    auto loaded = NavMesh::FromBytes(a, NavMesh::BakeHash(g, s), error);
    ASSERT_TRUE(loaded) << error;
    // Writing the loaded mesh again gives the same bytes, so nothing is lost on the way through
    // the file.
    EXPECT_EQ(loaded->ToBytes(), a);
    std::vector<glm::vec3> corners;
    EXPECT_EQ(loaded->FindPath({2, 0, 5}, {20, 0, 5}, kBox, 1, corners), NavPathStatus::Complete);

    engine::NavMeshBakeSettings wider;
    wider.agentRadius = 1.5f;
    EXPECT_NE(NavMesh::BakeHash(g, wider), NavMesh::BakeHash(g, s));
    EXPECT_FALSE(NavMesh::FromBytes(a, NavMesh::BakeHash(g, wider), error));
    EXPECT_NE(error.find("stale"), std::string::npos);
    // The hash passed is the right one here, so it has to be the missing half that gets the file
    // refused.
    EXPECT_FALSE(NavMesh::FromBytes(a.substr(0, a.size() / 2), NavMesh::BakeHash(g, s), error));
    EXPECT_FALSE(NavMesh::FromBytes("not a mesh", 0, error));
}

TEST(NavMeshBake, SettingsOutOfRangeAreRefusedWithAReason) {
    // Applies one change to valid default settings, and counts it as refused only if the message
    // also says why. A bake that failed for some other reason does not pass.
    const auto bad = [](auto change) {
        engine::NavMeshBakeSettings s;
        change(s);
        std::string error;
        const bool refused = !NavMesh::Bake(Rooms(false), s, error);
        return refused && error.find("out of range") != std::string::npos;
    };
    EXPECT_TRUE(bad([](auto& s) { s.cellSize = 0; }));
    EXPECT_TRUE(bad([](auto& s) { s.tileSize = 100000; }));
    EXPECT_TRUE(bad([](auto& s) { s.agentMaxSlope = 90; }));
    // Comparisons with NaN are false, so a check written as "below the minimum or above the
    // maximum" would let it through.
    EXPECT_TRUE(bad([](auto& s) { s.agentRadius = std::numeric_limits<float>::quiet_NaN(); }));
    // The control case: with nothing changed the bake succeeds, which shows that the helper can
    // return false.
    EXPECT_FALSE(bad([](auto&) {}));
    WalkableGeometry g;
    std::string error;
    // 1e300 is a valid double in JSON but far beyond what a float can hold, so it must be caught
    // on reading.
    EXPECT_FALSE(WalkableGeometry::FromText("{\"vertices\": [[1e300, 0, 0], [1, 0, 0], [0, 0, 1]], \"triangles\": [0, 1, 2]}",
                                            "far.json", g, error));
    EXPECT_NE(error.find("$.vertices[0]"), std::string::npos) << error;
}

TEST(WalkableGeometryRead, BadFilesNameTheFileAndPath) {
    struct Case {
        const char* text;
        // Where the message must point, with $ for the whole document. Triangles are one flat list
        // of indices from 0: in "[0, 1, 3]" the third entry is out of range, as three vertices
        // allow 0 to 2.
        const char* path;
    } cases[] = {
        {"{\"vertices\": [[0,0,0],[1,0,0],[0,0,1]], \"triangles\": [0, 1", "$"},
        {"{\"vertices\": [[0,0,0],[1,0,0],[0,0,1]], \"triangles\": [0, 1, 3]}", "$.triangles[2]"},
        {"{\"vertices\": [[0,0,0],[1,0,0],[2,0,0]], \"triangles\": [0, 1, 2]}", "$.triangles[0]"},
        {"{\"vertices\": [[0,0,0],[1,0],[0,0,1]], \"triangles\": [0, 1, 2]}", "$.vertices[1]"},
        {"{\"vertices\": [[0,0,0],[1,0,0],[0,0,1]], \"triangles\": [0, 1]}", "$.triangles"},
        {"[1, 2]", "$"},
    };
    for (const Case& c : cases) {
        WalkableGeometry g;
        std::string error;
        EXPECT_FALSE(WalkableGeometry::FromText(c.text, "meshes/Bad.json", g, error)) << c.text;
        // The colon after the path makes the match exact: an expected "$" does not accept
        // "$.triangles".
        EXPECT_EQ(error.rfind(std::string("meshes/Bad.json: ") + c.path + ":", 0), 0u) << error;
        // A failed read must not leave half-filled geometry with the caller.
        EXPECT_TRUE(g.vertices.empty() && g.triangles.empty());
    }
}

// Surfaces in a world, over a content folder of small mesh files and a folder of bakes.
class NavSurfaceTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The process id keeps test runs side by side out of each other's folders.
        root_ = std::filesystem::temp_directory_path() / ("gt_nav_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content/meshes");
        std::filesystem::create_directories(root_ / "bakes");
        // Must be set before a surface loads a mesh, or the store would look for bakes outside
        // this test's folder.
        setenv("GRIDTOWN_NAV_DIR", (root_ / "bakes").c_str(), 1);
        engine::ContentDatabase::Get().SetRoot((root_ / "content").string());
        // The tests reuse addresses such as meshes/Rooms.json, so a mesh cached earlier in the
        // same process must not answer for the new files.
        engine::NavMeshStore::ClearCache();
        Write("meshes/Rooms.json", Rooms(false));
        Write("meshes/Island.json", Rooms(true));
    }
    void TearDown() override {
        // The content root, the environment variable and the cache outlive the fixture, so they
        // are reset for the tests that follow.
        engine::ContentDatabase::Get().SetRoot("");
        unsetenv("GRIDTOWN_NAV_DIR");
        engine::NavMeshStore::ClearCache();
        std::filesystem::remove_all(root_);
        WorldFixture::TearDown();
    }
    // Writes geometry as the JSON that WalkableGeometry reads: vertices as triples, triangles as
    // one flat list of indices. The meshes subfolder must already exist.
    void Write(const std::string& address, const WalkableGeometry& g) {
        std::ofstream out(root_ / "content" / address);
        out << "{\"vertices\": [";
        for (size_t i = 0; i < g.vertices.size(); ++i)
            out << (i ? "," : "") << "[" << g.vertices[i].x << "," << g.vertices[i].y << "," << g.vertices[i].z << "]";
        out << "], \"triangles\": [";
        for (size_t i = 0; i < g.triangles.size(); ++i) out << (i ? "," : "") << g.triangles[i];
        out << "]}";
    }
    void WriteText(const std::string& address, const std::string& text) { std::ofstream(root_ / "content" / address) << text; }
    engine::NavMeshSurface* Surface(const std::string& mesh) {
        engine::GameObject* go = CreateObject("Nav");
        // Kept inactive while the component is added, so that the mesh address is in place by the
        // time the surface becomes active.
        go->SetActive(false);
        auto* s = go->AddComponent<engine::NavMeshSurface>();
        s->mesh = mesh;
        go->SetActive(true);
        return s;
    }
    std::filesystem::path root_;
};

TEST_F(NavSurfaceTest, SurfaceAnswersOnlyWhileActive) {
    engine::NavMeshSurface* s = Surface("meshes/Rooms.json");
    ASSERT_TRUE(s->Mesh() && !s->Mesh()->Empty());
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {20, 0, 5}).status, NavPathStatus::Complete);
    glm::vec3 p;
    // The floor is 2 m below the point, so a reach of 2.5 finds it and the 1.5 below does not.
    EXPECT_TRUE(engine::Navigation::SamplePosition({5, 2, 5}, 2.5f, p));
    EXPECT_NEAR(p.y, 0, 0.2f);
    EXPECT_FALSE(engine::Navigation::SamplePosition({5, 2, 5}, 1.5f, p));

    s->GetGameObject().SetActive(false);
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {20, 0, 5}).status, NavPathStatus::None);
    // Activating the object again brings the same surface back without any further setup.
    s->GetGameObject().SetActive(true);
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {20, 0, 5}).status, NavPathStatus::Complete);
    engine::World::Destroy(&s->GetGameObject());
    // The destroyed object gets a frame to go away before the surfaces are counted.
    StepFrames(1);
    EXPECT_EQ(engine::Navigation::SurfaceCount(), 0);
    EXPECT_TRUE(engine::Navigation::FindPath({2, 0, 5}, {20, 0, 5}).corners.empty());
}

TEST_F(NavSurfaceTest, NearestSurfaceToTheStartAnswers) {
    Surface("meshes/Rooms.json");
    WalkableGeometry far;
    Quad(far, 100, 0, 120, 10, 0);
    Write("meshes/Far.json", far);
    Surface("meshes/Far.json");
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {20, 0, 5}).status, NavPathStatus::Complete);
    EXPECT_EQ(engine::Navigation::FindPath({102, 0, 5}, {118, 0, 5}).status, NavPathStatus::Complete);
    // From the first mesh, the far one's end lies off its box.
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {118, 0, 5}).status, NavPathStatus::None);
}

TEST_F(NavSurfaceTest, ZoneSceneSurfaceJoinsAndLeavesWithItsScene) {
    WalkableGeometry zone;
    Quad(zone, 100, 0, 120, 10, 0);
    Write("meshes/Zone.json", zone);
    // Registering only stores the function; the surface comes into being when the scene is loaded
    // below.
    World().Scenes().RegisterCodeScene("Zone", [](engine::Scene& scene) {
        scene.CreateObject("ZoneNav")->AddComponent<engine::NavMeshSurface>()->mesh = "meshes/Zone.json";
    });
    Surface("meshes/Rooms.json");
    ASSERT_NE(World().Scenes().LoadScene("Zone", engine::LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(engine::Navigation::SurfaceCount(), 2);
    EXPECT_EQ(engine::Navigation::FindPath({102, 0, 5}, {118, 0, 5}).status, NavPathStatus::Complete);
    World().Scenes().UnloadSceneAsync("Zone");
    // Unloading is asynchronous, so the world has to step before the surface is gone.
    StepFrames(2);
    EXPECT_EQ(engine::Navigation::SurfaceCount(), 1);
    // The remaining mesh ends at x = 22, far outside the search box around a start at x = 102.
    EXPECT_EQ(engine::Navigation::FindPath({102, 0, 5}, {118, 0, 5}).status, NavPathStatus::None);
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {20, 0, 5}).status, NavPathStatus::Complete);
}

TEST_F(NavSurfaceTest, MeshReplacedFromFileAndKeptWhenTheFileIsBad) {
    engine::NavMeshSurface* s = Surface("meshes/Rooms.json");
    // Without the island the mesh ends at x = 22, 13 m short of the goal, so there is nothing to
    // snap to. After the swap the goal is on the mesh but cut off, and None becomes Partial.
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {35, 0, 5}).status, NavPathStatus::None);
    ASSERT_TRUE(s->ReplaceMesh("meshes/Island.json"));
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {35, 0, 5}).status, NavPathStatus::Partial);

    // There is one vertex, so the two zeros are valid and the 4 at index 2 is the first entry out
    // of range.
    WriteText("meshes/Broken.json", "{\"vertices\": [[0,0,0]], \"triangles\": [0, 0, 4]}");
    const NavMesh* before = s->Mesh();
    ClearLog();
    EXPECT_FALSE(s->ReplaceMesh("meshes/Broken.json"));
    EXPECT_FALSE(s->ReplaceMesh("meshes/Missing.json"));
    // The same pointer as before: a failed replacement does not even rebuild the current mesh, and
    // paths keep working.
    EXPECT_EQ(s->Mesh(), before);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("meshes/Broken.json: $.triangles[2]"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("kept the current mesh"), std::string::npos);
    EXPECT_EQ(engine::Navigation::FindPath({2, 0, 5}, {35, 0, 5}).status, NavPathStatus::Partial);
    ClearLog();
}

TEST_F(NavSurfaceTest, BadMeshGivesOneErrorAndAnEmptySurface) {
    // All three points lie on the x axis, so the triangle has no area.
    WriteText("meshes/Broken.json", "{\"vertices\": [[0,0,0],[1,0,0],[2,0,0]], \"triangles\": [0, 1, 2]}");
    engine::NavMeshSurface* s = Surface("meshes/Broken.json");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("meshes/Broken.json: $.triangles[0]: degenerate"), std::string::npos) << Errors()[0];
    // Unlike a failed replacement, a failed first load has no mesh to keep. The surface holds an
    // empty one instead of null, and path queries simply find nothing.
    ASSERT_TRUE(s->Mesh());
    EXPECT_TRUE(s->Mesh()->Empty());
    EXPECT_TRUE(engine::Navigation::FindPath({0, 0, 0}, {1, 0, 0}).corners.empty());
    ClearLog();
}

TEST_F(NavSurfaceTest, BakedFileIsUsedAndAStaleOneRebaked) {
    engine::NavMeshBakeSettings s;
    std::string error;
    WalkableGeometry g;
    ASSERT_TRUE(WalkableGeometry::Load("meshes/Rooms.json", g, error)) << error;
    // Puts a bake with default settings where the store looks for it. Binary mode keeps the bytes
    // exact, and the temporary stream closes before the store reads.
    std::ofstream(engine::NavMeshStore::BakedFilePath("meshes/Rooms.json"), std::ios::binary)
        << NavMesh::Bake(g, s, error)->ToBytes();
    {
        gridtown::testing::LogCapture info(engine::LogLevel::Info);
        auto mesh = engine::NavMeshStore::Load("meshes/Rooms.json", s, error);
        ASSERT_TRUE(mesh);
        // A bake in memory would give an equally good mesh, so the log is what shows that the file
        // was used.
        EXPECT_FALSE(info.Contains("baking in memory"));
    }
    engine::NavMeshBakeSettings changed;
    // Settings are part of the hash, so the file written above no longer matches and has to be
    // baked anew.
    changed.cellSize = 0.25f;
    gridtown::testing::LogCapture info(engine::LogLevel::Info);
    auto rebaked = engine::NavMeshStore::Load("meshes/Rooms.json", changed, error);
    ASSERT_TRUE(rebaked);
    // The result carries the hash of the new settings, which rules out the old file or a cached
    // mesh being handed back.
    EXPECT_EQ(rebaked->Hash(), NavMesh::BakeHash(g, changed));
    EXPECT_TRUE(info.Contains("stale"));
    EXPECT_TRUE(info.Contains("baking in memory"));
}

// The city: every lane node is reachable from the default spawn point.
TEST(CityNavMesh, EveryLaneNodeIsReachableFromTheDefaultSpawn) {
    std::shared_ptr<engine::NavMeshBakeSettings> settings =
        engine::ContentDatabase::Get().LoadAsset<engine::NavMeshBakeSettings>("data/navigation/CityNavMeshSettings.json");
    ASSERT_TRUE(settings);
    std::string error;
    // Uses the city's own bake settings, since the defaults could open or close narrow passages
    // differently.
    auto mesh = engine::NavMeshStore::Load("meshes/city/Walkable.json", *settings, error);
    ASSERT_TRUE(mesh) << error;
    engine::Value lanes;
    ASSERT_TRUE(engine::ContentDatabase::Get().ReadJson("navigation/city/TrafficLanes.json", lanes, error)) << error;
    const glm::vec3 spawn{9, 0.15f, 25};
    int checked = 0;
    for (const engine::Value& node : lanes.Find("nodes")->Items()) {
        const auto& p = node.Find("position")->Items();
        const glm::vec3 at(static_cast<float>(p[0].AsDouble()), static_cast<float>(p[1].AsDouble()),
                           static_cast<float>(p[2].AsDouble()));
        std::vector<glm::vec3> corners;
        // Partial counts as a failure too: the path must arrive at the node, and not just come
        // near it. Raised ground costs 3 here, which affects the route chosen but not whether one
        // exists.
        EXPECT_EQ(mesh->FindPath(spawn, at, kBox, 3, corners), NavPathStatus::Complete) << at.x << "," << at.z;
        ++checked;
    }
    // With an empty node list the loop would check nothing and the test would pass without proving
    // anything.
    EXPECT_GT(checked, 0);
}

}  // namespace
