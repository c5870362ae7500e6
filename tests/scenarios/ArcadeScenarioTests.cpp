#include <gtest/gtest.h>

#include <string>

#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/minigames/flappy_game/FlappyController.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/minigames/plane_shooter/MinigameController.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"
#include "tests/support/TraceFrame.h"

namespace {

using engine::TouchControls;

// From the boot scene into the city, up to an arcade cabinet on the street, played through
// the cabinet's keys and left back to the pavement.
class ArcadeScenario : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    void TearDown() override {
        TouchControls::SetAxis("Vertical", 0);
        TouchControls::SetAxis("Horizontal", 0);
        TouchControls::ReleaseKey("q");
        BootToCity::TearDown();
    }
    struct Frame {
        glm::vec3 position{0};
        float coins = -1;
        bool miniScene = false;
        bool playerShown = false;
        int game = -1;
    };
    Frame Step() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Frame f;
        f.position = gridtown::testing::TraceFrame::FromSample(v).position;
        if (const engine::Value* c = v.Find("coins"); c && !c->IsNull()) f.coins = float(c->AsDouble());
        if (const engine::Value* g = v.Find("minigame"); g && g->IsNumber()) f.game = int(g->AsDouble());
        if (const engine::Value* s = v.Find("scenes"); s && s->IsArray())
            for (size_t i = 0; i < s->Size(); ++i) f.miniScene |= s->At(i).AsString() == "minigame_scene";
        f.playerShown = Local() && Local()->GetGameObject().ActiveInHierarchy();
        return f;
    }
    // In front of the cabinet, walking into it until its game opens.
    Frame WalkUpTo(const char* cabinetName) {
        engine::GameObject* cabinet = World().FindObjectByName(cabinetName);
        EXPECT_NE(cabinet, nullptr);
        if (!cabinet) return {};
        cabinetAt = cabinet->GetTransform().GetPosition();
        // The cabinet stands with its back to the facade.
        const glm::vec3 front = cabinet->GetTransform().GetRotation() * glm::vec3(0, 0, -1);
        Local()->MoveController()->SetPositionAndRotation(cabinetAt + glm::vec3(0, 0.2f, 0) + front * 5.0f,
                                                          glm::quat(1, 0, 0, 0));
        StepSeconds(1.0f);
        Frame f = Step();
        EXPECT_FALSE(f.miniScene);
        TouchControls::SetAxis("Vertical", front.z > 0 ? -1.0f : 1.0f);
        for (int frame = 0; frame < 300 && !f.miniScene; ++frame) f = Step();
        TouchControls::SetAxis("Vertical", 0);
        return f;
    }
    void Tap() {
        TouchControls::PressKey("q");
        Step();
        TouchControls::ReleaseKey("q");
    }
    glm::vec3 cabinetAt{0};
};

// The flappy cabinet: A on the prompt starts the run, flaps on a timer until a column or the
// ground ends it, the board pays ten coins a point and Quit brings the player back.
TEST_F(ArcadeScenario, TheFlappyCabinetIsPlayedPaidAndLeft) {
    Frame f = Step();
    const float coinsBefore = f.coins;
    ASSERT_GE(coinsBefore, 0);
    f = WalkUpTo("ArcadeCabinet_01");
    ASSERT_TRUE(f.miniScene) << "the cabinet never launched; the player reached " << f.position.x << ", "
                             << f.position.z;
    EXPECT_FALSE(f.playerShown);
    auto* game = dynamic_cast<FlappyGame::MinigameController*>(MinigameManager::Instance()->CurrentGame());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(f.game, game->Id());
    for (int frame = 0; frame < 30; ++frame) {
        f = Step();
        ASSERT_EQ(game->Status(), MinigameStatus::IS_STARTED) << "frame " << frame;
    }

    Tap();
    int frame = 0;
    for (; frame < 60 * 60 && game->Status() != MinigameStatus::GAMEOVER; ++frame) {
        ASSERT_EQ(game->Status(), MinigameStatus::RUNNING) << "frame " << frame;
        if (frame % 24 == 0) TouchControls::PressKey("q");
        StepFrames(1);  // the status is all this loop checks: no trace sample
        TouchControls::ReleaseKey("q");
    }
    ASSERT_EQ(game->Status(), MinigameStatus::GAMEOVER) << "the bird never hit anything";
    const float earned = game->currentCoin;
    EXPECT_EQ(earned, std::min(game->currentPoint * 10, float(game->maxCoin)));
    f = Step();
    EXPECT_EQ(f.coins, coinsBefore + earned);
    EXPECT_TRUE(game->gameController->gameover->ActiveInHierarchy());
    EXPECT_EQ(engine::Prefs::GetFloat(FlappyGame::MinigameController::high_score), game->currentPoint);

    // Right to Quit, then A.
    TouchControls::SetAxis("Horizontal", 1);
    f = Step();
    TouchControls::SetAxis("Horizontal", 0);
    Tap();
    for (frame = 0; frame < 10; ++frame) f = Step();
    EXPECT_FALSE(f.miniScene);
    EXPECT_TRUE(f.playerShown);
    EXPECT_EQ(f.game, -1);
    EXPECT_LT(glm::distance(f.position, cabinetAt), 6.0f) << "back at the cabinet";
    EXPECT_EQ(f.coins, coinsBefore + earned) << "quitting after the board pays nothing more";
}

// The plane shooter cabinet: the stick sweeps the plane left and right while it fires on its own
// until the formations shoot it down; the board pays the coins caught and Quit pays nothing more.
TEST_F(ArcadeScenario, ThePlaneShooterCabinetIsPlayedUntilShotDownPaidAndLeft) {
    Frame f = Step();
    const float coinsBefore = f.coins;
    ASSERT_GE(coinsBefore, 0);
    f = WalkUpTo("ArcadeCabinet_00");
    ASSERT_TRUE(f.miniScene) << "the cabinet never launched; the player reached " << f.position.x << ", "
                             << f.position.z;
    EXPECT_FALSE(f.playerShown);
    auto* game = dynamic_cast<MinigameController*>(MinigameManager::Instance()->CurrentGame());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(f.game, game->Id());

    int frame = 0;
    for (; frame < 60 * 120 && game->Status() != MinigameStatus::GAMEOVER; ++frame) {
        ASSERT_EQ(game->Status(), MinigameStatus::RUNNING) << "frame " << frame;
        // Sweeps of 1.5 s each way, drifting up and down.
        const int phase = (frame / 90) % 4;
        TouchControls::SetAxis("Horizontal", phase == 0 || phase == 3 ? 1.0f : -1.0f);
        TouchControls::SetAxis("Vertical", phase < 2 ? 0.3f : -0.3f);
        StepFrames(1);  // the status is all this loop checks: no trace sample
    }
    TouchControls::SetAxis("Horizontal", 0);
    TouchControls::SetAxis("Vertical", 0);
    ASSERT_EQ(game->Status(), MinigameStatus::GAMEOVER) << "the plane was never shot down";
    EXPECT_GT(game->currentPoint, 0) << "the plane shot something down on the way";
    const float earned = game->currentCoin;
    f = Step();
    EXPECT_EQ(f.coins, coinsBefore + earned);

    // Right to Quit, then A.
    TouchControls::SetAxis("Horizontal", 1);
    f = Step();
    TouchControls::SetAxis("Horizontal", 0);
    Tap();
    for (frame = 0; frame < 10; ++frame) f = Step();
    EXPECT_FALSE(f.miniScene);
    EXPECT_TRUE(f.playerShown);
    EXPECT_EQ(f.game, -1);
    EXPECT_LT(glm::distance(f.position, cabinetAt), 6.0f) << "back at the cabinet";
    EXPECT_EQ(f.coins, coinsBefore + earned) << "quitting after the board pays nothing more";
}

}  // namespace
