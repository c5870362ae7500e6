/*
 * Plays two park minigames from start to finish, a dance song and a brick breaker, by steering a
 * booted city with simulated touch input. Both tests place the player a short way off, walk until
 * the minigame scene appears in the frame trace, play, leave, and then look for the player and the
 * HUD again. Step() runs one frame and returns a fresh Frame, so an older Frame says nothing about
 * the present. StepSeconds() moves time on without refreshing it, which is why a Step() follows
 * before values are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/minigames/brick_breaker/BrickBreakerController.h"
#include "game/minigames/dance/Conductor.h"
#include "game/minigames/dance/DanceStageManager.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/player/FrameTrace.h"
#include "game/ui/ButtonSection.h"
#include "tests/support/BootToCity.h"
#include "tests/support/TraceFrame.h"

namespace {

using engine::TouchControls;

// From the boot scene into the city with the tutorial done, onto the dance floor in the park:
// the song is danced with presses on its beats, paid, and left through the result board.
class DanceFloorScenario : public gridtown::testing::BootToCity {
protected:
    // Runs the base steps itself instead of calling BootToCity::SetUp, so that the tutorial record
    // is already stored when Boot() starts the game.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    // The touch controls are static and outlive a test. A failed ASSERT leaves the test body at
    // once, so held input is dropped here or it would steer the next test.
    void TearDown() override {
        TouchControls::SetAxis("Vertical", 0);
        TouchControls::ReleaseKey("DanceLeft");
        TouchControls::ReleaseKey("DanceRight");
        BootToCity::TearDown();
    }
    // The defaults double as "not in the sample": coins and game stay at -1 when the trace has no
    // number for them, and the flags stay false.
    struct Frame {
        glm::vec3 position{0};
        float coins = -1;
        bool miniScene = false;
        bool playerShown = false;
        bool hudShown = false;
        int game = -1;
    };
    // Position, coins, game, HUD and scenes come from one sample taken after the frame has run, so
    // they agree with each other. Only playerShown is read from the live character.
    Frame Step() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Frame f;
        f.position = gridtown::testing::TraceFrame::FromSample(v).position;
        if (const engine::Value* c = v.Find("coins"); c && !c->IsNull()) f.coins = float(c->AsDouble());
        if (const engine::Value* g = v.Find("minigame"); g && g->IsNumber()) f.game = int(g->AsDouble());
        if (const engine::Value* h = v.Find("hud"); h && h->IsObject())
            f.hudShown = h->Find("shown")->AsBool();
        // The sample lists scenes by name, and one match anywhere in the list is enough to set the
        // flag.
        if (const engine::Value* s = v.Find("scenes"); s && s->IsArray())
            for (size_t i = 0; i < s->Size(); ++i) f.miniScene |= s->At(i).AsString() == "minigame_scene";
        f.playerShown = Local() && Local()->GetGameObject().ActiveInHierarchy();
        return f;
    }
};

TEST_F(DanceFloorScenario, ANewPlayerDancesASongIsPaidAndLeaves) {
    engine::GameObject* floor = World().FindObjectByName("DanceFloor");
    ASSERT_NE(floor, nullptr);
    const glm::vec3 centre = floor->GetTransform().GetPosition();
    // South of the floor, walking north onto it (the camera looks up the street).
    Local()->MoveController()->SetPositionAndRotation(centre + glm::vec3(0, 0.2f, -9), glm::quat(1, 0, 0, 0));
    StepSeconds(1.0f);
    Frame f = Step();
    ASSERT_TRUE(f.playerShown);
    ASSERT_FALSE(f.miniScene);
    const float coinsBefore = f.coins;
    ASSERT_GE(coinsBefore, 0);

    TouchControls::SetAxis("Vertical", 1);
    int frame = 0;
    // Stops on the first frame that lists the minigame scene. The 300 frame limit turns a blocked
    // walk into a failure that reports where the player stood.
    for (; frame < 300 && !f.miniScene; ++frame) f = Step();
    TouchControls::SetAxis("Vertical", 0);
    ASSERT_TRUE(f.miniScene) << "the floor never launched; the player reached " << f.position.x << ", "
                             << f.position.z;
    EXPECT_FALSE(f.playerShown);
    EXPECT_EQ(f.game, 1);

    auto* host = MinigameManager::Instance();
    ASSERT_NE(host, nullptr);
    // The cast gives null if the host is running some other game, so the next check also proves
    // which minigame was launched.
    auto* game = dynamic_cast<DanceStageManager*>(host->CurrentGame());
    ASSERT_NE(game, nullptr);
    Conductor* conductor = game->gameAUController.Get();
    ASSERT_NE(conductor, nullptr);
    ASSERT_TRUE(conductor->HasSong());

    // Press each note's side as its beat comes, until the song has paid.
    int shownScoreFrames = 0, hidden = 0;
    bool pressed = false;
    // Ends when the song has paid, when the host drops this game, or after 3000 frames. A payout
    // of 0 looks the same as an unfinished song here, so the run depends on enough notes being
    // hit.
    for (frame = 0; frame < 60 * 50 && host->CurrentGame() == game && conductor->Money() == 0; ++frame) {
        // A key is held for exactly one Step() and released on the next pass, which presses
        // nothing new. Each note therefore gets its own key-down instead of one long hold.
        if (pressed) {
            TouchControls::ReleaseKey("DanceLeft");
            TouchControls::ReleaseKey("DanceRight");
            pressed = false;
        } else if (conductor->songStarted && !conductor->notes.empty() && conductor->notes.front()) {
            // Converts seconds of music into beats: at 120 BPM, 1.5 seconds in gives 1.5 * 120 /
            // 60 = beat 3.
            const float beat =
                conductor->musicWrapper->Time() * conductor->currentDanceStageTrackData->BPM / 60;
            // The window is measured in beats, not seconds: 0.15 of a beat at 120 BPM is 0.075
            // seconds either side. The front note is taken to be the one that currentNote counts,
            // so both must advance together.
            if (std::abs(beat - static_cast<float>(conductor->currentNote)) < 0.15f) {
                TouchControls::PressKey(conductor->notes.front()->Side() == 1 ? "DanceLeft" : "DanceRight");
                pressed = true;
            }
        }
        f = Step();
        ASSERT_TRUE(f.miniScene) << "frame " << frame;
        // Adds 1 for each frame with the player hidden. Because frame also goes up once per
        // completed pass, the two totals match only if the player was never shown.
        hidden += !f.playerShown;
        shownScoreFrames += f.hudShown;
    }
    const int notes = conductor->currentDanceStageTrackData->NumberBeatOnScreen;
    EXPECT_EQ(hidden, frame) << "the player stays hidden while dancing";
    EXPECT_EQ(shownScoreFrames, 0) << "the HUD gives way to the dance screen";
    EXPECT_EQ(conductor->score, 10.0f * notes) << "every note hit";
    // Every 20 points pay one coin, rounded down: 33 notes score 330, and 330 / 20 = 16.5 pays 16.
    const int paid = static_cast<int>(std::floor(conductor->score / 20));
    ASSERT_EQ(conductor->Money(), paid);
    f = Step();
    EXPECT_EQ(f.coins, coinsBefore + paid);

    // The count-up and the board's countdown, then Leave.
    ButtonSection* board = game->buttonSection.Get();
    ASSERT_NE(board, nullptr);
    // Waits until the Leave button exists, is interactable and sits on an active board, for at
    // most 900 frames.
    for (frame = 0; frame < 60 * 15 && !(board->BtnLeave.button && board->BtnLeave.button->IsInteractable() &&
                                         board->GetGameObject().ActiveInHierarchy());
         ++frame)
        f = Step();
    ASSERT_TRUE(board->GetGameObject().ActiveInHierarchy()) << "the result board is up";
    StepSeconds(0.3f);
    // Calls the button's handler directly, so no pointer input is involved. The frames that follow
    // give the minigame scene time to go.
    board->BtnLeaveEvt();
    for (frame = 0; frame < 10; ++frame) f = Step();
    EXPECT_FALSE(f.miniScene);
    EXPECT_TRUE(f.playerShown);
    EXPECT_EQ(f.game, -1);
    for (frame = 0; frame < 30; ++frame) f = Step();
    EXPECT_TRUE(f.hudShown) << "the HUD is back";
    // Compared again after leaving, so that a second payment on the way out would show.
    EXPECT_EQ(f.coins, coinsBefore + paid);
}

// The cabinet beside the floor: walked into from the north it starts the brick breaker with the
// arcade stick and buttons on the HUD; a volley fired with the A key chips the boxes; Exit
// brings the player back.
TEST_F(DanceFloorScenario, TheCabinetBesideTheFloorRunsTheBrickBreaker) {
    engine::GameObject* cabinet = World().FindObjectByName("ArcadeCabinet_02");
    ASSERT_NE(cabinet, nullptr);
    const glm::vec3 at = cabinet->GetTransform().GetPosition();
    // Starts 5 units along +z from the cabinet, so the axis value of -1 below walks the player
    // back towards it.
    Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, 5), glm::quat(1, 0, 0, 0));
    StepSeconds(1.0f);
    Frame f = Step();
    ASSERT_FALSE(f.miniScene);
    TouchControls::SetAxis("Vertical", -1);
    int frame = 0;
    for (; frame < 300 && !f.miniScene; ++frame) f = Step();
    TouchControls::SetAxis("Vertical", 0);
    ASSERT_TRUE(f.miniScene) << "the cabinet never launched; the player reached " << f.position.x << ", "
                             << f.position.z;
    EXPECT_EQ(f.game, 3);
    EXPECT_FALSE(f.playerShown);
    for (frame = 0; frame < 10; ++frame) f = Step();
    engine::GameObject* arcade = World().FindObjectByName("ArcadeUI", true);
    ASSERT_NE(arcade, nullptr);
    EXPECT_TRUE(arcade->ActiveInHierarchy()) << "the arcade stick and buttons are up";
    EXPECT_FALSE(f.hudShown);

    auto* game = dynamic_cast<BrickBreakerController*>(MinigameManager::Instance()->CurrentGame());
    ASSERT_NE(game, nullptr);
    TouchControls::PressKey("q");
    // One frame with the key down has to be enough, since the volley is checked straight after the
    // release.
    Step();
    TouchControls::ReleaseKey("q");
    EXPECT_TRUE(game->ballcanon->VolleyRunning());
    EXPECT_EQ(game->spawner->index, 3);
    for (frame = 0; frame < 50 * 5; ++frame) f = Step();
    // Inactive boxes add nothing, so the total falls both when a box loses hit points and when it
    // is knocked out altogether.
    int hp = 0;
    for (const auto& b : game->spawner->boxes)
        if (b && b->GetGameObject().ActiveInHierarchy()) hp += b->hp;
    EXPECT_LT(hp, 70) << "the volley chipped the boxes";

    game->QuitGame();
    for (frame = 0; frame < 10; ++frame) f = Step();
    EXPECT_FALSE(f.miniScene);
    EXPECT_TRUE(f.playerShown);
    // This is the pointer found during the game, so the arcade controls must be hidden on exit,
    // not destroyed.
    EXPECT_FALSE(arcade->ActiveInHierarchy());
    for (frame = 0; frame < 30; ++frame) f = Step();
    EXPECT_TRUE(f.hudShown);
}

}  // namespace
