/*
 * Covers the gym game from a single key stroke up to the street around it. The fixtures build on
 * one another in size: a race wired in code and driven by hand, the display alone, the race under
 * a manager with its result board and ads, and the workout list that launches games through a
 * host. Race tests advance the world and the race clock together, and often set reps and remaining
 * time directly to reach an ending in one frame. The last tests check that the player, HUD, camera
 * and gym staff come back after a game quits or fails to start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/UIEvent.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/gym/UIGymGameplayVisualController.h"
#include "game/minigames/gym/UIWorkoutCanvas.h"
#include "game/minigames/gym/WorkoutDataLibrary.h"
#include "game/minigames/gym/WorkoutGameBase.h"
#include "game/minigames/gym/WorkoutGameManager.h"
#include "game/minigames/gym/WorkoutInteractive.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/ButtonSection.h"
#include "game/characters/CharacterInteractor.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/ui/UIGamePlayManager.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

using StrokeResult = WorkoutGameBase::StrokeResult;

// Stroke of 1 s with its hit point at 0.6.
TEST(GymStroke, PressesAndSilenceAreJudgedByProgressAndLateness) {
    // One row is one call of UpdateStroke on a fresh stroke. A key of -1 goes with the rows where
    // nothing is pressed.
    struct Case {
        const char* what;
        float elapsed;  // seconds since the stroke began
        float speed;
        bool pressed;
        int key;
        StrokeResult expected;
    };
    // Lateness is measured in stroke time, elapsed times speed, and not in plain seconds. At speed
    // 1, 1.15 is still tolerated and 1.25 is a miss. At speed 2, 0.65 s gives 1.3 and misses,
    // while 0.55 s gives 1.1 and does not. In the last row 0.31 s gives 0.62, just past the hit
    // point at 0.6.
    const Case cases[] = {
        {"right key past the hit point", 0.7f, 1, true, 2, StrokeResult::Hit},
        {"right key at the hit point", 0.6f, 1, true, 2, StrokeResult::Hit},
        {"right key before the hit point", 0.5f, 1, true, 2, StrokeResult::Miss},
        {"wrong key past the hit point", 0.7f, 1, true, 1, StrokeResult::Miss},
        {"no press inside the stroke", 0.9f, 1, false, -1, StrokeResult::None},
        {"no press 0.15 s after the end", 1.15f, 1, false, -1, StrokeResult::None},
        {"no press 0.25 s after the end", 1.25f, 1, false, -1, StrokeResult::Miss},
        {"at speed 2, 0.15 s after the end", 0.5f + 0.15f, 2, false, -1, StrokeResult::Miss},
        {"at speed 2, 0.05 s after the end", 0.5f + 0.05f, 2, false, -1, StrokeResult::None},
        {"at speed 2, past the hit point", 0.31f, 2, true, 2, StrokeResult::Hit},
    };
    for (const Case& c : cases) {
        // A new key for each row, so that no progress carries over from the row before.
        WorkoutGameBase::PatternKey key;
        key.KeyIndex = 2;
        key.HitPointThreshold = 0.6f;
        key.ResetStroke();
        EXPECT_EQ(key.UpdateStroke(c.pressed, c.key, c.elapsed, c.speed), c.expected) << c.what;
        // A stroke missed through silence also starts over from 0. Misses caused by a press are
        // left out of this check.
        if (c.expected == StrokeResult::Miss && !c.pressed) EXPECT_EQ(key.currentTime, 0) << c.what;
    }
}

// A race built in code: four keys with indicators, both characters without animation.
class GymRace : public WorldFixture {
protected:
    // The step handed to the race's own clock, 60 to the second. Frame counts in these tests are
    // based on it: 120 frames are 2 s.
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        WorldFixture::SetUp();
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        engine::GameObject* root = CreateObject("Race");
        display = CreateObject("Display")->AddComponent<UIGymGameplayVisualController>();
        display->Target = CreateObject("Marker")->AddComponent<engine::RectTransform>();
        display->canvasGroup = CreateObject("Keys")->AddComponent<engine::CanvasGroup>();
        // Places the four keys 100 apart. Each indicator's index matches a KeyIndex below, which
        // InitGame insists on.
        for (int i = 0; i < 4; ++i) {
            auto* target = CreateObject("Key" + std::to_string(i))->AddComponent<engine::RectTransform>();
            target->SetAnchoredPosition(glm::vec2(100.0f * i, 0));
            display->indicators.push_back(ButtonIndicator{i, target, nullptr});
        }
        race = root->AddComponent<WorkoutGameBase>();
        race->visualController = display;
        // Each key has a stroke of 1 s with its hit point at 0.6.
        for (int i = 0; i < 4; ++i) race->keys.push_back(WorkoutGameBase::PatternKey{i, 1, 0.6f});
        race->_AIRestTimePerRep = 2;
        race->_TimeToCompleteRegisteredRep = 1;
        // The race borrows this generator. Its fixed seed makes the key draws the same on each
        // run.
        race->rng = &rng;
        data = std::make_shared<GameWorkoutData>();
        data->CountdownSecond = 3;
        data->GameTime = 30;
        // The reward names the same currency as the profile entry added above; a name the profile
        // lacks cannot be paid.
        data->Reward = {PlayerCurrency{"COIN_TYPE", 100}};
        StepFrames(1);
    }
    // The race's clock, driven as the host drives it.
    void Frame(int n = 1) {
        // Steps the world first and then the race, so display and events see one world frame for
        // each step of the race.
        for (int i = 0; i < n; ++i) {
            StepFrames(1);
            race->UpdateLoop(kDt);
        }
    }
    // Straight to racing, without the countdown.
    void Racing() {
        ASSERT_TRUE(race->InitGame(data));
        race->TriggerGameStart();
        // Waits out the 3 s countdown and the further 3 s between START and the race, with 0.05 s
        // to spare. These steps do not go through Frame, so UpdateLoop is not called here.
        StepSeconds(6.05f);
        ASSERT_TRUE(race->_gameStart);
    }
    // Takes a position in the keys table, not a KeyIndex. TriggerInput only records the press; the
    // UpdateLoop call inside Frame judges it, so one frame must follow.
    void Press(int keyIndex) {
        race->TriggerInput(race->keys[keyIndex].KeyIndex);
        Frame();
    }
    // Waits until the next key's stroke has passed its hit point, then presses it.
    void HitNext() {
        // Waits for 0.65 and not 0.6, to be clearly past the hit point. The limit of 600 frames,
        // 10 s, stops a stroke that never advances from hanging the test.
        for (int i = 0; i < 600 && race->keys[race->nextKey].NormalizePath() < 0.65f; ++i) Frame();
        Press(race->nextKey);
    }
    float Coins() { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }

    engine::RandomGenerator rng{7};
    ProgressManager* progress = nullptr;
    UIGymGameplayVisualController* display = nullptr;
    WorkoutGameBase* race = nullptr;
    std::shared_ptr<GameWorkoutData> data;
};

TEST_F(GymRace, CountdownThenTimerEveryRacingFrameThenTheEnd) {
    EventTape tape;
    tape.Watch(UIEvent::OnInstructionNotification, [](const std::string& t, bool) { return t; });
    tape.Watch(UIEvent::OnShowTimer, [](bool on) { return on ? std::string("timer on") : std::string("timer off"); });
    int timerFrames = 0;
    // Counted apart from the tape, since the timer event comes with each racing frame and would
    // bury the other entries.
    tape.Bind(UIEvent::OnTimerFormat, [&timerFrames](float) { ++timerFrames; });
    // Just under 1 s, so the end does not hang on rounding: 59 frames are 0.983 s and leave some
    // time, and the 60th goes below 0.
    data->GameTime = 0.995f;
    ASSERT_TRUE(race->InitGame(data));
    race->TriggerGameStart();
    // The countdown of 3 shows its first number after a full second, and that number is 2; no 3 is
    // announced.
    StepSeconds(0.95f);
    EXPECT_TRUE(tape.entries.empty());
    StepSeconds(0.1f);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"2"}));
    StepSeconds(2.0f);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"2", "1", "START"}));
    StepSeconds(2.9f);
    EXPECT_FALSE(race->_gameStart) << "3 s after START the race is not yet on";
    // 6.15 s in all. At 5.95 s the race was still off, so the start is bracketed around 6 s.
    StepSeconds(0.2f);
    ASSERT_TRUE(race->_gameStart);
    EXPECT_EQ(tape.entries.back(), "timer on");
    // Set back to 0 so that only the frames of the loop below are counted.
    timerFrames = 0;
    int frames = 0;
    while (race->_gameStart && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(tape.entries.back(), "timer off");
    EXPECT_EQ(frames, 60) << "the end comes on the first frame the time goes below 0";
    EXPECT_EQ(timerFrames, 60);
}

TEST_F(GymRace, SeriesStartsOnTheCurrentKeySpeedsUpAndRestsAfterAMiss) {
    Racing();
    // The first key is read from the race and not assumed, as is the next one in the steps that
    // follow.
    const int start = race->_keyIndex;
    Press((start + 1) % 4);
    EXPECT_FALSE(race->_playerStart) << "only the current key starts a series";
    EXPECT_EQ(race->_registeredRep, 0);
    Press(start);
    EXPECT_TRUE(race->_playerStart);
    EXPECT_EQ(race->_registeredRep, 1) << "the start press counts without timing";
    EXPECT_TRUE(display->beginSequence);
    // Each hit adds 0.1 to the speed: 1.1, 1.2 and 1.3 after the three reps. The first press of
    // the series adds a rep but no speed.
    for (int rep = 1; rep <= 3; ++rep) {
        HitNext();
        EXPECT_EQ(race->_registeredRep, 1 + rep);
        EXPECT_NEAR(race->speedPlayer, 1 + 0.1f * rep, 1e-4f);
    }
    // An early press misses and rests.
    Press(race->nextKey);
    // The stroke had only just begun, so even the right key is a miss. The series ends, the
    // display stops and the rest begins.
    EXPECT_FALSE(race->_playerStart);
    EXPECT_TRUE(race->_playerMiss);
    EXPECT_FALSE(display->beginSequence);
    // One frame of tolerance, because the rest may already have lost the step of the frame that
    // started it.
    EXPECT_NEAR(race->_currentRestPerRep, 2, kDt);
    const int reps = race->_registeredRep;
    // A press during the rest is dropped when the rest ends.
    race->TriggerInput(race->keys[race->_keyIndex].KeyIndex);
    // A rest of 2 s is 120 frames: still resting after 119, and over after 121.
    Frame(119);
    EXPECT_TRUE(race->IsResting());
    Frame(2);
    EXPECT_FALSE(race->IsResting());
    EXPECT_FALSE(race->currentPlayerInput.IsAnyKey);
    // The speed gained in the series is lost with the miss, so the next series starts from 1
    // again.
    EXPECT_EQ(race->speedPlayer, 1);
    // Time for a press kept over from the rest to start a series, if it had not been dropped.
    Frame(10);
    EXPECT_FALSE(race->_playerStart) << "a new series needs its own start press";
    EXPECT_EQ(race->_registeredRep, reps);
    Press(race->_keyIndex);
    EXPECT_TRUE(race->_playerStart);
    EXPECT_EQ(race->_registeredRep, reps + 1);
}

TEST_F(GymRace, NoPressMissesJustAfterTheStrokeEnds) {
    Racing();
    Press(race->_keyIndex);
    ASSERT_TRUE(race->_playerStart);
    Frame(70);  // with the start frame: 1 s of stroke and 0.18 s more
    EXPECT_TRUE(race->_playerStart);
    // Now 74 frames, or 1.23 s, since the start press. The stroke ends at 1 s and the miss falls
    // between 1.18 s and here.
    Frame(3);
    EXPECT_FALSE(race->_playerStart);
    EXPECT_TRUE(race->_playerMiss);
}

TEST_F(GymRace, KeyChoiceNeverRepeatsTheNextKeyAndCutsBackAndForth) {
    // Twenty seeds of 200 draws each, so the rule is tested on many sequences and not on one lucky
    // run.
    for (int seed = 1; seed <= 20; ++seed) {
        rng.Seed(seed);
        // Sets the draw's state by hand, since no race is running: key 0 was the last one, key 1
        // is next, and no return has been counted yet.
        race->_keyIndex = 0;
        race->nextKey = 1;
        race->tick = 0;
        int backAndForth = 0;
        for (int i = 0; i < 200; ++i) {
            const int k = race->ChooseNextKey();
            ASSERT_NE(k, race->nextKey) << "seed " << seed;
            // Drawing the last key again means turning back to it. From 0 and 1, a draw of 0 is
            // one return and a draw of 1 after it is the second; a third in a row is not allowed.
            backAndForth = k == race->_keyIndex ? backAndForth + 1 : 0;
            ASSERT_LE(backAndForth, 2) << "seed " << seed << " draw " << i;
            // Moves on as the race does after a rep: the next key becomes the current one and the
            // drawn key becomes the next.
            race->_keyIndex = race->nextKey;
            race->nextKey = k;
        }
    }
}

TEST_F(GymRace, ATableThatCannotBeDrawnFromFailsInsteadOfLooping) {
    LogCapture log(engine::LogLevel::Error);
    // Three keys are the least that works. A draw may not repeat the next key, and after two
    // returns it may not go back to the last one either, which leaves nothing to pick from two.
    race->keys.resize(2);
    EXPECT_FALSE(race->InitGame(data));
    EXPECT_TRUE(log.Contains("keys: 2 keys, at least 3 needed"));
    // Enough keys this time, but the display has indicators 0 to 3 and none for 9.
    race->keys = {WorkoutGameBase::PatternKey{0, 1, 0.6f}, WorkoutGameBase::PatternKey{1, 1, 0.6f},
                  WorkoutGameBase::PatternKey{9, 1, 0.6f}};
    EXPECT_FALSE(race->InitGame(data));
    EXPECT_TRUE(log.Contains("keys[2].KeyIndex: no indicator has Index 9"));
    // InitGame refuses such a table, so the draw is called directly. With a tick of 2 the way back
    // is barred too, and the draw must still return.
    race->keys.resize(2);
    race->tick = 2;
    EXPECT_EQ(race->ChooseNextKey(), race->nextKey) << "the draw refuses rather than spins";
    // Drops the errors this test provoked on purpose, so that they are not held against it at the
    // end.
    ClearLog();
}

TEST_F(GymRace, OpponentsFirstRepAlwaysLandsAndItsFailureChanceFollowsTheLead) {
    Racing();
    // At the starting speed of 1 the chance is 1 - 1/1 = 0.
    EXPECT_NEAR(race->UpdateErrorChange(0), 0, 1e-6f);
    race->speedAI = 1.1f;
    // At speed 1.1 the chance is 1 - 1/1.1, about 0.091. The argument 4 halves that to about
    // 0.045, while 1 and 2 leave it whole.
    EXPECT_NEAR(race->UpdateErrorChange(2), 1 - 1 / 1.1f, 1e-5f);
    EXPECT_NEAR(race->UpdateErrorChange(4), (1 - 1 / 1.1f) * 0.5f, 1e-5f);
    race->speedAI = 1.2f;
    EXPECT_NEAR(race->UpdateErrorChange(1), 1 - 1 / 1.2f, 1e-5f);

    // Series after series: the first rep of each lands, a miss rests and resets the speed.
    int series = 0;
    bool wasInSeries = false;
    int repsAtSeriesStart = 0;
    // 25 s of racing, which stays inside the 30 s of game time, so a series is not cut off by the
    // end of the race.
    for (int frame = 0; frame < 60 * 25 && race->_gameStart; ++frame) {
        Frame();
        // Compares the flag with its value one frame earlier: turning on marks the start of a
        // series, turning off marks the opponent's miss.
        if (race->_onNextRep && !wasInSeries) {
            ++series;
            repsAtSeriesStart = race->AIRegisteredRep;
        }
        if (!race->_onNextRep && wasInSeries) {
            // A series without a rep would mean that its first attempt had failed, which a chance
            // of 0 rules out.
            EXPECT_GE(race->AIRegisteredRep, repsAtSeriesStart + 1) << "series " << series;
            EXPECT_EQ(race->speedAI, 1);
            EXPECT_EQ(race->errorChance, 0);
            EXPECT_TRUE(race->_AImiss);
        }
        wasInSeries = race->_onNextRep;
    }
    // Without at least two series, the checks inside the loop might never have run.
    EXPECT_GE(series, 2);
    EXPECT_GT(race->AIRegisteredRep, 5);
}

// End table: more reps wins and pays; a tie or fewer loses and pays nothing.
TEST_F(GymRace, TheEndPaysOnlyAWin) {
    struct Case {
        int player, ai;
        bool win;
        float paid;
    };
    for (const Case& c : {Case{5, 3, true, 100}, Case{4, 4, false, 0}, Case{2, 6, false, 0}}) {
        // The three cases share one profile, so the coins go back to 0 before each.
        progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 0;
        // A tape for this case alone, so that the check for one entry shows that the end is raised
        // exactly once.
        EventTape tape;
        tape.Watch(race->OnEndGame, [](int reps, int money, bool win) {
            return std::to_string(reps) + " " + std::to_string(money) + (win ? " win" : " loss");
        });
        Racing();
        race->_registeredRep = c.player;
        race->AIRegisteredRep = c.ai;
        // Less than one step of 1/60 s, so the very next frame ends the race.
        race->currentGameTime = 0.001f;
        // Keeps the opponent out of a series and resting for 100 s, or it might add a rep in the
        // last frame and change the result under test.
        race->_onNextRep = false;
        race->_currentAIrestTime = 100;
        Frame();
        EXPECT_FALSE(race->_gameStart);
        EXPECT_EQ(Coins(), c.paid) << c.player << " v " << c.ai;
        EXPECT_EQ(race->moneyRewarded, static_cast<int>(c.paid));
        ASSERT_EQ(tape.entries.size(), 1u);
        EXPECT_EQ(tape.entries[0], std::to_string(c.player) + " " + std::to_string(static_cast<int>(c.paid)) +
                                       (c.win ? " win" : " loss"));
        race->AdsCallback();
        // The ad adds twice the reward to what the end has paid: 100 + 200 = 300 for a win, and 0
        // stays 0.
        EXPECT_EQ(Coins(), c.paid * 3) << "an ad triples a win and adds nothing to a loss";
    }
}

TEST_F(GymRace, ARewardThatCannotBePaidLogsOnceAndStillEnds) {
    struct Case {
        std::vector<PlayerCurrency> reward;
        const char* line;
    };
    // One reward list is empty; the other names a currency that the profile does not hold.
    const Case cases[] = {{{}, "field Reward: empty"}, {{PlayerCurrency{"GEM_TYPE", 50}}, "no currency 'GEM_TYPE'"}};
    for (const Case& c : cases) {
        LogCapture log;
        data->Reward = c.reward;
        data->humanoidVictoryClips.clear();
        data->genericDefeatClips.clear();
        Racing();
        // Three reps make this a win, so that the payment is really attempted.
        race->_registeredRep = 3;
        race->currentGameTime = 0.001f;
        race->_onNextRep = false;
        race->_currentAIrestTime = 100;
        Frame();
        EXPECT_FALSE(race->_gameStart);
        EXPECT_EQ(Coins(), 0);
        // Counts whatever was logged, so a repeated message or an unrelated one fails the test as
        // well.
        EXPECT_EQ(log.lines.size(), 1u) << c.line;
        EXPECT_TRUE(log.Contains(c.line));
    }
}

// The display: marker motion, label pools and the board's badges.
class GymDisplay : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        display = CreateObject("Display")->AddComponent<UIGymGameplayVisualController>();
        display->Target = CreateObject("Marker")->AddComponent<engine::RectTransform>();
        for (int i = 0; i < 2; ++i) {
            auto* t = CreateObject("Key")->AddComponent<engine::RectTransform>();
            // The two keys lie at x = 0 and x = 150, which is the gap the marker has to cover.
            t->SetAnchoredPosition(glm::vec2(150.0f * i, 0));
            display->indicators.push_back(ButtonIndicator{i, t, nullptr});
        }
        engine::GameObject* parent = CreateObject("Notices");
        engine::GameObject* label = CreateObject("Notice");
        // The label sits under the pool's parent with a rect, a canvas group and a text, and is
        // handed to the pool as its text.
        label->GetTransform().SetParent(&parent->GetTransform());
        label->AddComponent<engine::RectTransform>();
        label->AddComponent<engine::CanvasGroup>();
        display->poolPlayerText.text = label->AddComponent<engine::Text>();
        display->poolPlayerText.parentPool = &parent->GetTransform();
        // The pool starts with a single label, so a second notice shown at the same time forces it
        // to grow.
        display->poolPlayerText.amount = 1;
        StepFrames(1);
    }
    UIGymGameplayVisualController* display = nullptr;
};

TEST_F(GymDisplay, TheMarkerCoversTheGapInTargetTimeOverSpeed) {
    display->targetTime = 1;
    display->SetIndex(0, 1, 1.5f);
    display->StartSequence();
    float elapsed = 0, dt = 0;
    // Stops just short of 150 to allow for float rounding, and gives up after 2 s if the marker
    // does not arrive.
    while (display->Target->GetAnchoredPosition().x < 149.99f && elapsed < 2) {
        StepFrames(1);
        // There is no race in this fixture to drive the display, so it is updated by hand after
        // each frame.
        display->CustomUpdate();
        dt = engine::Time::DeltaTime();
        elapsed += dt;
    }
    // A target time of 1 s at speed 1.5 gives 0.667 s. The measured time is a whole number of
    // frames, hence the tolerance of one.
    EXPECT_NEAR(elapsed, 2.0f / 3.0f, dt);
    display->StopSequence();
    const float x = display->Target->GetAnchoredPosition().x;
    // One more update after the stop, to show that the marker does not drift on.
    StepFrames(1);
    display->CustomUpdate();
    EXPECT_EQ(display->Target->GetAnchoredPosition().x, x) << "a stopped marker stays";
}

TEST_F(GymDisplay, NoticesAtOnceTakeTheirOwnLabelsAndThePoolGrows) {
    ASSERT_EQ(display->poolPlayerText.ListObjects.size(), 1u);
    int done = 0;
    display->ShowNotif("+1", [&done] { ++done; });
    display->ShowNotif("MISS", [&done] { ++done; });
    // A label in use is out of the list. Both notices are showing, so the list is empty and the
    // second label was made on demand.
    EXPECT_TRUE(display->poolPlayerText.ListObjects.empty());
    StepSeconds(0.55f);
    EXPECT_EQ(done, 2);
    // 0.95 s in all. The callbacks ran by 0.55 s, and by now both labels are back in the pool,
    // inactive, with the extra one kept.
    StepSeconds(0.4f);
    EXPECT_EQ(display->poolPlayerText.ListObjects.size(), 2u);
    for (const auto& l : display->poolPlayerText.ListObjects) {
        ASSERT_TRUE(l);
        EXPECT_FALSE(l->GetGameObject().ActiveSelf());
    }
}

// The race under the host: the board's ad button against ads that answer as told.
class GymBoard : public GymRace {
protected:
    void SetUp() override {
        GymRace::SetUp();
        host = CreateObject("Host")->AddComponent<MinigameManager>();
        engine::GameObject* plugin = CreateObject("Services");
        ads = plugin->AddComponent<AnswerAds>();
        ThirdPartyPlugin::SetAds(ads);
        // The manager sits on the race's own object and shares the display and data that the base
        // fixture prepared.
        manager = race->GetGameObject().AddComponent<WorkoutGameManager>();
        manager->baseGame = race;
        manager->visualController = display;
        manager->data = data;
        engine::GameObject* boardObj = CreateObject("Board");
        display->resultBoard.root = boardObj->AddComponent<engine::CanvasGroup>();
        // Starts hidden, so that a shown board can only come from the end of a race.
        boardObj->SetActive(false);
        section = CreateObject("Buttons")->AddComponent<ButtonSection>();
        display->resultBoard.buttonSection = section;
        // Makes both sections hidden. The conditional inside picks the member to assign to, so
        // each object lands in the field that matches its name.
        for (const char* name : {"Win", "Lose"}) {
            engine::GameObject* s = CreateObject(name);
            s->SetActive(false);
            (std::string(name) == "Win" ? section->WinSection : section->LoseSection) = s;
        }
        section->BtnAds.button = CreateObject("Ads")->AddComponent<engine::Button>();
        section->BtnLeave.button = CreateObject("Leave")->AddComponent<engine::Button>();
        section->BtnClose.button = CreateObject("Close")->AddComponent<engine::Button>();
        StepFrames(1);
        // Comes after the race, display, data, board and buttons are wired. The 6.05 s that follow
        // cover the same countdown and wait as in Racing.
        manager->Initialize(host);
        StepSeconds(6.05f);
        ASSERT_TRUE(race->_gameStart);
    }
    void TearDown() override {
        // Cleared before the world takes the ads component with it, so the plugin is not left with
        // a dead pointer.
        ThirdPartyPlugin::SetAds(nullptr);
        GymRace::TearDown();
    }
    // Ends the race in one frame with the player at three reps and the opponent held still. The
    // board is then filled by the game itself.
    void Win() {
        race->_registeredRep = 3;
        race->currentGameTime = 0.001f;
        race->_onNextRep = false;
        race->_currentAIrestTime = 100;
        Frame();
        ASSERT_FALSE(race->_gameStart);
    }
    // Asks the engine reference, which turns false once the manager is destroyed, where a raw
    // pointer would just dangle. A test must set managerRef first; until then this returns false
    // even though the manager exists.
    bool Alive() const { return static_cast<bool>(managerRef); }

    MinigameManager* host = nullptr;
    AnswerAds* ads = nullptr;
    WorkoutGameManager* manager = nullptr;
    ButtonSection* section = nullptr;
    engine::Ref<WorkoutGameManager> managerRef;
};

TEST_F(GymBoard, AGrantedAdPaysTwiceMoreClosesAndQuits) {
    managerRef = manager;
    Win();
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(display->resultBoard.Shown());
    section->BtnAdsEvt();
    // Leaves time for the answer, the payment, the closing of the board and the quit, which are
    // checked together below.
    StepSeconds(0.3f);
    EXPECT_EQ(ads->shown, 1);
    // The 100 paid at the end and 200 more from the ad.
    EXPECT_EQ(Coins(), 300);
    EXPECT_FALSE(display->resultBoard.Shown());
    EXPECT_FALSE(Alive()) << "the race quit";
}

TEST_F(GymBoard, AnAdAnsweredFalseLeavesTheBoardWithLeaveUsable) {
    managerRef = manager;
    ads->claim = false;
    Win();
    section->BtnAdsEvt();
    StepFrames(2);
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(Coins(), 100) << "nothing more is paid";
    EXPECT_TRUE(display->resultBoard.Shown());
    EXPECT_TRUE(Alive());
    // Pressed without resetting anything on the board, so the unclaimed ad must not have left the
    // buttons blocked.
    section->BtnLeaveEvt();
    StepFrames(2);
    EXPECT_FALSE(Alive()) << "Leave still quits";
    EXPECT_EQ(Coins(), 100);
}

TEST_F(GymBoard, ALossShowsTheLoseBadgeOnThePlayersSideAndNoAd) {
    // Makes a named rect at a given x. Both badges start at 0, so their later positions can only
    // come from the board.
    auto place = [this](const char* name, float x) {
        auto* r = CreateObject(name)->AddComponent<engine::RectTransform>();
        r->SetAnchoredPosition(glm::vec2(x, 0));
        return r;
    };
    display->resultBoard.rectPlayer = place("PlayerPlace", -300);
    display->resultBoard.rectAI = place("AIPlace", 300);
    display->resultBoard.RectWin = place("WinBadge", 0);
    display->resultBoard.RectLose = place("LoseBadge", 0);
    // One rep against the player's none makes this a loss.
    race->AIRegisteredRep = 1;
    race->currentGameTime = 0.001f;
    Frame();
    // The badges follow the result and not a fixed side: the player's place at -300 gets Lose, and
    // the opponent's at 300 gets Win.
    EXPECT_EQ(display->resultBoard.RectLose->GetAnchoredPosition().x, -300);
    EXPECT_EQ(display->resultBoard.RectWin->GetAnchoredPosition().x, 300);
    EXPECT_TRUE(section->LoseSection->ActiveSelf());
    EXPECT_FALSE(section->WinSection->ActiveSelf());
    EXPECT_EQ(Coins(), 0);
}

// The workout list and the gym entry, with a HUD that has no fade image.
class GymList : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content_ = std::make_unique<TestContentRoot>();
        auto* registry = CreateObject("Registry")->AddComponent<EntityManager>();
        player = CreateObject("Player")->AddComponent<Character>();
        interactor = player->GetGameObject().AddComponent<CharacterInteractor>();
        // The player has to be known as the local character, because the host hides it during a
        // game and the gym brings it back.
        registry->SetLocalCharacter(player);
        hud = CreateObject("HUD")->AddComponent<UIGamePlayManager>();
        hud->PlayerHUDCanvas = CreateObject("PlayerHUD");
        host = CreateObject("Host")->AddComponent<MinigameManager>();
        host->miniGameLibrary = std::make_shared<MiniGameLibrary>();
        // The library holds one game, loaded from a template in the test content. The same entry
        // is the data of the first workout below.
        auto race = std::make_shared<MiniGameData>();
        race->ID = "tape";
        race->gameData.address = "templates/TapeGame.json";
        host->miniGameLibrary->datas = {race};

        engine::GameObject* canvasObj = CreateObject("WorkoutCanvas");
        canvas = canvasObj->AddComponent<UIWorkoutCanvas>();
        canvas->jobSelectionMainPage = Child(canvasObj, "List");
        canvas->jobDescriptionPage = Child(canvasObj, "Description");
        engine::GameObject* rows = canvas->jobSelectionMainPage.Get();
        canvas->jobParentList = &rows->GetTransform();
        engine::GameObject* row = Child(rows, "Row");
        // One row is built in full and serves as the template from which the canvas makes the rows
        // it lists.
        auto* slot = row->AddComponent<UIJobSlot>();
        slot->mainButton = row->AddComponent<engine::Button>();
        slot->jobNameText = Child(row, "Name")->AddComponent<engine::Text>();
        slot->availableTag = Child(row, "Open");
        slot->unavailableTag = Child(row, "Closed");
        canvas->jobSlotTemplate = slot;
        canvas->jobTitle = Child(canvas->jobDescriptionPage.Get(), "Title")->AddComponent<engine::Text>();
        canvas->jobDescription = Child(canvas->jobDescriptionPage.Get(), "Text")->AddComponent<engine::Text>();
        canvas->jobImage = Child(canvas->jobDescriptionPage.Get(), "Picture")->AddComponent<engine::Image>();
        canvas->takeJobButton = Child(canvasObj, "Take")->AddComponent<engine::Button>();
        canvas->BackBtn = Child(canvasObj, "Back")->AddComponent<engine::Button>();
        // Hidden at first; Enter checks that interacting with the gym is what shows it.
        canvasObj->SetActive(false);

        gym = CreateObject("Gym")->AddComponent<WorkoutInteractive>();
        gym->workoutCanvas = canvas;
        gym->cameraView = CreateObject("GymCamera");
        gym->cameraView->SetActive(false);
        gym->targetGymReceptionist = CreateObject("Receptionist");
        gym->supporterNPC = CreateObject("Supporter");
        gym->workoutData = std::make_shared<WorkoutDataLibrary>();
        // Two more workouts than the list has rows. Only the first has game data, which makes it
        // the available one, and the second names an icon that does not load.
        for (int i = 0; i < 8; ++i) {
            WorkoutData w;
            w.WorkoutName = "Workout " + std::to_string(i);
            w.WorkoutDescription = "About " + std::to_string(i);
            if (i == 0) w.Data = race;
            if (i == 1) w.icon = "ui/icons/Missing.json";
            gym->workoutData->workoutData.push_back(w);
        }
        StepFrames(1);
    }
    void TearDown() override {
        content_.reset();
        WorldFixture::TearDown();
    }
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = CreateObject(name);
        go->GetTransform().SetParent(&parent->GetTransform());
        return go;
    }
    // True only if the player, the HUD and the street view are all back. A false result means that
    // at least one is missing, so the first list test also checks the three one by one.
    bool StreetShown() const {
        return player->GetGameObject().ActiveSelf() && hud->PlayerHUDCanvas->ActiveSelf() &&
               !gym->cameraView->ActiveSelf();
    }
    // Goes in the way a player does, through the interactor, and gives the canvas a frame to fill
    // its rows.
    void Enter() {
        gym->OnInteract(interactor);
        StepFrames(1);
        ASSERT_TRUE(canvas->GetGameObject().ActiveSelf());
    }

    std::unique_ptr<TestContentRoot> content_;
    Character* player = nullptr;
    CharacterInteractor* interactor = nullptr;
    UIGamePlayManager* hud = nullptr;
    MinigameManager* host = nullptr;
    UIWorkoutCanvas* canvas = nullptr;
    WorkoutInteractive* gym = nullptr;
};

TEST_F(GymList, EightWorkoutsShowSixRowsAndOnlyAvailableOnesPress) {
    LogCapture log;
    Enter();
    EXPECT_FALSE(StreetShown());
    EXPECT_FALSE(player->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hud->PlayerHUDCanvas->ActiveSelf());
    EXPECT_TRUE(gym->cameraView->ActiveSelf());
    // Eight workouts, but the list stops at six rows.
    ASSERT_EQ(canvas->slotList.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        UIJobSlot* slot = canvas->slotList[i].Get();
        EXPECT_EQ(slot->jobNameText->GetText(), "Workout " + std::to_string(i));
        EXPECT_EQ(slot->mainButton->interactable, i == 0) << "row " << i;
        EXPECT_EQ(slot->availableTag->ActiveSelf(), i == 0) << "row " << i;
    }
    EXPECT_TRUE(log.Contains("ui/icons/Missing.json' did not load"));
    // An icon that fails to load leaves the entry without a picture, and the row is still listed.
    EXPECT_EQ(canvas->data[1].icon, nullptr);
    // A row of an unavailable workout cannot be pressed.
    canvas->slotList[1]->mainButton->Press();
    EXPECT_EQ(canvas->tabIndex, 0);
    EXPECT_TRUE(canvas->jobSelectionMainPage->ActiveSelf());
}

TEST_F(GymList, BackGoesFromThePageToTheListAndFromTheListToTheStreet) {
    Enter();
    canvas->slotList[0]->mainButton->Press();
    // Tab 0 is the list and tab 1 is the description page.
    EXPECT_EQ(canvas->tabIndex, 1);
    EXPECT_TRUE(canvas->jobDescriptionPage->ActiveSelf());
    EXPECT_EQ(canvas->jobTitle->GetText(), "Workout 0");
    EXPECT_EQ(canvas->jobDescription->GetText(), "About 0");
    canvas->BackBtn->Press();
    EXPECT_EQ(canvas->tabIndex, 0);
    EXPECT_TRUE(canvas->jobSelectionMainPage->ActiveSelf());
    EXPECT_FALSE(canvas->jobDescriptionPage->ActiveSelf());
    EXPECT_TRUE(canvas->slotList[0]->mainButton->IsEnabled()) << "the row can be chosen again";
    EXPECT_FALSE(StreetShown());
    // The same button does something else now: on the list, Back leaves the gym.
    canvas->BackBtn->Press();
    EXPECT_FALSE(canvas->GetGameObject().ActiveSelf());
    EXPECT_TRUE(StreetShown());
    EXPECT_TRUE(gym->targetGymReceptionist->ActiveSelf());
}

TEST_F(GymList, AnUnknownIdShowsAnEmptyPage) {
    Enter();
    // Old text is put in first, so that an empty title shows it was cleared and not merely never
    // written.
    canvas->jobTitle->SetText("old");
    canvas->OnSelectWorkout("no_such_workout");
    EXPECT_EQ(canvas->tabIndex, 1);
    EXPECT_EQ(canvas->jobTitle->GetText(), "");
    EXPECT_EQ(canvas->jobDescription->GetText(), "");
    EXPECT_EQ(canvas->jobImage->sprite, nullptr);
}

// Without a fade image the fade's callback still runs: Take launches, and any quit restores.
TEST_F(GymList, TakeLaunchesAndEveryQuitRestoresWithoutAFadeImage) {
    // States the condition under test. If the HUD had a fade image, the launch below would take
    // the ordinary path.
    ASSERT_EQ(hud->GetUIFade(), nullptr);
    Enter();
    canvas->slotList[0]->mainButton->Press();
    canvas->takeJobButton->Press();
    StepFrames(1);
    ASSERT_NE(host->CurrentGame(), nullptr) << "Take launched nothing";
    EXPECT_FALSE(canvas->GetGameObject().ActiveSelf());
    // During the workout the supporter stands in place of the receptionist, and quitting has to
    // swap them back.
    EXPECT_FALSE(gym->targetGymReceptionist->ActiveSelf());
    EXPECT_TRUE(gym->supporterNPC->ActiveSelf());
    EXPECT_FALSE(player->GetGameObject().ActiveSelf()) << "the host hides the player in its game";
    host->CurrentGame()->QuitGame();
    StepFrames(1);
    EXPECT_TRUE(StreetShown());
    EXPECT_TRUE(gym->targetGymReceptionist->ActiveSelf());
    EXPECT_FALSE(gym->supporterNPC->ActiveSelf());

    // Another mini-game's quit (a cabinet elsewhere) runs the gym's restore too.
    gym->targetGymReceptionist->SetActive(false);
    // Sets the two as they are during a workout, by hand, since the next game is started through
    // the host and not through the gym's canvas.
    gym->supporterNPC->SetActive(true);
    host->CreateMiniGame("tape", nullptr);
    ASSERT_NE(host->CurrentGame(), nullptr);
    host->QuitMiniGame();
    StepFrames(1);
    EXPECT_TRUE(gym->targetGymReceptionist->ActiveSelf());
    EXPECT_FALSE(gym->supporterNPC->ActiveSelf());
    EXPECT_TRUE(StreetShown());
}

// A race template whose key table cannot be drawn from: named with its field, and the launch
// ends at once with the street back.
TEST_F(GymList, ARaceWithTooFewKeysLeavesCleanly) {
    const auto root = engine::ContentDatabase::Get().Root();
    // Writes the template into the test's own content root. Both keys have matching indicators, so
    // the number of keys is the one thing wrong with it.
    std::ofstream(root / "templates/TwoKeyRace.json") << R"({"root": {"name": "TwoKeyRace", "components": [
        {"type": "WorkoutGameManager", "fields": {"baseGame": {"ref": "race"}, "visualController": {"ref": "display"}}},
        {"type": "WorkoutGameBase", "id": "race", "fields": {"visualController": {"ref": "display"},
            "keys": [{"KeyIndex": 0}, {"KeyIndex": 1}]}},
        {"type": "UIGymGameplayVisualController", "id": "display", "fields": {"indicators": [{"Index": 0}, {"Index": 1}]}}]}})";
    auto bad = std::make_shared<MiniGameData>();
    bad->ID = "two_keys";
    bad->gameData.address = "templates/TwoKeyRace.json";
    // Added to the library the host already holds, so the new id can be launched at once.
    host->miniGameLibrary->datas.push_back(bad);
    LogCapture log(engine::LogLevel::Error);
    host->CreateMiniGame("two_keys", nullptr);
    // Gives the failed launch time to unload its scene, which is checked below along with the host
    // having no current game.
    StepFrames(3);
    EXPECT_TRUE(log.Contains("field keys: 2 keys, at least 3 needed"));
    EXPECT_EQ(host->CurrentGame(), nullptr);
    EXPECT_EQ(World().Scenes().GetSceneByName("minigame_scene"), nullptr);
    // The host hides the player for its games, so a launch that fails has to undo that as well.
    EXPECT_TRUE(StreetShown());
    ClearLog();
}

}  // namespace
}  // namespace gridtown::testing
