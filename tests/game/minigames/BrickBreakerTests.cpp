/*
 * Plays the brick breaker from its content template and checks aiming, firing, scoring and the
 * three ways a run ends. SetUp launches the game through a MinigameManager and keeps raw pointers
 * to the controller, its cannon and its box spawner. The tests call the controller or change box
 * hit points directly, step the world, and read the results back from public fields. The stick
 * axis and the time scale are shared by the whole process, so TearDown resets both.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "game/minigames/brick_breaker/BrickBreakerController.h"
#include "game/minigames/host/MinigameManager.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

using namespace BrickBracker;

// The brick breaker's template from content, launched by a host in a bare world.
class BrickBreakerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        World().AddSystem(std::make_unique<engine::InputSystem>());
        host = CreateObject("Host")->AddComponent<MinigameManager>();
        host->miniGameLibrary =
            engine::ContentDatabase::Get().LoadAsset<MiniGameLibrary>("data/minigames/MiniGameLibrary.json");
        ASSERT_NE(host->miniGameLibrary, nullptr);
        host->CreateMiniGame("brick_breaker", nullptr);
        game = dynamic_cast<BrickBreakerController*>(host->CurrentGame());
        ASSERT_NE(game, nullptr);
        cannon = game->ballcanon.Get();
        spawner = game->spawner.Get();
        ASSERT_NE(cannon, nullptr);
        ASSERT_NE(spawner, nullptr);
        StepFrames(1);
        ClearLog();
    }
    void TearDown() override {
        // A test may end with the stick still held or with time stopped by the lose screen, and
        // both would carry over into the next test.
        engine::TouchControls::SetAxis("Horizontal", 0);
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // Skips null references and boxes that are not active in the hierarchy, so a fresh row gives 7
    // x 10 = 70.
    int TotalHp() const {
        int hp = 0;
        for (const auto& b : spawner->boxes)
            if (b && b->GetGameObject().ActiveInHierarchy()) hp += b->hp;
        return hp;
    }

    MinigameManager* host = nullptr;
    BrickBreakerController* game = nullptr;
    Ballcanon* cannon = nullptr;
    BoxSpawner* spawner = nullptr;
};

TEST_F(BrickBreakerTest, ItStartsWithARowOfSevenBoxesFourShotsAndTheArcadeRate) {
    EXPECT_EQ(host->currentFrameRate, 60);
    EXPECT_EQ(spawner->boxes.size(), 7u);
    EXPECT_EQ(TotalHp(), 70);
    EXPECT_EQ(spawner->index, 4);
    EXPECT_EQ(spawner->shoot->text, "Shot: x4");
    for (const auto& b : spawner->boxes) {
        const glm::vec3 p = b->GetTransform().GetPosition();
        EXPECT_GE(p.y, 2);
        EXPECT_LE(p.y, 7);
    }
}

TEST_F(BrickBreakerTest, HoldingTheStickRightForTwoSecondsStopsTheAimAtMinusFifty) {
    engine::TouchControls::SetAxis("Horizontal", 1);
    // The aim turns about 50 degrees a second and right is negative. After 1 s it is near the
    // limit, and another 1.1 s must not carry it past -50.
    StepSeconds(1.0f);
    EXPECT_NEAR(cannon->currentRatio, -50, 2.5f);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(cannon->currentRatio, -50);
    // A turn by angle a makes the up vector (-sin a, cos a), so atan2(-x, y) gives a back. At -50
    // degrees, up is about (0.77, 0.64).
    const glm::vec3 up = cannon->lookAt->Up();
    EXPECT_NEAR(glm::degrees(std::atan2(-up.x, up.y)), -50, 0.01f);
}

TEST_F(BrickBreakerTest, AVolleyOfTenLastsFourPointEightSecondsAndChipsTheBoxes) {
    game->shot();
    EXPECT_TRUE(cannon->VolleyRunning());
    EXPECT_EQ(spawner->index, 3);
    StepSeconds(1.0f);
    game->shot();  // ignored while the volley runs
    EXPECT_EQ(spawner->index, 3);
    // Now 4.6 s into the volley; the next 0.3 s makes 4.9 s, so the two checks bracket the 4.8 s
    // end.
    StepSeconds(3.6f);
    EXPECT_TRUE(cannon->VolleyRunning());
    StepSeconds(0.3f);
    EXPECT_FALSE(cannon->VolleyRunning());
    EXPECT_EQ(cannon->currentball, 10);
    EXPECT_LT(TotalHp(), 70) << "balls fired straight up meet the box above the cannon";
}

TEST_F(BrickBreakerTest, ABoxGoesAfterTenHitsAndScoresTenAtTheEndOfTheTurn) {
    // Taken before the hits because the tenth one removes the box from the list, while the object
    // is still read afterwards.
    Box* box = spawner->boxes.front().Get();
    for (int i = 0; i < 9; ++i) box->ReduceHp(1);
    EXPECT_TRUE(box->GetGameObject().ActiveSelf());
    box->ReduceHp(1);
    EXPECT_FALSE(box->GetGameObject().ActiveSelf());
    EXPECT_EQ(spawner->boxes.size(), 6u);
    game->Suspend();
    EXPECT_EQ(spawner->pnb, 10);
    EXPECT_EQ(spawner->pointNumber->text, "Point: 10");
}

TEST_F(BrickBreakerTest, FourVolleysWithoutClearingLoseAndAFifthShotIsIgnored) {
    for (const auto& b : spawner->boxes) b->hp = 1000;
    for (int v = 0; v < 4; ++v) {
        game->shot();
        // Longer than the 4.8 s volley, since a shot called while balls are still being fired
        // would be ignored.
        StepSeconds(5.0f);
    }
    EXPECT_EQ(spawner->index, 0);
    EXPECT_TRUE(game->gamePlay->over->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    game->shot();
    EXPECT_EQ(spawner->index, 0);
    EXPECT_FALSE(cannon->VolleyRunning());
}

TEST_F(BrickBreakerTest, ClearingEveryBoxWinsBeforeTheShotsAreCounted) {
    for (const auto& b : spawner->boxes) b->hp = 1;
    // Loops over a copy, because ReduceHp removes a finished box from spawner->boxes and would
    // upset a loop over the list itself.
    for (auto boxes = spawner->boxes; const auto& b : boxes) b->ReduceHp(1);
    game->Suspend();
    EXPECT_TRUE(game->gamePlay->win->ActiveSelf());
    // Points go by the box, not by the hits it took: seven boxes at 10 each, although they had 1
    // hit point.
    EXPECT_EQ(spawner->pnb, 70);
}

TEST_F(BrickBreakerTest, ExitLeavesThroughTheHostWithTimeRunningAgain) {
    game->Pause();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    game->QuitGame();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(host->CurrentGame(), nullptr);
    StepFrames(2);
    EXPECT_EQ(World().Scenes().GetSceneByName("minigame_scene"), nullptr);
}

}  // namespace
}  // namespace gridtown::testing
