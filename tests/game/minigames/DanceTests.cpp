/*
 * Checks the dance game at two levels. The conductor tests build a Conductor by hand and feed it a
 * fake song clock, so note positions, hits, misses, song choice and payment can be checked at
 * exact times, with raised events gathered as strings on one tape. Two small tests cover the
 * background cameras and the text pop without a fixture. The last fixture launches the real
 * template through a host, lets a song run out with a preset score, and follows the result to the
 * end board and its ad.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/dance/CameraBackgroundController.h"
#include "game/minigames/dance/Conductor.h"
#include "game/minigames/dance/DanceStageManager.h"
#include "game/minigames/dance/EffectShowTextController.h"
#include "game/minigames/dance/UIController.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/ButtonSection.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

// A song clock the test moves by hand.
class FakeMusic : public RhythmCore::MusicWrapper {
public:
    // Song position in seconds. Stepping the world does not move it, so a test decides exactly
    // when a note is judged.
    float now = 0;
    // Set by Play and cleared by hand in the test where the music stops early.
    bool playing = false;
    void Play() override { playing = true; }
    float Time() const override { return now; }
    bool IsPlaying() const override { return playing; }
};

// Builds a track from an id, a tempo and a note count, leaving its other fields at their defaults.
// A tempo of 0 makes a song the conductor refuses to play.
std::shared_ptr<DanceStageTrackData> Song(int id, int bpm, int notes) {
    auto s = std::make_shared<DanceStageTrackData>();
    s->id = id;
    s->BPM = bpm;
    s->NumberBeatOnScreen = notes;
    return s;
}

class ConductorTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content_ = std::make_unique<TestContentRoot>();
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        // The payment needs a matching currency entry in the profile, and it starts at 0 so that
        // Coins() equals what the song paid.
        progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        engine::GameObject* go = CreateObject("Conductor");
        music = go->AddComponent<FakeMusic>();
        conductor = go->AddComponent<Conductor>();
        conductor->musicWrapper = music;
        conductor->parentMusicNotes = &CreateObject("Lane")->GetTransform();
        conductor->musicNoteTemplate.address = "templates/Note.json";
        // At 60 BPM with one unit per beat, one second is one beat and one unit of x, so the tests
        // can use the three interchangeably.
        conductor->beatDistance = 1;
        // Half the width of the hit window: with a note due at 5.0, a press at 5.29 scores and one
        // at 5.31 does not.
        conductor->offsetHit = 0.3f;
        // A note counts as missed once it is one unit past the line, which for the note of beat 5
        // is at 6.0.
        conductor->removeDistance = 1;
        conductor->beatToStart = 5;
        conductor->rewardData = std::make_shared<RewardData>();
        // A single tier starting at 0, so a hit anywhere in the window earns the same 10 points
        // and text.
        conductor->rewardData->rewardPoints = {RewardPoint{0, "PERFECT!", 10}};
        conductor->dance_stageTrackDatas = {Song(1, 60, 3)};
        // Different events become strings on one tape, so their order relative to each other can
        // be compared as a plain list.
        tape.Watch(conductor->OnCountdownStart,
                   [](float v) { return "count " + std::to_string(static_cast<int>(v)); });
        tape.Watch(conductor->OnMissMusicNote, "miss");
        tape.Watch(conductor->OnHitMusicNote, [](int side, float score, const std::string& r) {
            return "hit " + std::to_string(side) + " " + std::to_string(static_cast<int>(score)) + " " + r;
        });
        tape.Watch(conductor->OnShowRewardEndGame, [](float score, int money) {
            return "reward " + std::to_string(static_cast<int>(score)) + " " + std::to_string(money);
        });
    }
    void TearDown() override {
        // The content root goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        content_.reset();
        WorldFixture::TearDown();
    }
    // Starts the song: Init, then the 5.5 s count-in.
    void CountIn() {
        conductor->Init();
        StepSeconds(5.6f);
        // A failed ASSERT inside a helper leaves only the helper, so the calling test would still
        // carry on after it.
        ASSERT_TRUE(conductor->songStarted);
    }
    // Moves the song clock and runs one conductor update by hand, so notes are placed and judged
    // for exactly this time.
    void At(float seconds) {
        music->now = seconds;
        conductor->CustomUpdate();
    }
    // The tests do not fix which side a note is on, so they ask the note. The list must not be
    // empty here, as front() on an empty vector is undefined.
    int FirstSide() const { return conductor->notes.front()->Side(); }
    float Coins() {
        auto* c = progress->CurrentProfile().GetCurrency("COIN_TYPE");
        return c ? c->Ammount : 0;
    }

    std::unique_ptr<TestContentRoot> content_;
    ProgressManager* progress = nullptr;
    FakeMusic* music = nullptr;
    Conductor* conductor = nullptr;
    EventTape tape;
};

TEST_F(ConductorTest, CountsInThreeTwoOneZeroThenStartsTheMusic) {
    conductor->Init();
    EXPECT_EQ(conductor->notes.size(), 3u);
    StepSeconds(5.4f);
    EXPECT_FALSE(music->playing);
    // Brings the total to 5.6 s, so the music has to start between 5.4 s and 5.6 s.
    StepSeconds(0.2f);
    EXPECT_TRUE(music->playing);
    EXPECT_EQ(tape.entries,
              (std::vector<std::string>{"count 3", "count 2", "count 1", "count 0", "count -1"}));
}

TEST_F(ConductorTest, NoteJCrossesTheHitLineAtBeatFivePlusJ) {
    CountIn();
    At(6.0f);  // BPM 60: one beat a second
    // At beat 6, note j has x = 6 - (5 + j): note 0 is one unit past the line, note 1 is on it and
    // note 2 has one unit to go.
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(conductor->notes[j]->GetTransform().GetLocalPosition().x, 1.0f - j, 1e-4f) << j;
}

TEST_F(ConductorTest, APressScoresOnlyOnTheRightSideInsideTheWindow) {
    CountIn();
    At(4.9f);
    At(5.0f);
    const int side = FirstSide();
    // Only the clock changes, with no update in between. An update this late could move the target
    // on to beat 6, and the press would then be judged against another note.
    music->now = 5.31f;  // just outside the window
    conductor->PlayerInputted(side);
    music->now = 5.0f;
    // Sides are 0 and 1, so 1 - side is the other one. The time is right, which leaves the side as
    // the reason for the refusal.
    conductor->PlayerInputted(1 - side);  // wrong side
    EXPECT_EQ(conductor->notes.size(), 3u);
    EXPECT_EQ(conductor->score, 0);
    music->now = 5.29f;  // just inside
    conductor->PlayerInputted(side);
    EXPECT_EQ(conductor->notes.size(), 2u);
    EXPECT_EQ(conductor->score, 10);
    EXPECT_EQ(tape.entries.back(), "hit " + std::to_string(side) + " 10 PERFECT!");
    // A hit moves the target beat on from 5 to 6, just as an unplayed note does once its window
    // has passed.
    EXPECT_EQ(conductor->currentNote, 6);
}

TEST_F(ConductorTest, AnUnplayedNoteIsMissedAndTheTargetBeatMovesOn) {
    CountIn();
    At(5.5f);
    EXPECT_EQ(conductor->currentNote, 6);  // passed 5 + offsetHit unpressed
    At(6.0f);                              // note 0 reaches the remove distance
    EXPECT_EQ(tape.entries.back(), "miss");
    // The miss is raised at 6.0, but the list is checked only after one more update.
    At(6.02f);
    EXPECT_EQ(conductor->notes.size(), 2u);
}

TEST_F(ConductorTest, TheSongPaysAWholeCoinPerTwentyPointsThreeSecondsAfterTheLastNote) {
    CountIn();
    // 59 / 20 is 2.95, so a payment of 2 shows that the part coin is dropped and not rounded up.
    conductor->score = 59;
    // The last of the three notes crosses at beat 7 and is one unit past the line at beat 8.
    At(8.0f);  // every note is past the remove distance
    At(8.02f);
    EXPECT_TRUE(conductor->isEndGame);
    StepSeconds(2.9f);
    EXPECT_EQ(Coins(), 0);
    // 3.1 s after the end. The check at 2.9 s still found no coins, so the payment falls between
    // the two.
    StepSeconds(0.2f);
    EXPECT_EQ(conductor->Money(), 2);
    EXPECT_EQ(Coins(), 2);
    EXPECT_EQ(tape.entries.back(), "reward 59 2");
}

TEST_F(ConductorTest, MusicThatStopsEarlyEndsTheSongAsUsual) {
    CountIn();
    conductor->score = 40;
    At(5.0f);
    // Stops the song with notes still in the list, so the end has to come from the music and not
    // from running out of notes. The 40 points still pay 40 / 20 = 2.
    music->playing = false;
    conductor->PlayerInputted(0);  // a press no longer stalls the song
    EXPECT_TRUE(conductor->isEndGame);
    StepSeconds(3.1f);
    EXPECT_EQ(tape.entries.back(), "reward 40 2");
    EXPECT_EQ(Coins(), 2);
}

TEST_F(ConductorTest, EverySongIsPlayedOncePerCycleAndBadSongsNever) {
    // Songs 1 to 3 can be played; songs 4 and 5 must be passed over.
    conductor->dance_stageTrackDatas = {Song(1, 60, 3), Song(2, 90, 4), Song(3, 120, 5), Song(4, 0, 3),
                                        Song(5, 10, 11)};
    conductor->Init();
    std::vector<int> played{conductor->currentDanceStageTrackData->id};
    // Init plays one song and five restarts play five more, which makes two cycles of three. Each
    // cycle is sorted before comparing, since the order inside it is not part of the rule.
    for (int i = 0; i < 5; ++i) {
        conductor->Restart();
        played.push_back(conductor->currentDanceStageTrackData->id);
    }
    std::vector<int> firstCycle(played.begin(), played.begin() + 3),
        secondCycle(played.begin() + 3, played.end());
    std::sort(firstCycle.begin(), firstCycle.end());
    std::sort(secondCycle.begin(), secondCycle.end());
    EXPECT_EQ(firstCycle, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(secondCycle, (std::vector<int>{1, 2, 3}));
}

TEST_F(ConductorTest, WithNoPlayableSongTheGameHasNothingToPlay) {
    conductor->dance_stageTrackDatas = {Song(4, 0, 3)};
    conductor->Init();
    EXPECT_FALSE(conductor->HasSong());
    EXPECT_TRUE(Logged("currentDanceStageTrackData NULL"));
    ClearLog();
}

TEST(DanceCamerasTest, CutsRunThroughTheCamerasThenRestOneInterval) {
    engine::World world;
    TestContentRoot content;
    auto* cams = world.CreateObject("Dancer")->AddComponent<CameraBackgroundController>();
    cams->newCamTemplate.address = "templates/Cam.json";
    // Three default entries give camera ids 0, 1 and 2.
    cams->dataCams.resize(3);
    cams->Init();
    std::vector<int> seen{cams->currentIdCam};
    for (int i = 0; i < 6; ++i) {
        cams->SwitchFollowIndexs();
        seen.push_back(cams->currentIdCam);
    }
    // The first 0 is from Init. The six switches then give 0, 1 and 2, hold 2 for one more
    // interval, and start again with 0 and 1.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2, 2, 0, 1}));
    EXPECT_TRUE(cams->dicCam[1]->ActiveSelf());
    EXPECT_FALSE(cams->dicCam[0]->ActiveSelf());
}

TEST(DanceTextPopTest, APopReachesItsSizeAtOnceEvenWithTimeFrozen) {
    engine::World world;
    auto* pop = world.CreateObject("Reaction")->AddComponent<EffectShowTextController>();
    pop->targetScale = 1.5f;
    world.StepFrames(1);
    // With time stopped, the pop can finish only if it does not depend on scaled time. The size is
    // read before any frame runs, so TriggerScale itself must set it.
    engine::Time::SetTimeScale(0);
    pop->TriggerScale();
    EXPECT_FLOAT_EQ(pop->GetTransform().GetLocalScale().x, 1.5f);
    EXPECT_TRUE(pop->isScaling);
    world.StepFrames(2);
    EXPECT_FALSE(pop->isScaling);
    // The time scale belongs to the process and there is no fixture here to put it back.
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace gridtown::testing

namespace gridtown::testing {
namespace {

// The dance game's template from content, launched by a host in a bare world.
class DanceGameTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        ads = CreateObject("Ads")->AddComponent<AnswerAds>();
        ThirdPartyPlugin::SetAds(ads);
        host = CreateObject("Host")->AddComponent<MinigameManager>();
        host->miniGameLibrary =
            engine::ContentDatabase::Get().LoadAsset<MiniGameLibrary>("data/minigames/MiniGameLibrary.json");
        ASSERT_NE(host->miniGameLibrary, nullptr);
        host->CreateMiniGame("au_game", nullptr);
        game = dynamic_cast<DanceStageManager*>(host->CurrentGame());
        ASSERT_NE(game, nullptr);
        ClearLog();
    }
    void TearDown() override {
        // The plugin holds a pointer to a component of this world, so it is cleared before the
        // world is torn down.
        ThirdPartyPlugin::SetAds(nullptr);
        WorldFixture::TearDown();
    }
    // Reads through the currency without a null check, so it relies on the entry added in SetUp.
    float Coins() { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }
    // Steps until the song has paid, every note left to pass.
    void PlaySongScoring(float score) {
        Conductor* conductor = game->gameAUController.Get();
        ASSERT_NE(conductor, nullptr);
        // Set once before the song runs. With no presses, nothing adds to it and the song ends
        // with exactly this score.
        conductor->score = score;
        // At 50 frames a second this allows 30 s for the song, so one that never ends fails the
        // assert below and does not hang.
        for (int frame = 0; frame < 50 * 30 && !conductor->isEndGame; ++frame) StepFrames(1);
        ASSERT_TRUE(conductor->isEndGame);
        // The payment comes 3 s after the song ends, and the loop allows 4 s. A score under 20
        // pays nothing, so the loop then runs through its 200 frames.
        for (int frame = 0; frame < 50 * 4 && conductor->Money() == 0 && Coins() == 0 && !endRaised; ++frame)
            StepFrames(1);
    }

    ProgressManager* progress = nullptr;
    AnswerAds* ads = nullptr;
    MinigameManager* host = nullptr;
    DanceStageManager* game = nullptr;
    bool endRaised = false;
};

TEST_F(DanceGameTest, AHundredPointsPayFiveCountUpAndTheAdPaysTenMoreAndLeaves) {
    std::vector<MinigameResult> results;
    game->OnGameResultEvt().Add([&](MinigameResult r) { results.push_back(r); });
    PlaySongScoring(100);
    EXPECT_EQ(Coins(), 5);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].IsWin);
    EXPECT_EQ(results[0].MoneyEarned, 5);
    EXPECT_EQ(results[0].Score, 100);

    auto* screen = World().FindObjectOfType<UIController>();
    ASSERT_NE(screen, nullptr);
    ButtonSection* board = game->buttonSection.Get();
    ASSERT_NE(board, nullptr);
    std::vector<int> counted;
    int boardAt = -1;
    for (int frame = 0; frame < 50 * 5 && boardAt < 0; ++frame) {
        StepFrames(1);
        // stoi throws on text that is not a number, so the label must hold one from the first of
        // these frames.
        counted.push_back(std::stoi(screen->scoreEndGameText->text));
        if (board->GetGameObject().ActiveInHierarchy()) boardAt = frame;
    }
    // 1.7 s of counting (85 frames), then 1.7 s held at 100 before the board.
    EXPECT_NEAR(counted[42], 50, 3);
    EXPECT_EQ(counted[86], 100);
    // 85 frames of counting and 85 frames of holding make 170.
    EXPECT_NEAR(boardAt, 170, 3);
    // The total with the ad: the 5 coins already paid and the 10 more it would add.
    EXPECT_EQ(board->BtnAds.textButton->text, "15");

    ads->claim = false;
    board->BtnAdsEvt();
    EXPECT_EQ(Coins(), 5) << "an unclaimed ad pays nothing";
    EXPECT_EQ(host->CurrentGame(), game) << "and the game stays";
    // Cleared by hand so that the same board accepts a second press of the ad button.
    board->isClicked = false;
    ads->claim = true;
    board->BtnAdsEvt();
    EXPECT_EQ(Coins(), 15);
    EXPECT_EQ(host->CurrentGame(), nullptr);
    StepFrames(2);
    EXPECT_EQ(World().Scenes().GetSceneByName("minigame_scene"), nullptr);
}

TEST_F(DanceGameTest, BelowTwentyPointsTheBoardShowsTheLossAtOnce) {
    PlaySongScoring(15);
    // A win takes about 170 frames to reach the board; two frames are enough to show that a loss
    // skips the count and the hold.
    StepFrames(2);
    ButtonSection* board = game->buttonSection.Get();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(board->LoseSection->ActiveSelf());
    EXPECT_FALSE(board->WinSection->ActiveSelf());
    EXPECT_EQ(Coins(), 0);
}

}  // namespace
}  // namespace gridtown::testing
