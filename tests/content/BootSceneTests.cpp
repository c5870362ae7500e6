/*
 * Boots the Boot scene in a test world and checks it 0.4 and 0.7 seconds in, so its routine must
 * finish between the two, adding a second scene while Boot stays active.
 */
#include <gtest/gtest.h>

#include "app/demo/BootDemo.h"
#include "tests/support/WorldFixture.h"

namespace {

using BootScene = gridtown::testing::WorldFixture;

TEST_F(BootScene, StartsRunsItsRoutineAndLoadsTheSecondSceneAdditively) {
    ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
    auto* boot = World().FindObjectOfType<gridtown::BootDemo>();
    ASSERT_NE(boot, nullptr);
    StepSeconds(0.4f);
    EXPECT_FALSE(boot->loaded);
    StepSeconds(0.3f);
    EXPECT_TRUE(boot->loaded);
    EXPECT_EQ(World().Scenes().SceneCount(), 2u);
    EXPECT_EQ(World().Scenes().ActiveSceneName(), "Boot");
    EXPECT_NE(World().FindObjectOfType<gridtown::Spinner>(), nullptr);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
