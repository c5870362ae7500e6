// The pedestrian agent template's bodies: one skinned draw per person in the look's palette, the
// rig of the look's sex, and the far body past the near band.
#include <gtest/gtest.h>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/NPCCulling.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "tests/support/WorldFixture.h"

namespace {

// Sets up a camera, a render backend that records its draws, and a pool of pedestrians that starts
// empty. The tests take agents from the pool, step frames and read the records, so they check what
// was submitted for drawing and not just which components exist.
class PedestrianBodies : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        engine::Screen::SetSize(640, 480);
        render = engine::InstallRender(World());
        CreateObject("Registry")->AddComponent<EntityManager>();
        engine::GameObject* cam = CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 1.6f, 10});
        // Seen from z = 10 towards the origin, agents standing between x = -2 and 2 are in front
        // of the camera.
        cam->GetTransform().LookAt({0, 1, 0});
        cam->AddComponent<engine::Camera>();
        auto patrol = engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Pedestrian.json#Patrol");
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use the
        // null pool.
        ASSERT_TRUE(patrol);
        {
            engine::CreationBatch batch(World());
            pool = CreateObject("Pedestrians")->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
            pool->states = {patrol};
            pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            // With both sizes at zero no agents are made in advance, so the draw counts cover only
            // those a test asks for.
            pool->initSize = 0;
            pool->agentSizePerGroup = 0;
        }
        StepFrames(1);
        pool->Initialize();
    }

    // Returns null when the pool has no agent for the look, so callers check the result before
    // using it.
    PedestrianAgent* Dressed(const std::string& avatar, float x) {
        PedestrianAgent* agent = pool->GetAvailableAgent(avatar);
        if (!agent) return nullptr;
        agent->GetGameObject().SetActive(true);
        agent->GetTransform().SetPosition({x, 0, 0});
        return agent;
    }
    const std::vector<engine::NullBackend::DrawRecord>& Draws() {
        // The cast is unchecked and relies on InstallRender having given this world a NullBackend.
        return static_cast<engine::NullBackend&>(render->Backend()).Draws();
    }
    static std::vector<engine::SkinnedMeshRenderer*> Bodies(PedestrianAgent& agent) {
        // Passing true includes inactive children, so the result also holds bodies that aren't
        // being shown, and callers have to filter them.
        return agent.GetGameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    }

    engine::RenderSystem* render = nullptr;
    PedestrianPoolingManager* pool = nullptr;
};

TEST_F(PedestrianBodies, EachPersonIsOneSkinnedDrawInItsLooksPaletteOnTheRigOfItsSex) {
    struct Look {
        const char* avatar;
        bool female;
    };
    const Look looks[] = {{"Pedestrian_ManRed", false}, {"Pedestrian_WomanYellow", true}, {"Pedestrian_Man", false}};
    std::vector<PedestrianAgent*> agents;
    for (size_t i = 0; i < std::size(looks); ++i) {
        // Places the three looks at x = -2, 0 and 2 so that they don't stand inside each other.
        agents.push_back(Dressed(looks[i].avatar, -2.0f + 2.0f * static_cast<float>(i)));
        ASSERT_NE(agents.back(), nullptr) << looks[i].avatar;
    }
    StepFrames(2);
    size_t skinned = 0;
    // A draw with bones is a skinned one; the comparison adds 1 for it and 0 for a rigid draw.
    for (const auto& d : Draws()) skinned += d.bones > 0;
    EXPECT_EQ(skinned, std::size(looks)) << "one body drawn per person";
    EXPECT_EQ(Draws().size(), std::size(looks)) << "and nothing else: the mannequin parts are gone";

    for (size_t i = 0; i < std::size(looks); ++i) {
        PedestrianAgent& agent = *agents[i];
        EXPECT_TRUE(agent.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true).empty());
        const NPCGraphicData* skin = pool->GetRawGraphicData(looks[i].avatar);
        ASSERT_NE(skin, nullptr);
        int shown = 0;
        for (engine::SkinnedMeshRenderer* body : Bodies(agent)) {
            // An agent also carries bodies it doesn't show at the moment; only the enabled one has
            // to match the look.
            if (!body->IsActiveAndEnabled()) continue;
            ++shown;
            EXPECT_EQ(body->palette, skin->palette) << looks[i].avatar;
            // The search is case-sensitive, so "Male" is not found inside "Female" and the two
            // rigs can't be mixed up.
            EXPECT_NE(body->mesh.find(looks[i].female ? "Female" : "Male"), std::string::npos) << body->mesh;
            EXPECT_NE(body->mesh.find("Near"), std::string::npos) << body->mesh;
        }
        EXPECT_EQ(shown, 1) << looks[i].avatar;
    }
}

TEST_F(PedestrianBodies, TheFarBandDrawsTheFarBodyAndTheLastBandNone) {
    PedestrianAgent* agent = Dressed("Pedestrian_WomanPurple", 0);
    ASSERT_NE(agent, nullptr);
    auto* culling = agent->GetComponent<NPCCulling>();
    ASSERT_NE(culling, nullptr);
    struct Case {
        int band;
        const char* mesh;  // empty: nothing drawn
    };
    // The order matters: far, near, none and far again shows that the bodies swap in both
    // directions and that drawing resumes after the band with nothing.
    for (const Case& c : {Case{1, "meshes/npc/BodyFemaleFar.json"}, Case{0, "meshes/npc/BodyFemaleNear.json"},
                          Case{2, ""}, Case{1, "meshes/npc/BodyFemaleFar.json"}}) {
        // The band is set by hand, so the test doesn't depend on the distances at which bands
        // change.
        culling->OnLODChanged(c.band);
        StepFrames(1);
        if (!*c.mesh) {
            EXPECT_TRUE(Draws().empty()) << "band " << c.band;
            continue;
        }
        // Exactly one draw means that the other body was switched off, and it makes reading the
        // first record below valid.
        ASSERT_EQ(Draws().size(), 1u) << "band " << c.band;
        EXPECT_EQ(Draws()[0].mesh->name, c.mesh) << "band " << c.band;
    }
}

}  // namespace
