// Skinned meshes: the bone maths, the one-draw-per-body batching on the null backend, and a
// skinned person drawn through the real OpenGL backend.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Application.h"
#include "engine/render/Light.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

namespace gridtown::testing {
namespace {

using namespace engine;

constexpr const char* kBody = "meshes/npc/BodyMaleNear.json";

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                                   << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class Skinning : public RenderFixture {
protected:
    // A rig root with one child per mesh bone (the first `bones` of them), each at its bind pose,
    // and the body drawn under it.
    SkinnedMeshRenderer* AddPerson(const std::shared_ptr<Mesh>& mesh, const glm::vec3& at, size_t bones = 99) {
        GameObject* root = CreateObject("Rig");
        root->GetTransform().SetPosition(at);
        for (size_t i = 0; i < std::min(bones, mesh->BoneNames().size()); ++i) {
            GameObject* bone = CreateObject(mesh->BoneNames()[i]);
            bone->GetTransform().SetParent(&root->GetTransform(), false);
            bone->GetTransform().SetLocalPosition(glm::vec3(mesh->BindPoses()[i][3]));
        }
        GameObject* body = CreateObject("Body");
        body->GetTransform().SetParent(&root->GetTransform(), false);
        auto* r = body->AddComponent<SkinnedMeshRenderer>();
        r->SetSharedMesh(mesh);
        r->SetSharedMaterial(Lit(Color::White()));
        return r;
    }
    Transform* BoneOf(SkinnedMeshRenderer* r, const std::string& name) {
        for (Transform* c : r->GetTransform().GetParent()->Children())
            if (c->GetGameObject().GetName() == name) return c;
        return nullptr;
    }
    // Two bones a metre apart and one vertex on each, plus one on a bone no rig has.
    static std::shared_ptr<Mesh> TwoBoneMesh(bool withStranger) {
        auto m = std::make_shared<Mesh>();
        m->SetVertices({{0, 0, 0}, {0, 1, 0}, {0.5f, 1, 0}});
        m->SetTriangles({0, 1, 2});
        std::vector<std::string> names = {"Upper", "Lower"};
        if (withStranger) names.push_back("Tail");
        std::vector<glm::mat4> binds = {glm::mat4(1), glm::translate(glm::mat4(1), {0, 1, 0}),
                                        glm::translate(glm::mat4(1), {0.5f, 1, 0})};
        binds.resize(names.size());
        m->SetBones({0, 1, static_cast<uint16_t>(withStranger ? 2 : 1)}, names, binds);
        return m;
    }
};

TEST_F(Skinning, BindPoseGivesTheRestMeshAndMovedBonesCarryTheirVertices) {
    auto mesh = TwoBoneMesh(false);
    SkinnedMeshRenderer* r = AddPerson(mesh, {5, 0, 2});
    const auto rest = r->SkinnedVertices();
    ASSERT_EQ(rest.size(), 3u);
    for (size_t i = 0; i < rest.size(); ++i) ExpectNear(rest[i], mesh->Vertices()[i], "bind pose");

    // The lower bone turns a quarter about Z and moves: its two vertices go with it, the upper stays.
    Transform* lower = BoneOf(r, "Lower");
    lower->SetLocalPosition({0, 2, 0});
    lower->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    const auto posed = r->SkinnedVertices();
    ExpectNear(posed[0], {0, 0, 0}, "the upper bone's vertex");
    ExpectNear(posed[1], {0, 2, 0}, "the lower bone's origin vertex");
    ExpectNear(posed[2], {0, 2.5f, 0}, "the lower bone's offset vertex turned by the bone");

    // Moving the whole rig moves nothing in the body's own space.
    r->GetTransform().GetParent()->SetPosition({-3, 1, 0});
    ExpectNear(r->SkinnedVertices()[2], {0, 2.5f, 0}, "after moving the rig");
}

TEST_F(Skinning, AnUnknownBoneIsLoggedOnceAndItsVerticesFollowTheRoot) {
    auto mesh = TwoBoneMesh(true);
    LogCapture log;
    SkinnedMeshRenderer* r = AddPerson(mesh, {0, 0, 0}, 2);
    Transform* root = r->GetTransform().GetParent();
    ASSERT_EQ(r->Bones().size(), 3u);
    EXPECT_EQ(r->Bones()[2], root);
    ExpectNear(r->SkinnedVertices()[2], {0.5f, 1, 0}, "a root-bound vertex keeps its rest place");
    // The body sits off the root: the vertex still follows the root, not the body.
    r->GetTransform().SetLocalPosition({0, 0, 1});
    root->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    ExpectNear(r->SkinnedVertices()[2], {0.5f, 1, -1}, "in the offset body's space");
    for (int i = 0; i < 3; ++i) r->SkinnedVertices();
    StepFrames(3);
    size_t lines = 0;
    for (const auto& l : log.lines) lines += l.find("no bone Tail") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(Skinning, EachBodyIsOneDrawWithItsBonesAndTheBakedMeshBindsEveryBone) {
    Screen::SetSize(320, 240);
    RenderSystem* render = InstallRender(World());
    AddCamera({0, 1.5f, 8}, {0, 1, 0});
    auto mesh = Mesh::Load(kBody);
    ASSERT_FALSE(mesh->IsPlaceholder());
    ASSERT_TRUE(mesh->IsSkinned());
    LogCapture log;
    std::vector<SkinnedMeshRenderer*> people;
    for (int i = 0; i < 4; ++i) people.push_back(AddPerson(mesh, {-1.5f + i, 0, 0}));
    StepFrames(1);
    const auto& draws = static_cast<NullBackend&>(render->Backend()).Draws();
    ASSERT_EQ(draws.size(), 4u) << "one draw per person, never instanced together";
    for (const auto& d : draws) {
        EXPECT_EQ(d.mesh, mesh.get());
        EXPECT_EQ(d.bones, static_cast<int>(mesh->BoneNames().size()));
    }
    EXPECT_EQ(render->LastFrameStats().drawCalls, 4);
    EXPECT_FALSE(log.Contains("no bone")) << "every baked bone is on the rig";

    // A palette that does not load leaves the body in its old colours, said once.
    ASSERT_TRUE(people[1]->SetPalette("textures/npc/palettes/ManRed.png"));
    LogCapture errors(LogLevel::Error);
    EXPECT_FALSE(people[1]->SetPalette("textures/npc/palettes/NoSuchLook.png"));
    EXPECT_FALSE(people[1]->SetPalette("textures/npc/palettes/NoSuchLook.png"));
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(people[1]->palette, "textures/npc/palettes/ManRed.png");

    // A body whose bones flew off (a thrown ragdoll) is culled by where its bones are.
    for (Transform* b : people[0]->Bones()) b->SetPosition(b->GetPosition() + glm::vec3(0, 0, 100));
    StepFrames(1);
    EXPECT_EQ(static_cast<NullBackend&>(render->Backend()).Draws().size(), 3u);
}

// The baked body through the real backend: the palette colours it and a raised arm is drawn
// where the bone put it.
class SkinnedGL : public Skinning {
protected:
    void SetUp() override {
        Skinning::SetUp();
        AppOptions opt;
        opt.width = 240;
        opt.height = 320;
        opt.offscreen = true;
        std::string error;
        if (!app.Open(World(), opt, error)) GTEST_SKIP() << "no OpenGL here, rendered checks skipped: " << error;
        render = World().GetSystem<RenderSystem>();
    }
    void TearDown() override {
        app.Close();
        Skinning::TearDown();
    }
    std::vector<Color32> Shot(const std::string& name, int& w, int& h) {
        StepFrames(2);
        std::string error;
        EXPECT_TRUE(render->SaveScreenshot(::testing::TempDir() + name, error)) << error;
        std::vector<Color32> px;
        render->Backend().ReadPixels(nullptr, w, h, px);
        return px;
    }
    Application app;
    RenderSystem* render = nullptr;
};

TEST_F(SkinnedGL, ASkinnedPersonShowsItsPaletteAndFollowsItsBones) {
    const Color clear(0.05f, 0.05f, 0.1f, 1);
    Camera* cam = AddCamera({0, 1.1f, 3.2f}, {0, 1.1f, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = clear;
    GameObject* sun = CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({30, 160, 0});
    sun->AddComponent<Light>()->intensity = 1.2f;
    SkinnedMeshRenderer* person = AddPerson(Mesh::Load(kBody), {0, 0, 0});
    ASSERT_TRUE(person->SetPalette("textures/npc/palettes/ManRed.png"));

    const glm::mat4 viewProj = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
    auto pixelAt = [&](const std::vector<Color32>& px, int w, int h, const glm::vec3& world) {
        const glm::vec4 c = viewProj * glm::vec4(world, 1);
        const int x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * w);
        const int y = static_cast<int>((c.y / c.w * 0.5f + 0.5f) * h);
        return px[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    auto isBackground = [&](Color32 c) {
        const Color32 bg = Color32::From(clear);
        return std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) < 12;
    };
    const glm::vec3 chest(0, 1.35f, 0), aboveRightShoulder(0.2f, 1.72f, 0);
    int w = 0, h = 0;
    auto px = Shot("gt_skinned_person_rest.png", w, h);
    const Color32 shirt = pixelAt(px, w, h, chest);
    EXPECT_GT(shirt.r, shirt.g + 20) << "the chest shows the red skin's shirt";
    EXPECT_GT(shirt.r, shirt.b + 20);
    EXPECT_TRUE(isBackground(pixelAt(px, w, h, aboveRightShoulder))) << "nothing above the shoulder at rest";

    // The test rig is flat (every bone a child of the root), so only the upper arm turns up.
    Transform* arm = BoneOf(person, "RightUpperArm");
    ASSERT_NE(arm, nullptr);
    arm->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    px = Shot("gt_skinned_person_arm_up.png", w, h);
    EXPECT_FALSE(isBackground(pixelAt(px, w, h, aboveRightShoulder))) << "the raised arm is drawn there";
}

}  // namespace
}  // namespace gridtown::testing
