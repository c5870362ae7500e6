/*
 * Checks how a character's culling glue turns a change of level-of-detail band into switched
 * renderers, animation and per-frame logic. The fixture builds one NPC hierarchy, and the tests
 * then raise the cullable's band event by hand and read back the renderers, the group flags and
 * the component switches. One test instead runs a real camera with both culling systems and moves
 * the NPC through several distances. The renderers must exist before Setup is called, because it
 * gathers its groups from the children.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/characters/CharacterMovementGraphic.h"
#include "game/characters/CharacterRigController.h"
#include "game/characters/NPCCulling.h"
#include "game/render_tools/CullingSystem.h"
#include "game/render_tools/GameplayCullingSystem.h"
#include "game/render_tools/PredefineCullableObject.h"
#include "tests/support/WorldFixture.h"

namespace {

// An NPC as its template lays it out: the cullable on the root, the culling glue, movement
// presentation and aim rig on the model, and three level-of-detail renderers under "Graphic".
class NPCCullingTest : public gridtown::testing::WorldFixture {
protected:
    engine::GameObject* npc = nullptr;
    PredefineCullableObject* cullable = nullptr;
    NPCCulling* culling = nullptr;
    engine::AnimationPlayer* player = nullptr;
    engine::Animator* animator = nullptr;
    CharacterMovementGraphic* movement = nullptr;
    CharacterRigController* rig = nullptr;
    std::vector<engine::MeshRenderer*> lods;

    void TearDown() override {
        // CameraSource is static and outlives a test, so it is cleared before the world goes;
        // otherwise the next test would start with a source left over from this one.
        GameplayCullingSystem::CameraSource = nullptr;
        WorldFixture::TearDown();
    }

    void MakeNpc(const glm::vec3& position) {
        // The batch stays open until the method returns, so the whole hierarchy, the Setup call
        // and the player assignment at the end all happen before it closes.
        engine::CreationBatch batch(World());
        npc = CreateObject("Npc");
        npc->GetTransform().SetPosition(position);
        cullable = npc->AddComponent<PredefineCullableObject>();
        cullable->SetLocalProperties(glm::vec3(0), 0.5f);
        engine::GameObject* model = CreateObject("Model");
        model->GetTransform().SetParent(&npc->GetTransform(), false);
        player = model->AddComponent<engine::AnimationPlayer>();
        animator = model->AddComponent<engine::Animator>();
        movement = model->AddComponent<CharacterMovementGraphic>();
        rig = model->AddComponent<CharacterRigController>();
        rig->isGeneric = true;
        culling = model->AddComponent<NPCCulling>();
        engine::GameObject* graphicRoot = CreateObject("Graphic");
        graphicRoot->GetTransform().SetParent(&model->GetTransform(), false);
        // The order matters: the renderer pushed at index i is the one the tests expect in group
        // i, and so for band i.
        for (const char* name : {"LOD0", "LOD1", "LOD2"}) {
            engine::GameObject* lod = CreateObject(name);
            lod->GetTransform().SetParent(&graphicRoot->GetTransform(), false);
            lods.push_back(lod->AddComponent<engine::MeshRenderer>());
        }
        culling->Setup();
        // This has to follow Setup, which leaves animationPlayer null here because the player sits
        // on the model itself and not below it.
        culling->animationPlayer = player;
    }

    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* r : lods) out.push_back(r->IsEnabled());
        return out;
    }
    // Reads the glue's own record of each group, while Shown reads the renderers. Comparing both
    // with the same expectation catches a flag that has drifted from what is drawn.
    std::vector<bool> Flags() const {
        std::vector<bool> out;
        for (const auto& g : culling->lodGroups) out.push_back(g.enable);
        return out;
    }
    // True needs both switches on; false means that at least one of them is off.
    bool LogicOn() const { return movement->EnableLogic && rig->EnableLogic; }
    bool AnimationOn() const { return player->IsEnabled() && animator->IsEnabled(); }
};

TEST_F(NPCCullingTest, SetupBuildsOneGroupPerLevelFromTheGraphicChildren) {
    MakeNpc({0, 0, 0});
    // MakeNpc has already run Setup once, so this second call also shows that the groups are
    // rebuilt and not appended: three, not six.
    culling->Setup();
    EXPECT_EQ(culling->predefineCullable.Get(), nullptr);  // the cullable sits on the parent
    EXPECT_EQ(culling->animationPlayer.Get(), nullptr);    // no player below the model
    ASSERT_EQ(culling->lodGroups.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(culling->lodGroups[i].enable);
        ASSERT_EQ(culling->lodGroups[i].renderers.size(), 1u);
        EXPECT_EQ(culling->lodGroups[i].renderers[0].Get(), lods[i]);
    }
}

TEST_F(NPCCullingTest, EachBandShowsItsGroupOnlyAndCullingStopsEverything) {
    MakeNpc({0, 0, 0});
    // Nothing in MakeNpc assigns these three, so the glue has found them itself by the time the
    // batch has closed, the cullable on its parent object.
    EXPECT_EQ(culling->predefineCullable.Get(), cullable);
    EXPECT_EQ(culling->charMovementGraphic.Get(), movement);
    EXPECT_EQ(culling->charRigController.Get(), rig);

    struct Case {
        int band;
        std::vector<bool> shown;
        bool on;
    };
    // The cases run in order on one NPC, so each starts from the state the last one left. They
    // cover waking from culled, the same band raised twice, and culling again. Band 5 has no
    // group: no renderer shows, yet logic and animation stay on, since only -1 means culled.
    const std::vector<Case> cases = {
        {-1, {false, false, false}, false}, {0, {true, false, false}, true},
        {1, {false, true, false}, true},    {1, {false, true, false}, true},
        {2, {false, false, true}, true},    {-1, {false, false, false}, false},
        {5, {false, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        cullable->OnLODChangedEvt.Raise(c.band);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Flags(), c.shown);
        EXPECT_EQ(LogicOn(), c.on);
        EXPECT_EQ(AnimationOn(), c.on);
    }
}

TEST_F(NPCCullingTest, AGroupFlaggedOnIsSwitchedOnAgainEvenWhenItsRenderersWereOff) {
    MakeNpc({0, 0, 0});
    // Setup left this group's flag on, so flag and renderer now disagree. Skipping a group because
    // its flag already says on would leave the renderer dark.
    lods[1]->SetEnabled(false);
    cullable->OnLODChangedEvt.Raise(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(NPCCullingTest, WithTheDefaultThresholdsTheFarGroupStaysOff) {
    engine::Screen::SetSize(1280, 720);
    engine::Camera* camera = nullptr;
    {
        engine::CreationBatch batch(World());
        camera = CreateObject("Camera")->AddComponent<engine::Camera>();
        engine::GameObject* system = CreateObject("Culling");
        system->AddComponent<CullingSystem>()->defaultCamera = engine::Ref<engine::Camera>(camera);
        system->AddComponent<GameplayCullingSystem>()->SetTargetTrackPoint(&camera->GetTransform());
    }
    MakeNpc({0, 0, 10});
    StepFrames(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(LogicOn());

    // With the NPC at z 10 the first group shows, from 30 to 49 the second, and at 80 none. The
    // third group appears at none of these distances.
    for (float z : {30.0f, 45.0f, 49.0f}) {
        SCOPED_TRACE(z);
        npc->GetTransform().SetPosition({0, 0, z});
        StepFrames(2);
        EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
        EXPECT_TRUE(AnimationOn());
    }
    npc->GetTransform().SetPosition({0, 0, 80});
    StepFrames(2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(LogicOn());
    EXPECT_FALSE(AnimationOn());
}

TEST_F(NPCCullingTest, ADestroyedGlueNoLongerListens) {
    MakeNpc({0, 0, 0});
    EXPECT_EQ(cullable->OnLODChangedEvt.Count(), 1u);
    // Only the glue component goes; the NPC, its cullable and the movement component live on, so
    // the event can still be raised afterwards.
    engine::World::Destroy(culling);
    StepFrames(1);
    EXPECT_EQ(cullable->OnLODChangedEvt.Count(), 0u);
    cullable->OnLODChangedEvt.Raise(-1);
    // The earlier band test shows that -1 switches this off while the glue listens, so a value
    // still true means that nobody reacted.
    EXPECT_TRUE(movement->EnableLogic);
}

}  // namespace
