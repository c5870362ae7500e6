/*
 * Checks the animation content on disk against the skeleton and mask built in code. After the two
 * fixed files, it lists everything under "anim", reads each document's type and loads clips and
 * mixers through their own loaders. Errors are captured throughout, and the test ends by requiring
 * that none were logged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/DirectionalMixer.h"
#include "engine/anim/Skeleton.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Every generated file loads as its type, names only mannequin bones, and the skeleton and
// masks on disk are the built-in ones.
TEST(AnimContent, GeneratedFilesLoadAndNameMannequinBones) {
    gridtown::testing::LogCapture log(LogLevel::Error);
    // A reference, so it also sees lines logged by the loads further down.
    const std::vector<std::string>& errors = log.lines;
    auto mannequin = Skeleton::Mannequin();
    EXPECT_EQ(mannequin->bones.size(), 16u);
    auto onDisk = LoadAsset<Skeleton>("anim/Mannequin.json");
    ASSERT_TRUE(onDisk);
    // Stops the test on a size mismatch, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(onDisk->bones.size(), mannequin->bones.size());
    for (size_t i = 0; i < mannequin->bones.size(); ++i)
        EXPECT_EQ(onDisk->bones[i].name, mannequin->bones[i].name);
    EXPECT_EQ(AvatarMask::Load("anim/masks/UpperBody")->bones, AvatarMask::UpperBody()->bones);

    int clips = 0;
    for (const std::string& address : ContentDatabase::Get().List("anim")) {
        Value doc;
        std::string error;
        ASSERT_TRUE(ContentDatabase::Get().ReadJson(address, doc, error)) << error;
        const std::string type = doc.Find("type")->AsString();
        if (type == "AnimationClip") {
            auto clip = AnimationClip::Load(address);
            ASSERT_TRUE(clip) << address;
            EXPECT_FALSE(clip->curves.empty()) << address;
            // The shooting range's targets swing their own "Board" bone.
            const bool rangeTarget = address.rfind("anim/range/", 0) == 0;
            // Find gives an index, and a negative one means the mannequin has no such bone.
            for (const BoneCurve& c : clip->curves)
                if (rangeTarget)
                    EXPECT_EQ(c.bone, "Board") << address;
                else
                    EXPECT_GE(mannequin->Find(c.bone), 0) << address << ": " << c.bone;
            ++clips;
        } else if (type == "DirectionalMixer") {
            auto mixer = DirectionalMixer::Load(address);
            ASSERT_TRUE(mixer) << address;
            // A mixer can load while one of its children does not, so each child clip is checked.
            for (const auto& c : mixer->Clips()) EXPECT_TRUE(c) << address;
        }
    }
    // Guards against a short or empty listing, with which the loop would pass having checked
    // little or nothing.
    EXPECT_GT(clips, 40);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
