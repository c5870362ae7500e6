/*
 * Drives the cutscene manager, the subtitle view and the cinematic wrapper over a timeline built
 * in code. The fixture makes four sections of two seconds, ties one object to each, and
 * initialises the manager before the view. Tests then move the timeline, either by setting its
 * time or by stepping the world, and check which section, line and objects are showing. A section
 * ends through the signal at its end, so most of the expected times are multiples of two seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Text.h"
#include "game/tutorials/cutscenes/CinematicManager.h"
#include "game/tutorials/cutscenes/CutSceneManager.h"
#include "game/tutorials/cutscenes/SubUIController.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// A timeline of `sections` root tracks of 2 s each, end to end, each with content over its span
// and ending on "StopCutScene".
std::shared_ptr<TimelineAsset> Sections(int sections) {
    // Section i covers 2i to 2i + 2 seconds, with its stop signal at the very end. For i = 1 the
    // clip runs from 2 to 4 and the signal stands at 4, which is also where section 2 begins.
    auto tl = std::make_shared<TimelineAsset>();
    tl->duration = 2.0 * sections;
    for (int i = 0; i < sections; ++i) {
        TimelineGroup g;
        auto shown = std::make_unique<ActivationTrack>();
        shown->clips.push_back({2.0 * i, 2.0 * i + 2});
        g.tracks.push_back(std::move(shown));
        auto sig = std::make_unique<SignalTrack>();
        sig->signals.push_back({2.0 * i + 2, "StopCutScene"});
        g.tracks.push_back(std::move(sig));
        tl->tracks.push_back(std::move(g));
    }
    return tl;
}

std::shared_ptr<SubData> TwoLines() {
    auto log = std::make_shared<SubData>();
    log->ID = "Test";
    // The first line ends at 2 where the second starts, so a test can ask which of them owns the
    // shared moment.
    log->listDataLog = {{0, 2, "A", "Hi"}, {2, 5, "B", "Yo"}};
    return log;
}

class CutsceneTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* director = CreateObject("CutSceneManager");
        player = director->AddComponent<TimelinePlayer>();
        player->timeline = Sections(4);
        manager = director->AddComponent<CutSceneManager>();
        // The references and the records are filled in before Initialize, which builds the
        // manager's track table from them.
        manager->timelinePlayer = Ref<TimelinePlayer>(player);
        manager->objOfCutscene = Ref<GameObject>(CreateObject("objOfCutscene"));
        for (int i = 0; i < 4; ++i) {
            sectionObjs[i] = CreateObject("section" + std::to_string(i));
            CutSceneManager::TrackData record;
            // The index names the root track that the object goes with; here it equals the
            // record's place in the list, as the manager expects.
            record.index = i;
            record.obj = Ref<GameObject>(sectionObjs[i]);
            manager->turnOnOffObjs.push_back(record);
        }
        manager->Initialize();

        GameObject* viewObj = CreateObject("SubUI");
        panel = CreateObject("CanvasLog");
        GameObject* textObj = CreateObject("Dialogue");
        text = textObj->AddComponent<Text>();
        view = viewObj->AddComponent<SubUIController>();
        view->Dialogue = Ref<Text>(text);
        view->CanvasLog = Ref<GameObject>(panel);
        view->noticeCanNextDialogue = Ref<GameObject>(CreateObject("notice"));
        view->noticeCanPreviousDialogue = Ref<GameObject>(CreateObject("pulse"));
        StepFrames(1);
        view->Initialize();
        StepFrames(2);
        ASSERT_TRUE(view->IsInitialized);
    }
    // Setting the time alone does not refresh the subtitles; the frame step lets the view see the
    // new position.
    void At(double t) {
        player->SetTime(t);
        StepFrames(1);
    }
    TimelinePlayer* player = nullptr;
    CutSceneManager* manager = nullptr;
    SubUIController* view = nullptr;
    Text* text = nullptr;
    GameObject* panel = nullptr;
    GameObject* sectionObjs[4] = {};
};

}  // namespace

TEST_F(CutsceneTest, SubtitlesFollowTheTimelineAndDetachWhenItLeavesTheirLines) {
    view->PlayLog(TwoLines());
    At(1.0);
    EXPECT_EQ(view->ShownLine(), "A: Hi");
    At(2.0);  // the end of one line and the start of the next: the first wins
    EXPECT_EQ(view->ShownLine(), "A: Hi");
    At(3.0);
    EXPECT_EQ(view->ShownLine(), "B: Yo");
    // Past the end of the last line at 5 s the view hides its panel and also lets go of the data,
    // so going back in time would not bring the lines up again.
    At(5.5);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(view->currentSubData, nullptr);

    // Attached while the timeline stands between lines: detached on the next frame.
    player->SetTime(2.5);
    auto gap = std::make_shared<SubData>();
    // Unlike TwoLines, this leaves a gap from 2 to 3 s, and the timeline stands at 2.5 s, inside
    // it.
    gap->listDataLog = {{0, 2, "A", "Hi"}, {3, 5, "B", "Yo"}};
    view->PlayLog(gap);
    StepFrames(1);
    EXPECT_EQ(view->currentSubData, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(CutsceneTest, ALineWithoutSpeakerOrTextShowsEmpty) {
    auto log = std::make_shared<SubData>();
    // One line lacks the speaker and the other the text. In both cases the whole line is blank,
    // rather than a half such as "B: ".
    log->listDataLog = {{0, 2, "", "Hi"}, {2, 4, "B", ""}};
    view->PlayLog(log);
    At(1.0);
    EXPECT_EQ(text->GetText(), "");
    At(3.0);
    EXPECT_EQ(text->GetText(), "");
}

TEST_F(CutsceneTest, SkipJumpsToTheLineEndAndCannotSkipTheSectionEnd) {
    manager->ManualPlayCutScene(0);
    view->PlayLog(TwoLines());
    StepFrames(5);
    ASSERT_EQ(view->ShownLine(), "A: Hi");
    view->SkipCutscene();
    // The line's end and section 0's stop signal fall on the same 2.0 s. The jump lands exactly on
    // the signal, which must still fire in the frames that follow.
    EXPECT_DOUBLE_EQ(player->Time(), 2.0);
    StepFrames(2);
    EXPECT_FALSE(manager->isPlayingCutscene) << "the jump over the section end at 2 s still stops the cutscene";
    EXPECT_TRUE(player->IsPaused());
}

TEST_F(CutsceneTest, PlayingOneSectionMutesTheOthersAndSwitchesTheirObjectsOff) {
    manager->ManualPlayCutScene(1);
    EXPECT_TRUE(manager->isPlayingCutscene);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(player->IsRootTrackMuted(i), i != 1) << i;
        EXPECT_EQ(sectionObjs[i]->ActiveSelf(), i == 1) << i;
    }
    // The muted first section's end signal does not stop it; its own does.
    player->SetTime(2.1);
    // From 2.1 s this reaches 3.1 s, short of section 1's own signal at 4 s. The second step
    // reaches 4.1 s and passes it.
    StepSeconds(1.0f);
    EXPECT_TRUE(manager->isPlayingCutscene);
    StepSeconds(1.0f);
    EXPECT_FALSE(manager->isPlayingCutscene);
    EXPECT_TRUE(player->IsPaused());
}

TEST_F(CutsceneTest, ATimedLogShowsALineEvery2sAndHidesAfterTheLast) {
    auto log = std::make_shared<SubData>();
    // The start and end times are all zero because a timed log does not use them: line n appears
    // 2n seconds after the start, counting from zero.
    log->listDataLog = {{0, 0, "A", "one"}, {0, 0, "B", "two"}, {0, 0, "C", "three"}};
    view->PlayTimedLog(log);
    StepFrames(1);
    EXPECT_EQ(view->ShownLine(), "A: one");
    StepSeconds(2.0f);
    EXPECT_EQ(view->ShownLine(), "B: two");
    // Brings the total to 5.9 s, with the third line, shown since 4 s, still up. The next 0.2 s
    // passes the 6 s mark where the panel closes.
    StepSeconds(3.9f);
    EXPECT_TRUE(panel->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(CutsceneTest, BadTrackRecordsAreSkippedOrReported) {
    manager->turnOnOffObjs.clear();
    CutSceneManager::TrackData beyond;
    beyond.index = 9;
    CutSceneManager::TrackData misplaced;
    misplaced.index = 0;
    // The first record points beyond the four root tracks and is skipped. The second stands at
    // list position 1 but names track 0: it is reported, yet still filed under its position, which
    // is why key 1 exists below and key 0 does not.
    manager->turnOnOffObjs = {beyond, misplaced};
    manager->Initialize();
    EXPECT_TRUE(Logged("names root track 9 of 4; skipped"));
    EXPECT_TRUE(Logged("turnOnOffObjs[1] names root track 0"));
    EXPECT_EQ(manager->tracks.count(0), 0u);
    EXPECT_EQ(manager->tracks.count(1), 1u);
}

// The director stops after each chapter's cutscene; the next section starts at its own
// beginning, not after the muted sections before it.
TEST_F(CutsceneTest, AfterAStopTheNextSectionStartsAtItsBeginning) {
    manager->ManualPlayCutScene(0);
    StepSeconds(2.1f);
    ASSERT_FALSE(manager->isPlayingCutscene);
    manager->ManualStopCutScene();
    manager->ManualPlayCutScene(2);
    // Section 2 begins at 2 × 2 s. The stop left the timeline just past 2 s, so playing on from
    // there would first run through section 1's muted span.
    EXPECT_DOUBLE_EQ(player->Time(), 4.0);
    StepSeconds(1.0f);
    EXPECT_TRUE(manager->isPlayingCutscene);
    // Takes the time from 5.0 to 6.1 s, over the section's signal at 6 s.
    StepSeconds(1.1f);
    EXPECT_FALSE(manager->isPlayingCutscene) << "ends on its own signal at 6 s";
    EXPECT_EQ(manager->currentIndex, 2);
}

TEST_F(CutsceneTest, APlayRequestWhileACutscenePlaysIsIgnored) {
    auto* cinematic = CreateObject("Cinematic")->AddComponent<CinematicManager>();
    cinematic->cutSceneManager = Ref<CutSceneManager>(manager);
    StepFrames(1);
    cinematic->PlayCutscene(1);
    StepFrames(1);
    // Arrives while section 1 is playing and is dropped, not queued or switched to: currentIndex
    // stays at 1.
    cinematic->PlayCutscene(2);
    StepFrames(1);
    EXPECT_EQ(manager->currentIndex, 1);
    EXPECT_TRUE(cinematic->isPlaying());
}

TEST_F(CutsceneTest, ACutsceneSceneThatFailsToLoadIsLoggedOnceAndNothingPlays) {
    auto* cinematic = CreateObject("Cinematic")->AddComponent<CinematicManager>();
    cinematic->sceneCutscene = "NoSuchCutsceneScene";
    cinematic->Init();
    // The load takes frames to run and fail, so the result is read only after several steps.
    StepFrames(5);
    EXPECT_TRUE(Logged("cutscene scene 'NoSuchCutsceneScene' did not load"));
    EXPECT_FALSE(cinematic->isLoaded);
    EXPECT_FALSE(cinematic->isPlaying());
}

TEST(SubDataLoad, ALineThatStartsAfterItEndsIsLogged) {
    gridtown::testing::LogCapture log;
    SubData data;
    // The address is set before OnLoaded because the message names the data by it. The list index
    // in the message counts from zero, so [1] is the second line, which starts at 5 and ends at 3.
    data.SetAddress("data/logs/Bad.json");
    data.listDataLog = {{0, 2, "A", "fine"}, {5, 3, "B", "backwards"}};
    data.OnLoaded();
    EXPECT_TRUE(log.Contains("data/logs/Bad.json': listDataLog[1] starts at 5 after it ends at 3"));
}
