// The rig description an animation player builds from its transforms.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/anim/AnimTestSupport.h"

namespace anim_test {
namespace {

class RuntimeSkeleton : public AnimFixture {};

TEST_F(RuntimeSkeleton, ThePlayersRigListsTheBonesParentsFirstWithTheirBindPoses) {
    // A turned bone before the player binds: that rotation is its bind pose.
    const auto chestTurn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    player->FindBone(engine::bones::Chest)->SetLocalRotation(chestTurn);
    player->Rebind();
    const engine::Skeleton& rig = player->GetSkeleton();
    const auto mannequin = engine::Skeleton::Mannequin();
    ASSERT_EQ(rig.bones.size(), mannequin->bones.size());
    std::string error;
    EXPECT_TRUE(rig.Validate(error)) << error;
    for (const engine::BoneInfo& want : mannequin->bones) {
        const int i = rig.Find(want.name);
        ASSERT_GE(i, 0) << want.name;
        EXPECT_EQ(rig.bones[i].parent, want.parent) << want.name;
        EXPECT_EQ(rig.bones[i].position, want.position) << want.name;
        // The bind pose in the root's space is where the bone stands under the character.
        const glm::vec3 inRoot(rig.BindPoseInRoot(i)[3]);
        const glm::vec3 actual =
            glm::vec3(glm::inverse(character->GetTransform().LocalToWorld()) *
                      glm::vec4(player->FindBone(want.name)->GetPosition(), 1));
        EXPECT_LT(glm::distance(inRoot, actual), 1e-4f) << want.name;
    }
    EXPECT_GT(std::abs(glm::dot(rig.bones[rig.Find(engine::bones::Chest)].rotation, chestTurn)), 0.9999f);
}

}  // namespace
}  // namespace anim_test
