/*
 * Checks how copies of a source mesh are merged into one combined mesh, and how a region of such
 * copies is built and drawn at run time. The maths tests feed small quads to
 * RenderAsStaticBatching and inspect vertices, indices, sub-mesh ranges and bounds. The fixture
 * tests put a region under a RenderOptimizeSystem, step two frames and look at the renderers given
 * to the copies. A copy is linked to its geometry by its sub-mesh number, so skipping or excluding
 * copies must leave the other links correct.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/render_tools/RenderOptimizeSystem.h"
#include "tests/game/render_tools/RenderToolsTestSupport.h"

namespace gridtown::testing {
namespace {

using Element = RenderOptimizeElement;
using VertexData = Element::VertexData;

// A unit quad in the XY plane facing +X normals, uv corners 0..1.
std::vector<VertexData> QuadVerts() {
    const glm::vec3 p[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const glm::vec2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<VertexData> v(4);
    for (int i = 0; i < 4; ++i) {
        v[i] = {};
        v[i].position[0] = p[i].x;
        v[i].position[1] = p[i].y;
        v[i].position[2] = p[i].z;
        // The normal lies in the plane of the quad instead of along z, so a turn about Y visibly
        // moves it.
        v[i].SetNormal({1, 0, 0});
        v[i].SetUV0(uv[i]);
    }
    return v;
}
// Two triangles that share the diagonal from corner 0 to corner 2.
const std::vector<int32_t> kQuadIndices = {0, 1, 2, 0, 2, 3};

TEST(RenderOptimizeMaths, CopiesGetOffsetIndicesAndTheirOwnSubMeshes) {
    Element::CombinedMesh out;
    std::vector<Element::CopyPlacement> copies;
    for (int k = 0; k < 3; ++k)
        copies.push_back({0, glm::translate(glm::mat4(1), glm::vec3(10.0f * k, 0, 0))});
    // The range names first vertex, vertex count, first index and index count, here the whole
    // quad. Three copies of 4 vertices and 6 indices give 12 and 18.
    Element::RenderAsStaticBatching(QuadVerts(), kQuadIndices, {{0, 4, 0, 6}}, copies, out);
    ASSERT_EQ(out.vertices.size(), 12u);
    ASSERT_EQ(out.indices.size(), 18u);
    ASSERT_EQ(out.subMeshes.size(), 3u);
    const auto& second = out.subMeshes[1];
    EXPECT_EQ(second.indexStart, 6);
    EXPECT_EQ(second.indexCount, 6);
    EXPECT_EQ(second.firstVertex, 4);
    EXPECT_EQ(second.vertexCount, 4);
    // The vertex offset is written into the indices themselves, so the base vertex stays 0. The
    // second copy reads 4, 5, 6, 4, 6, 7; a base vertex on top would shift it twice.
    EXPECT_EQ(second.baseVertex, 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(out.indices[6 + k], kQuadIndices[k] + 4);
    EXPECT_EQ(out.vertices[4].position[0], 10.0f);
    // The quad spans x 0 to 1 and is moved by 10, so its bounds run from 10 to 11.
    EXPECT_EQ(second.bounds.center, glm::vec3(10.5f, 0.5f, 0));
    EXPECT_EQ(second.bounds.Size(), glm::vec3(1, 1, 0));
}

TEST(RenderOptimizeMaths, RotatedAndScaledCopiesKeepUnitWorldNormalsAndRotatedBounds) {
    Element::CombinedMesh out;
    const glm::mat4 rot = glm::mat4_cast(engine::math::AngleAxis(90, {0, 1, 0}));
    const glm::mat4 scaled = glm::scale(glm::mat4(1), glm::vec3(2));
    Element::RenderAsStaticBatching(QuadVerts(), kQuadIndices, {{0, 4, 0, 6}}, {{0, rot}, {0, scaled}}, out);
    ASSERT_EQ(out.subMeshes.size(), 2u);
    // A w of 0 keeps any translation out of the direction, leaving the rotation alone.
    const glm::vec3 turned = rot * glm::vec4(1, 0, 0, 0);
    const glm::vec3 n = out.vertices[0].Normal();
    EXPECT_NEAR(n.x, turned.x, 1e-4f);
    EXPECT_NEAR(n.z, turned.z, 1e-4f);
    EXPECT_NEAR(std::abs(n.z), 1.0f, 1e-4f);
    // The quad spans x 0..1; turned about Y it spans z 0..-1 (or 0..1) and x 0.
    const engine::Bounds& b = out.subMeshes[0].bounds;
    EXPECT_NEAR(b.Size().x, 0, 1e-5f);
    EXPECT_NEAR(b.Size().z, 1, 1e-5f);
    // Vertex 4 is the first of the scaled copy. Its normal (1, 0, 0) comes out of the matrix with
    // length 2 and has to be brought back to 1, or the packed value would pass the 16-bit limit.
    EXPECT_EQ(out.vertices[4].normX, 32767) << "normalised after the scale";
    // Vertex 6 is the third corner of that copy, (1, 1, 0), scaled by 2.
    EXPECT_EQ(out.vertices[6].position[0], 2.0f);
}

TEST(RenderOptimizeMaths, PackingTruncatesTowardZero) {
    VertexData v{};
    // Source normals are packed as signed values with 127 standing for 1.
    v.normX = 127;
    v.normY = -127;
    EXPECT_EQ(v.Normal().x, 1.0f);
    EXPECT_EQ(v.Normal().y, -1.0f);
    // 0.999 * 127 is 126.87 and -0.5 * 127 is -63.5; cutting off the fraction gives 126 and -63.
    v.SetNormal({0.999f, -0.5f, 0});
    EXPECT_EQ(v.normX, 126);
    EXPECT_EQ(v.normY, -63);
    // UVs scale by 32767, so 0.5 becomes 16383.5 and is stored as 16383. Reading it back is
    // therefore slightly off, which the tolerance allows for.
    v.SetUV0({0.5f, -1});
    EXPECT_EQ(v.uvX, 16383);
    EXPECT_EQ(v.uvY, -32767);
    EXPECT_NEAR(v.UV0().x, 0.5f, 1e-4f);
    v.normW = 9;
    v.SetNormal({0, 0, 1});
    EXPECT_EQ(v.normW, 9) << "the fourth byte is not touched";
    // Tangent parts scale by 255, so 0.5 is 127.5 and is stored as 127.
    v.SetTangent({1, 0.5f, 0, 1});
    EXPECT_EQ(v.tangent[0], 255);
    EXPECT_EQ(v.tangent[1], 127);

    // The run-time vertex keeps its normal at the finer scale of 32767, unlike the source vertex.
    Element::VertexIngameData g{};
    g.SetNormal({1, 0, -1});
    EXPECT_EQ(g.normX, 32767);
    EXPECT_EQ(g.normZ, -32767);
    EXPECT_EQ(g.normW, 0);
}

TEST(RenderOptimizeMaths, CopiesOutsideTheSourceAreSkippedAndTheRestStaysTight) {
    Element::CombinedMesh out;
    Element::RenderAsStaticBatching(
        QuadVerts(), kQuadIndices, {{0, 4, 0, 6}, {2, 4, 0, 6}},
        {{0, glm::mat4(1)}, {5, glm::mat4(1)}, {1, glm::mat4(1)}, {0, glm::mat4(1)}}, out);
    // The second range starts at vertex 2 and asks for 4 of the 4 vertices, and source 5 does not
    // exist, so both copies get -1. The last copy takes sub-mesh 1, directly after the first, with
    // no gap in the vertex data.
    EXPECT_EQ(out.copySubMesh, (std::vector<int32_t>{0, -1, -1, 1}));
    ASSERT_EQ(out.subMeshes.size(), 2u);
    EXPECT_EQ(out.vertices.size(), 8u);
    EXPECT_EQ(out.subMeshes[1].firstVertex, 4);

    // A range whose indices reach past its own vertices would draw a neighbour's: skipped too.
    Element::RenderAsStaticBatching(QuadVerts(), {0, 1, 2, 0, 2, 7}, {{0, 4, 0, 6}, {0, 3, 0, 3}},
                                    {{0, glm::mat4(1)}, {1, glm::mat4(1)}}, out);
    // The index 7 lies outside the first range's 4 vertices, while the second range reads just 0,
    // 1, 2 and is kept. The same output object is used again, so this also shows that old contents
    // are replaced.
    EXPECT_EQ(out.copySubMesh, (std::vector<int32_t>{-1, 0}));
    EXPECT_EQ(out.indices, (std::vector<int32_t>{0, 1, 2}));
}

TEST(RenderOptimizeMaths, ParallelScheduleRunsEveryIndexOnce) {
    // The counters are atomic because the callback may run on several threads. 37 is not a
    // multiple of 4, so the remainder has to be covered too.
    std::vector<std::atomic<int>> hits(37);
    RenderOptimizeSystem::ScheduleParallel(37, 4, [&](int i) { hits[i]++; });
    // Read straight after the call, so the work must be complete when ScheduleParallel returns.
    for (auto& h : hits) EXPECT_EQ(h.load(), 1);
    RenderOptimizeSystem::ScheduleParallel(0, 4, [](int) { FAIL(); });
}

class RenderOptimizeFixture : public WorldFixture {
protected:
    // A region of count copies of a cube on a line, under a system object.
    RenderOptimizeElement* MakeRegion(engine::GameObject* parent, int count, RenderOptimizeMode mode) {
        auto* region = CreateObject("Region");
        // The region is placed below the system's object, which is how the system comes to own it.
        region->GetTransform().SetParent(&parent->GetTransform());
        auto* e = region->AddComponent<RenderOptimizeElement>();
        auto cube = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
        e->SetSourceMesh(cube);
        // One range covers the whole cube, so each copy draws the full shape.
        e->renderMeshes = {{0, int32_t(cube->Vertices().size()), 0, int32_t(cube->Indices().size())}};
        e->renderMode = mode;
        e->staticBatchingSettings.shareMaterial = std::make_shared<engine::Material>();
        RenderList list;
        for (int k = 0; k < count; ++k) {
            auto* copy = CreateObject("Copy" + std::to_string(k));
            // Copies stand 3 apart at z 10, which lets a test recognise a copy by its centre.
            copy->GetTransform().SetPosition({3.0f * k, 0, 10});
            list.transforms.emplace_back(&copy->GetTransform());
        }
        e->renderList = {list};
        return e;
    }
};

TEST_F(RenderOptimizeFixture, ARegionIsBuiltAFrameAfterStartAndEachCopyDrawsItsSubMesh) {
    auto* root = CreateObject("Optimizer");
    auto* system = root->AddComponent<RenderOptimizeSystem>();
    auto* region = MakeRegion(root, 3, RenderOptimizeMode::Dynamic_Instancing);
    // One frame is not enough: the build has not happened yet when the first ends.
    StepFrames(1);
    EXPECT_FALSE(region->IsInited());
    StepFrames(1);
    ASSERT_TRUE(system->IsInited());
    ASSERT_TRUE(region->IsInited());
    const auto& mesh = region->GetRenderMesh();
    EXPECT_EQ(mesh->SubMeshCount(), 3);
    EXPECT_EQ(mesh->name, "Combined: [Region]");
    bool hasCollider = false;
    // Looks the collider up by type name among all components of the region.
    for (const auto& c : region->GetGameObject().Components())
        hasCollider |= c->GetType().Name() == "MeshCollider";
    EXPECT_TRUE(hasCollider) << "the combined mesh collides";
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* copy = World().FindObjectByName("Copy" + std::to_string(k));
        auto* r = copy->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(r);
        // Copy k must own exactly sub-mesh k, and all copies share the one combined mesh.
        EXPECT_EQ(r->StaticBatchFirstSubMesh(), k);
        EXPECT_EQ(r->StaticBatchSubMeshCount(), 1);
        EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->GetSharedMesh(), mesh);
        engine::Bounds b;
        ASSERT_TRUE(r->GetWorldBounds(b));
        EXPECT_NEAR(b.center.x, 3.0f * k, 1e-5f);
    }
    // Past the collider bake only the device's copy and the ranges stay; it still draws.
    EXPECT_FALSE(mesh->IsReadable());
    EXPECT_TRUE(mesh->Vertices().empty());
    EXPECT_TRUE(mesh->Indices().empty());

    // The renderer is installed after the mesh has given up its arrays, so the draw below has to
    // work from what was kept.
    auto* render = engine::InstallRender(World());
    engine::Screen::SetSize(640, 360);
    auto* cam = CreateObject("Camera")->AddComponent<engine::Camera>();
    // At x 3 the camera faces the middle copy, with a neighbour on either side.
    cam->GetTransform().SetPosition({3, 0, 0});
    StepFrames(1);
    EXPECT_EQ(render->LastFrameStats().instances, 3);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 1) << "the copies lie back to back: one draw";
}

TEST_F(RenderOptimizeFixture, ACopyThatAlreadyHasAMeshFilterKeepsItAndStaysOutOfTheBatch) {
    auto* root = CreateObject("Optimizer");
    root->AddComponent<RenderOptimizeSystem>();
    auto* region = MakeRegion(root, 3, RenderOptimizeMode::Static);
    engine::GameObject* odd = World().FindObjectByName("Copy1");
    auto own = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Sphere);
    // Added before any frame, so the build finds the filter already there.
    odd->AddComponent<engine::MeshFilter>()->SetSharedMesh(own);
    StepFrames(2);
    ASSERT_TRUE(region->IsInited());
    EXPECT_TRUE(Logged("'Copy1' already has a mesh filter"));
    EXPECT_EQ(odd->GetComponent<engine::MeshFilter>()->GetSharedMesh(), own);
    // The excluded copy does not get a renderer either.
    EXPECT_EQ(odd->GetComponent<engine::MeshRenderer>(), nullptr);
    // Leaving out the middle copy must not cost its neighbours their place in the batch.
    for (const char* name : {"Copy0", "Copy2"}) {
        auto* r = World().FindObjectByName(name)->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(r) << name;
        EXPECT_TRUE(r->IsStaticBatched());
    }
}

TEST_F(RenderOptimizeFixture, AnEmptySystemStillFinishes) {
    auto* system = CreateObject("Optimizer")->AddComponent<RenderOptimizeSystem>();
    // With no regions to wait for, the system must still report itself ready after the usual two
    // frames.
    StepFrames(2);
    EXPECT_TRUE(system->IsInited());
    EXPECT_TRUE(system->Elements().empty());
}

TEST_F(RenderOptimizeFixture, InactiveRegionsAreNeverBuilt) {
    auto* root = CreateObject("Optimizer");
    root->AddComponent<RenderOptimizeSystem>();
    auto* region = MakeRegion(root, 2, RenderOptimizeMode::Static_Once);
    region->GetGameObject().SetActive(false);
    // One frame more than an active region needs.
    StepFrames(3);
    EXPECT_FALSE(region->IsInited());
}

TEST(RenderOptimizeMaths, BakedCollisionDropsDegenerateTriangles) {
    engine::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}});
    // The second triangle uses (0, 0, 0), (1, 0, 0) and (2, 0, 0), which lie on one line and
    // enclose no area. It is dropped from the triangles, but its vertices stay, so the remaining
    // indices need no renumbering.
    mesh.SetTriangles({0, 1, 2, 0, 1, 3});
    BakedCollision out;
    RenderOptimizeElement::BakeCollision(mesh, out);
    EXPECT_EQ(out.triangles, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(out.vertices.size(), 4u);
}

// A region read from a mesh file lets the file's mesh go once it is built; the editor's bake of
// the copies records each copy's world bounds.
TEST_F(RenderOptimizeFixture, TheSourceMeshGoesAfterTheBuildAndBakedCopiesHaveBounds) {
    auto* root = CreateObject("Optimizer");
    root->AddComponent<RenderOptimizeSystem>();
    auto* region = MakeRegion(root, 3, RenderOptimizeMode::Static);
    const char* address = "meshes/city/Crossing.json";
    std::shared_ptr<engine::Mesh> file = engine::Mesh::Load(address);
    // Guards the rest of the test: the sizes read below would mean nothing on a placeholder mesh.
    ASSERT_FALSE(file->IsPlaceholder());
    // Takes away the cube from MakeRegion so that the region reads its mesh from the address.
    region->SetSourceMesh(nullptr);
    region->finalMesh = address;
    region->renderMeshes = {{0, int32_t(file->Vertices().size()), 0, int32_t(file->Indices().size())}};
    // A weak pointer watches the mesh without keeping it alive. The test's own reference is
    // dropped next, after the sizes have been read, so it cannot be what holds the mesh later.
    const std::weak_ptr<engine::Mesh> watch = file;
    file.reset();

    // Runs before any frame, so the copies' bounds come from the bake and not from the run-time
    // build.
    region->BakeStaticRenderer();
    ASSERT_EQ(region->staticRenders.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const engine::Bounds& b = region->staticRenders[size_t(k)].bounds;
        // Bounds are in world space: centre x follows the spacing of 3 and centre z is the copies'
        // 10.
        EXPECT_NEAR(b.center.x, 3.0f * k, 0.01f) << k;
        EXPECT_NEAR(b.center.z, 10.0f, 0.01f) << k;
        EXPECT_NEAR(b.Size().x, 3.0f, 0.01f) << k;
    }

    StepFrames(2);
    ASSERT_TRUE(region->IsInited());
    EXPECT_TRUE(watch.expired()) << "the source mesh is still held after the build";
}
}  // namespace
}  // namespace gridtown::testing
