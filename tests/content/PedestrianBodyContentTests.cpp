// The baked pedestrian bodies and palettes: a body per sex and level of detail bound to the
// mannequin's bones, and a palette per look that carries the look's colours.
#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/content/ContentDatabase.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "tests/support/WorldFixture.h"

namespace {

// Compares the baked pedestrian content with the data in code that it has to match. One test loads
// a mesh for each pairing of sex and level of detail and walks its bones beside the built-in
// skeleton; the other walks the graphic data library and compares each look's palette texels with
// the colours stored in the same entry. A placeholder mesh or texture ends the running test, so
// the later checks read real content.
class BakedBodies : public gridtown::testing::WorldFixture {};

TEST_F(BakedBodies, EverySexAndLevelHasABodyOnTheMannequinsBones) {
    const auto skeleton = engine::Skeleton::Mannequin();
    // Carries the Near count into the Far pass of the same sex. This relies on Near being listed
    // first: in the other order the first Far body would be compared with 0.
    size_t nearTriangles = 0;
    for (const char* sex : {"Male", "Female"})
        for (const char* lod : {"Near", "Far"}) {
            const std::string address = std::string("meshes/npc/Body") + sex + lod + ".json";
            auto mesh = engine::Mesh::Load(address);
            ASSERT_FALSE(mesh->IsPlaceholder()) << address;
            EXPECT_EQ(mesh->SubMeshCount(), 1) << address << ": one draw";
            ASSERT_EQ(mesh->BoneNames().size(), skeleton->bones.size()) << address;
            std::vector<bool> used(skeleton->bones.size());
            for (size_t b = 0; b < skeleton->bones.size(); ++b) {
                // Compared index by index, because vertices refer to bones by position in this
                // list; the right names in another order would still fail.
                EXPECT_EQ(mesh->BoneNames()[b], skeleton->bones[b].name) << address;
                // Column 3 of a glm matrix is its translation, so bind positions are compared
                // here, not rotations.
                const glm::vec3 bind(mesh->BindPoses()[b][3]);
                const glm::vec3 want(skeleton->BindPoseInRoot(static_cast<int>(b))[3]);
                EXPECT_LT(glm::distance(bind, want), 1e-3f) << address << " " << skeleton->bones[b].name;
            }
            // Equal sizes mean one bone index per vertex, so each vertex follows a single bone.
            ASSERT_EQ(mesh->BoneIndices().size(), mesh->Vertices().size()) << address;
            for (uint16_t b : mesh->BoneIndices()) used[b] = true;
            EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << address << ": every bone moves a shape";
            if (std::string(lod) == "Near") nearTriangles = mesh->TriangleCount();
            else EXPECT_LT(mesh->TriangleCount(), nearTriangles) << address << " is lighter than near";
        }
    EXPECT_NE(engine::Mesh::Load("meshes/npc/BodyMaleNear.json")->Vertices(),
              engine::Mesh::Load("meshes/npc/BodyFemaleNear.json")->Vertices())
        << "the sexes differ";
}

TEST_F(BakedBodies, EveryLookHasAPaletteOfItsColours) {
    auto library = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
    ASSERT_TRUE(library);
    // An empty library would let the loop below pass without checking a look.
    ASSERT_FALSE(library->Data().empty());
    // Allows each channel to be off by one step after conversion to 32-bit colour: 127 matches
    // 128, 126 does not. Alpha is not compared.
    auto same = [](engine::Color32 a, const engine::Color& b) {
        const engine::Color32 c = engine::Color32::From(b);
        return std::abs(a.r - c.r) <= 1 && std::abs(a.g - c.g) <= 1 && std::abs(a.b - c.b) <= 1;
    };
    for (const auto& skin : library->Data()) {
        ASSERT_FALSE(skin->palette.empty()) << skin->AvatarID;
        auto tex = engine::Texture2D::Load(skin->palette);
        ASSERT_FALSE(tex->IsPlaceholder()) << skin->palette;
        // Texels in the mannequin's slot order: skin, shirt, trousers, shoes, hair.
        ASSERT_EQ(tex->Width(), 5) << skin->palette;
        const auto px = tex->GetPixels32();
        EXPECT_TRUE(same(px[0], skin->skinColor)) << skin->AvatarID;
        EXPECT_TRUE(same(px[1], skin->shirtColor)) << skin->AvatarID;
        EXPECT_TRUE(same(px[2], skin->trousersColor)) << skin->AvatarID;
        // Index 4 follows 2 because the shoes texel at 3 is not compared.
        EXPECT_TRUE(same(px[4], skin->hairColor)) << skin->AvatarID;
    }
}

}  // namespace
