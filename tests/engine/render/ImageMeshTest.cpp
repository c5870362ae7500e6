// CPU images, PNG, textures from content, meshes and their combining.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

using namespace engine;

TEST(Image, PixelsFormatsAndPngRoundTrip) {
    Texture2D img(5, 3);
    EXPECT_EQ(img.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
    img.SetPixel(0, 0, Color(1, 0, 0, 1));
    img.SetPixel32(4, 2, {10, 20, 30, 40});
    img.SetPixel(-1, 0, Color::White());  // ignored
    // Column and row are clamped separately, so (99, 99) reads (4, 2), the pixel set above.
    EXPECT_EQ(img.GetPixel32(99, 99), (Color32{10, 20, 30, 40})) << "reads clamp to the edge";
    // A 5 by 3 image needs 15 pixels, so an array of 3 is refused.
    EXPECT_FALSE(img.SetPixels32(std::vector<Color32>(3)));

    std::vector<uint8_t> png = img.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Height(), 3);
    // Different pixels in opposite corners would reveal a flipped or mirrored image, and the alpha
    // of 40 shows that transparency survives.
    EXPECT_EQ(back.GetPixels32(), img.GetPixels32()) << "bottom-up rows survive the top-down file";

    Texture2D rgb(2, 2, TextureFormat::RGB24);
    rgb.SetPixel32(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(rgb.GetPixel32(1, 1).a, 255) << "RGB24 has no alpha";

    const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5};
    EXPECT_FALSE(back.LoadImage(garbage));
    // Both the size and the return value matter here: a caller may go on using the old picture
    // after a failed load.
    EXPECT_EQ(back.Width(), 5) << "a failed decode leaves the image alone";
    EXPECT_FALSE(back.LoadImage({}));
}

TEST(Image, PngFilesAndTopRowOrder) {
    Texture2D img(2, 2);
    img.SetPixel32(0, 1, {255, 0, 0, 255});  // top left
    const std::string path = (std::filesystem::temp_directory_path() / "gt_render_png_test.png").string();
    ASSERT_TRUE(WritePngFile(path, 2, 2, img.GetPixels32()));
    int w = 0, h = 0;
    std::vector<Color32> px;
    ASSERT_TRUE(ReadPngFile(path, w, h, px));
    // Index 2 is row 1, column 0 in a width of 2. Rows start at the bottom, so this is the top
    // left pixel set above.
    EXPECT_EQ(px[2], (Color32{255, 0, 0, 255}));
    std::remove(path.c_str());
    // The file has just been removed, so reading must report failure.
    EXPECT_FALSE(ReadPngFile(path, w, h, px));
    EXPECT_FALSE(WritePngFile("/nonexistent-dir/x.png", 2, 2, img.GetPixels32()));
}

TEST(RenderTextures, TemporaryPoolReusesReleasedTextures) {
    // The pool is shared by the process; emptying it first keeps textures from earlier tests out
    // of this one.
    RenderTexture::ClearTemporaryPool();
    auto a = RenderTexture::GetTemporary(64, 32);
    auto b = RenderTexture::GetTemporary(64, 32);
    // The first texture is still in use, so the second request must not receive it.
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    // Same size and already released, so the pool has to return the very same object.
    EXPECT_EQ(RenderTexture::GetTemporary(64, 32), a);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ClearTemporaryPool();
    EXPECT_EQ(RenderTexture::TemporaryPoolSize(), 0u);
}

class ContentMedia : public WorldFixture {};

TEST_F(ContentMedia, MissingTextureLogsOnceAndGivesThePlaceholder) {
    auto t = Texture2D::Load("textures/NoSuchTexture.png");
    auto again = Texture2D::Load("textures/NoSuchTexture.png");
    EXPECT_TRUE(t->IsPlaceholder());
    EXPECT_EQ(t, again);
    // The second load finds the cached placeholder and logs nothing more. This is counted before
    // the next load, which may log an error of its own.
    EXPECT_EQ(Errors().size(), 1u);
    // A path that climbs out of the content folder gives the placeholder instead of reading the
    // file.
    auto escape = Texture2D::Load("../outside.png");
    EXPECT_TRUE(escape->IsPlaceholder());
    auto real = Texture2D::Load("textures/Checker.png");
    EXPECT_FALSE(real->IsPlaceholder());
    EXPECT_EQ(real->Width(), 64);
}

TEST_F(ContentMedia, MeshFilesLoadWithSubMeshesAndBrokenOnesAreMended) {
    auto m = Mesh::Load("meshes/TestWedge.json");
    ASSERT_FALSE(m->IsPlaceholder());
    EXPECT_EQ(m->SubMeshCount(), 2);
    EXPECT_EQ(m->Normals().size(), m->Vertices().size()) << "normals computed when the file has none";
    EXPECT_TRUE(Errors().empty());

    Mesh broken;
    broken.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Index 7 lies beyond the three vertices. Validate reports this by returning false and also
    // drops the bad triangle, leaving 3 of the 6 indices.
    broken.SetTriangles({0, 1, 2, 0, 1, 7});
    EXPECT_FALSE(broken.Validate());
    EXPECT_EQ(broken.Indices().size(), 3u);
}

// Every primitive: closed-ish, sized as Unity's, triangles facing out (clockwise from outside).
TEST(Primitives, SizesAndOutwardWinding) {
    struct Case {
        PrimitiveType type;
        glm::vec3 size;
    };
    // Full extents, not half sizes: capsule and cylinder are 2 high, the plane is 10 by 10, and
    // flat shapes have 0 on one axis.
    const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                          {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto m = Mesh::CreatePrimitive(c.type);
        glm::vec3 size = m->GetBounds().Size();
        EXPECT_NEAR(glm::distance(size, c.size), 0, 1e-3f);
        ASSERT_GT(m->TriangleCount(), 0u);
        int inward = 0;
        const auto& v = m->Vertices();
        const auto& n = m->Normals();
        const auto& idx = m->Indices();
        for (size_t i = 0; i < idx.size(); i += 3) {
            // The cross product gives the side the winding faces. It is compared with the sum of
            // the three corner normals, since on a rounded shape a single corner normal tilts away
            // from the face. A triangle without area gives 0 and is not counted as inward.
            glm::vec3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
            if (glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    EXPECT_LT(Mesh::CreatePrimitive(PrimitiveType::Quad)->Normals()[0].z, 0) << "the quad faces -Z";
}

TEST(CombineMeshes, SubMeshRangesTransformsAndMirroring) {
    auto cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    auto quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
    // The negative x scale mirrors the quad, which reverses its winding unless the combining turns
    // it back. The null mesh must be skipped, leaving two submeshes.
    std::vector<CombineInstance> parts = {
        {cube, -1, glm::translate(glm::mat4(1), glm::vec3(10, 0, 0))},
        {quad, -1, glm::scale(glm::mat4(1), glm::vec3(-2, 2, 2))},
        {nullptr, -1, glm::mat4(1)},
    };
    auto combined = CombineMeshes(parts);
    ASSERT_EQ(combined->SubMeshCount(), 2);
    EXPECT_EQ(combined->SubMeshes()[0].indexCount, cube->Indices().size());
    EXPECT_EQ(combined->SubMeshes()[1].indexStart, cube->Indices().size());
    EXPECT_EQ(combined->Vertices().size(), cube->Vertices().size() + quad->Vertices().size());
    // The cube reaches 0.5 from its centre at x = 10, while the quad extends only to 1.
    EXPECT_NEAR(combined->GetBounds().Max().x, 10.5f, 1e-4f);
    // The mirrored quad still faces its normal.
    auto tri = combined->GetTriangles(1);
    // The indices of the second submesh already count from the start of the combined vertices, so
    // they are used here without an offset.
    const auto& v = combined->Vertices();
    glm::vec3 face = glm::cross(v[tri[1]] - v[tri[0]], v[tri[2]] - v[tri[0]]);
    EXPECT_GT(glm::dot(face, combined->Normals()[tri[0]]), 0);

    // With true the parts share a single submesh, and the number of indices stays the sum of both
    // meshes.
    auto merged = CombineMeshes(parts, true);
    EXPECT_EQ(merged->SubMeshCount(), 1);
    EXPECT_EQ(merged->Indices().size(), cube->Indices().size() + quad->Indices().size());
}

}  // namespace
}  // namespace gridtown::testing
