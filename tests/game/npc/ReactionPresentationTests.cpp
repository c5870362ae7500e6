/*
 * Checks how an NPC shows a reaction: a reported type selects a clip and updates the graphic, and
 * a running reaction raises the weight of one animation layer. The fixture wires model, animator
 * and graphic together, then steps the world so the tests can read the weight. Further tests query
 * the clip assets directly, for the split between male and female lists and for types with no
 * entry. The last test points the shared content database at a temporary folder and must put the
 * old root back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Skeleton.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/CrowdAnimAsset.h"
#include "game/characters/NPCAnimator.h"
#include "game/framework/AnimationData.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/npc/stress/CharacterReactionGraphic.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr int kReactionLayer = AnimationHelper::OTHER_LAYER;

// An NPC with a reaction model and, on its model child, the animator and the reaction graphic,
// using the content reaction clips.
class ReactionPresentation : public gridtown::testing::WorldFixture {
protected:
    CharacterReaction* reaction = nullptr;
    NPCAnimator* animator = nullptr;
    CharacterReactionGraphic* graphic = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* npc = CreateObject("npc");
        // The NPC stays inactive while it is put together, so activation at the end finds the
        // skeleton, the player and the reaction profile already in place.
        npc->SetActive(false);
        reaction = npc->AddComponent<CharacterReaction>();
        engine::GameObject* model = CreateObject("model");
        model->GetTransform().SetParent(&npc->GetTransform(), false);
        engine::BuildSkeleton(*model, *engine::Skeleton::Mannequin());
        model->AddComponent<engine::AnimationPlayer>();
        animator = model->AddComponent<NPCAnimator>();
        animator->_reactionProfile = engine::LoadAsset<ReactionAnimAsset>("data/npc/ReactionAnim.json");
        graphic = model->AddComponent<CharacterReactionGraphic>();
        npc->SetActive(true);
        StepFrames(1);
    }
    float Weight() const { return animator->Player()->LayerWeight(kReactionLayer); }
};

TEST_F(ReactionPresentation, TheLastReportOfAFrameWinsAndTheLayerRisesWhileReacting) {
    ASSERT_TRUE(animator->_reactionProfile);
    // Both reports arrive with no frame stepped between them, so they compete within one frame;
    // the clip and the graphic must follow the second.
    reaction->OnRequestReaction(ReactionType::MINOR);
    reaction->OnRequestReaction(ReactionType::EXTREME);
    ASSERT_TRUE(animator->ReactionState());
    EXPECT_EQ(animator->ReactionState()->Clip(), engine::AnimationClip::Load("anim/character/react_duck"));
    EXPECT_EQ(graphic->currentType, ReactionType::EXTREME);

    // A request alone does not move the layer. It is the running reaction time, set by hand below,
    // that makes it rise.
    animator->Player()->SetLayerWeight(kReactionLayer, 0);
    StepFrames(3);
    EXPECT_FLOAT_EQ(Weight(), 0) << "not reacting: the layer is left alone";
    // Five seconds outlasts the 0.35 s stepped below, so the reaction is still running at both
    // checks.
    reaction->_currentReactionTime = 5;
    // At full rise in 0.5 s, a 0.1 s step adds 0.2. From 0.9 that would reach 1.1, so this checks
    // the clamp at 1; the later step from 0 adds 0.25 / 0.5 = 0.5.
    animator->Player()->SetLayerWeight(kReactionLayer, 0.9f);
    World().Step(0.1f);
    EXPECT_FLOAT_EQ(Weight(), 1);
    animator->Player()->SetLayerWeight(kReactionLayer, 0);
    World().Step(0.25f);
    EXPECT_NEAR(Weight(), 0.5f, 1e-4f) << "full in half a second";
}

TEST_F(ReactionPresentation, AFemaleNpcDrawsFromTheFemaleListsOnly) {
    auto reactions = engine::LoadAsset<ReactionAnimAsset>("data/npc/ReactionAnim.json");
    auto crowds = engine::LoadAsset<CrowdAnimAsset>("data/npc/CrowdAnim.json");
    ASSERT_TRUE(reactions && crowds);
    for (bool female : {false, true}) {
        // The clip is drawn at random, so each type is drawn eight times to give a clip in the
        // wrong list a chance to show up.
        for (ReactionType t : {ReactionType::MINOR, ReactionType::MILD, ReactionType::EXTREME})
            for (int draw = 0; draw < 8; ++draw)
                EXPECT_EQ(reactions->GetRandomClip(t, female).ends_with("_f"), female);
        for (CrowdType t : {CrowdType::TALKING_GROUP, CrowdType::BODY_GUARD}) {
            const CrowdSetting* s = crowds->GetCrowd(t, female);
            ASSERT_NE(s, nullptr);
            // The addresses are compared, not the contents: GetCrowd must return the asset's own
            // entry, and that entry must sit at the index equal to its enum value. Reordering the
            // groups in the JSON breaks this.
            EXPECT_EQ(s, female ? &crowds->FemaleGroups[static_cast<size_t>(t)]
                                : &crowds->Groups[static_cast<size_t>(t)]);
            for (const std::string& clip : s->Clips) EXPECT_EQ(clip.ends_with("_f"), female) << clip;
        }
    }
    // This profile holds only MINOR, so asking for EXTREME gives an empty string and no substitute
    // clip. An out-of-range crowd type likewise gives null.
    ReactionAnimAsset noExtreme;
    noExtreme.MaleProfile = {{ReactionType::MINOR, {"anim/character/react_flinch"}}};
    EXPECT_EQ(noExtreme.GetRandomClip(ReactionType::EXTREME, false), "");
    EXPECT_EQ(crowds->GetCrowd(CrowdType(7), false), nullptr);
}

TEST(ReactionClipAssets, AClipAddressThatDoesNotResolveFailsTheLoadWithFileAndPath) {
    const auto root = std::filesystem::temp_directory_path() / "gridtown_reaction_clips";
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "anim");
    // One real clip is copied in so that "anim/flinch" resolves under the temporary root.
    // Overwriting lets the test run again over a folder left by an interrupted run.
    std::filesystem::copy_file(engine::ContentDatabase::Get().Root() / "anim/character/react_flinch.json",
                               root / "anim/flinch.json", std::filesystem::copy_options::overwrite_existing);
    // The first clip resolves and the second does not, so the error must name index 1. Each
    // temporary stream closes at the end of its statement, so the file is complete before it is
    // loaded.
    std::ofstream(root / "data/R.json") << R"({"type": "ReactionAnimAsset", "fields": {"MaleProfile": [],
        "FemaleProfile": [{"Type": 0, "clips": ["anim/flinch", "anim/missing"]}]}})";
    std::ofstream(root / "data/C.json") << R"({"type": "CrowdAnimAsset", "fields": {"Groups": [
        {"Type": 1, "Clips": ["anim/nowhere"]}]}})";
    std::ofstream(root / "data/Ok.json") << R"({"type": "CrowdAnimAsset", "fields": {"Groups": [
        {"Type": 1, "Clips": ["anim/flinch"]}]}})";
    engine::ContentDatabase& db = engine::ContentDatabase::Get();
    // The database is shared by the whole process, so its root is kept as a copy and restored at
    // the end. The checks in between use EXPECT, which carries on after a failure; an ASSERT could
    // return early and leave later tests on the temporary root.
    const std::string previous = db.Root().string();
    db.SetRoot(root.string());
    std::string error;
    EXPECT_FALSE(db.LoadAsset("data/R.json", ReactionAnimAsset::StaticType(), error));
    EXPECT_EQ(error, "data/R.json: fields.FemaleProfile[0].clips[1]: no animation clip 'anim/missing'");
    EXPECT_FALSE(db.LoadAsset("data/C.json", CrowdAnimAsset::StaticType(), error));
    EXPECT_EQ(error, "data/C.json: fields.Groups[0].Clips[0]: no animation clip 'anim/nowhere'");
    EXPECT_TRUE(db.LoadAsset("data/Ok.json", CrowdAnimAsset::StaticType(), error)) << error;
    db.SetRoot(previous);
    std::filesystem::remove_all(root);
}

}  // namespace
