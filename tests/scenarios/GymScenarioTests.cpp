/*
 * Drives one full visit to the gym in the booted city and checks it from the outside: the player
 * walks in, picks the push-up race from the list, plays it on the keyboard, is paid, leaves and
 * walks away. Each step of the world yields a fresh sample of the frame trace, and the test
 * compares those samples with the live gym, list and race objects. The stages depend on each
 * other, since the list must open before a job can be taken and the race must end before its
 * result board can be left. Waiting loops are capped, so a stage that never arrives fails an
 * assertion and does not hang.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchControls.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/minigames/gym/WorkoutGameManager.h"
#include "game/minigames/gym/WorkoutInteractive.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/player/FrameTrace.h"
#include "game/ui/ButtonSection.h"
#include "tests/support/BootToCity.h"
#include "tests/support/EventTape.h"
#include "tests/support/TraceFrame.h"

namespace {

using engine::TouchControls;

// From the boot scene to the gym's front, into its workout list, through a push-up race played
// on the arrow keys at the strokes' hit points, paid, and back out to the street.
class GymScenario : public gridtown::testing::BootToCity {
protected:
    // Calls the world fixture's setup directly because the tutorial record has to be seeded after
    // it and before Boot.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    // The axes are set through static calls, not on an object of this fixture, so they are zeroed
    // here to keep a held direction from reaching the next test.
    void TearDown() override {
        TouchControls::SetAxis("Horizontal", 0);
        TouchControls::SetAxis("Vertical", 0);
        BootToCity::TearDown();
    }
    struct Frame {
        glm::vec3 position{0};
        // Stays -1 when the trace has no coin value, which the test's check for at least 0 then
        // catches.
        float coins = -1;
        bool miniScene = false;
        bool playerShown = false;
        bool hudShown = false;
    };
    Frame Step() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Frame f;
        f.position = gridtown::testing::TraceFrame::Read(World()).position;
        if (const engine::Value* c = v.Find("coins"); c && !c->IsNull()) f.coins = float(c->AsDouble());
        // Several scenes can be listed at once, so one match anywhere in the list is enough.
        if (const engine::Value* s = v.Find("scenes"); s && s->IsArray())
            for (size_t i = 0; i < s->Size(); ++i) f.miniScene |= s->At(i).AsString() == "minigame_scene";
        if (const engine::Value* h = v.Find("hud"); h && h->IsObject())
            if (const engine::Value* shown = h->Find("shown")) f.hudShown = shown->AsBool();
        f.playerShown = Local() && Local()->GetGameObject().ActiveInHierarchy();
        return f;
    }
    // A failed ASSERT in this helper or in Key returns from the helper only; the test body carries
    // on after it.
    void Script(const std::string& address) {
        const std::string path = (engine::ContentDatabase::Get().Root() / address).string();
        ASSERT_TRUE(engine::InputSystem::Current()->RunScriptFile(path)) << path;
    }
    void Key(const std::string& name, bool down) {
        engine::KeyCode code = engine::KeyCode::None;
        ASSERT_TRUE(engine::KeyCodeFromName(name, code)) << name;
        // The event is only queued, so a frame must be stepped before its effect can be seen.
        engine::InputSystem::Current()->Queue(engine::InputEvent::KeyEvent(code, down));
    }
    // Down for one frame; the race reads the press on the frame after, so that one is stepped too.
    Frame Tap(const std::string& name) {
        Key(name, true);
        Step();
        Key(name, false);
        return Step();
    }
};

TEST_F(GymScenario, TheRaceIsWalkedIntoWonPaidAndLeft) {
    engine::GameObject* gymObj = World().FindObjectByName("Gym_00");
    ASSERT_NE(gymObj, nullptr);
    auto* gym = gymObj->GetComponent<WorkoutInteractive>();
    ASSERT_NE(gym, nullptr);
    UIWorkoutCanvas* list = gym->workoutCanvas.Get();
    ASSERT_NE(list, nullptr);
    const glm::vec3 spot = gymObj->GetTransform().GetPosition();
    // The gym's local -z axis turned into world space. The check below, over 0.9, allows it to lie
    // up to about 26 degrees off +x.
    const glm::vec3 street = gymObj->GetTransform().GetRotation() * glm::vec3(0, 0, -1);
    ASSERT_GT(street.x, 0.9f) << "the walk script heads for a gym whose street side is +x";

    // Starts 3.5 m out on the street side, so the scripted walk has ground to cover before the
    // list may open.
    Local()->MoveController()->SetPositionAndRotation(spot + glm::vec3(0, 0.2f, 0) + street * 3.5f,
                                                      glm::quat(1, 0, 0, 0));
    StepSeconds(1.0f);
    Frame f = Step();
    const float coinsBefore = f.coins;
    ASSERT_GE(coinsBefore, 0);
    ASSERT_FALSE(list->GetGameObject().ActiveSelf());

    Script("input/GymWalkIn.json");
    for (int frame = 0; frame < 300 && !list->GetGameObject().ActiveSelf(); ++frame) f = Step();
    ASSERT_TRUE(list->GetGameObject().ActiveSelf()) << "the list never opened; the player reached " << f.position.x
                                                     << ", " << f.position.z;
    f = Step();
    EXPECT_FALSE(f.playerShown);
    EXPECT_FALSE(f.hudShown);
    EXPECT_TRUE(gym->cameraView->ActiveSelf());
    ASSERT_EQ(list->slotList.size(), 6u);
    EXPECT_EQ(list->slotList[0]->jobNameText->GetText(), "Push-up race");
    EXPECT_TRUE(list->slotList[0]->mainButton->interactable);
    // Only the first row can be chosen; the other five must be present but locked.
    for (size_t i = 1; i < 6; ++i) EXPECT_FALSE(list->slotList[i]->mainButton->interactable) << "row " << i;

    list->slotList[0]->mainButton->onClick.Invoke();
    Step();
    EXPECT_TRUE(list->jobDescriptionPage->ActiveSelf());
    EXPECT_EQ(list->jobTitle->GetText(), "Push-up race");
    // A shorter race than the gym's 30 s keeps the city's frames within the suite's time.
    auto workout = engine::ContentDatabase::Get().LoadAsset<GameWorkoutData>("data/minigames/gym/PushUpRace.json");
    ASSERT_NE(workout, nullptr);
    // Has to be shortened before Take is clicked, because that click launches the race.
    workout->GameTime = 8;
    gridtown::testing::EventTape countdown;
    // Watching starts before the click so that no countdown text is missed; the texts are later
    // compared as an exact sequence.
    countdown.Watch(UIEvent::OnInstructionNotification, [](const std::string& text, bool) { return text; });
    list->takeJobButton->onClick.Invoke();
    for (int frame = 0; frame < 240 && !f.miniScene; ++frame) f = Step();
    ASSERT_TRUE(f.miniScene) << "Take launched nothing";
    // The cast gives null if a different kind of minigame was launched, so the next assertion also
    // checks the type.
    auto* game = dynamic_cast<WorkoutGameManager*>(MinigameManager::Instance()->CurrentGame());
    ASSERT_NE(game, nullptr);
    WorkoutGameBase* race = game->baseGame.Get();
    ASSERT_NE(race, nullptr);
    EXPECT_FALSE(gym->targetGymReceptionist->ActiveSelf());
    EXPECT_TRUE(gym->supporterNPC->ActiveSelf());

    for (int frame = 0; frame < 60 * 8 && !race->_gameStart; ++frame) f = Step();
    ASSERT_TRUE(race->_gameStart);
    EXPECT_EQ(countdown.entries, (std::vector<std::string>{"2", "1", "START"}));

    // The start press, then each stroke's next key just past its hit point.
    int lastReps = 0;
    // Keeps start presses apart. After one, this is false, so if the player still has not started,
    // the next pass takes the last branch, steps one idle frame and sets it again; only then can
    // the start key be pressed a second time.
    bool waitingStart = true;
    for (int frame = 0; frame < 60 * 40 && race->_gameStart; ++frame) {
        const auto& keys = race->keys;
        if (!race->_playerStart && !race->IsResting() && waitingStart) {
            f = Tap(keys[race->_keyIndex].keyCode);
            waitingStart = false;
        } else if (race->_playerStart) {
            const auto& next = keys[race->nextKey];
            // The margin puts the press clearly past the hit point: with a threshold of 0.80 the
            // key goes down once the path reaches 0.85.
            if (next.NormalizePath() >= next.HitPointThreshold + 0.05f) {
                f = Tap(next.keyCode);
                waitingStart = true;
            } else {
                f = Step();
            }
        } else {
            waitingStart = true;
            f = Step();
        }
        // The minigame scene must stay loaded while the race runs; it may be gone only on the
        // frame that ends the race.
        ASSERT_TRUE(f.miniScene || !race->_gameStart) << "frame " << frame;
        ASSERT_GE(race->_registeredRep, lastReps) << "frame " << frame;
        lastReps = race->_registeredRep;
    }
    // The loop also ends at its frame cap, so this tells a finished race from one that ran out of
    // frames.
    ASSERT_FALSE(race->_gameStart) << "the race never ended";
    EXPECT_GT(race->_registeredRep, race->AIRegisteredRep);
    EXPECT_GT(race->_registeredRep, 8);
    // Steps once more after the race ends, so the coins are read from a fresh sample and not from
    // the last race frame.
    f = Step();
    EXPECT_EQ(race->moneyRewarded, 200);
    EXPECT_EQ(f.coins, coinsBefore + 200);
    ASSERT_TRUE(game->visualController->resultBoard.Shown());
    ButtonSection* board = game->visualController->resultBoard.buttonSection.Get();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->WinSection->ActiveSelf());

    StepSeconds(5.5f);  // the leave button's countdown
    board->BtnLeave.button->onClick.Invoke();
    // Runs all 240 frames instead of stopping at the first sign of the street, so the checks below
    // see the settled state and would notice a late second payment.
    for (int frame = 0; frame < 60 * 4; ++frame) f = Step();
    EXPECT_FALSE(f.miniScene);
    EXPECT_TRUE(f.playerShown);
    EXPECT_TRUE(f.hudShown);
    EXPECT_FALSE(gym->cameraView->ActiveSelf());
    EXPECT_TRUE(gym->targetGymReceptionist->ActiveSelf());
    EXPECT_FALSE(gym->supporterNPC->ActiveSelf());
    EXPECT_EQ(f.coins, coinsBefore + 200) << "leaving pays nothing more";

    Script("input/GymWalkOut.json");
    for (int frame = 0; frame < 120; ++frame) f = Step();
    // Measured on the ground plane, ignoring height. The list must also stay closed, so walking
    // off does not count as another visit.
    EXPECT_GT(glm::distance(glm::vec2(f.position.x, f.position.z), glm::vec2(spot.x, spot.z)), 2.5f);
    EXPECT_FALSE(list->GetGameObject().ActiveSelf());
    EXPECT_TRUE(f.playerShown);
}

}  // namespace
