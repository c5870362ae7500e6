/*
 * Runs a timeline player through frames and checks which signals it raises, how it poses the bound
 * objects and when it reports a stop. The fixture puts the player and a signal sink on one object,
 * binds two props by name and records stop events on a tape. The tests step the world or set the
 * time by hand, then compare the sink's list of names with the signals that lie on the way. The
 * last test needs no world: it reads faulty timeline content and looks at the error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using gridtown::testing::EventTape;

namespace {

// Records the signals its object receives.
class SignalSink : public Component, public ITimelineSignalReceiver {
    GT_TYPE(SignalSink, Component)
public:
    std::vector<std::string> got;
    bool pauseOnSignal = false;
    void OnTimelineSignal(const std::string& name) override {
        got.push_back(name);
        // Pauses from inside the player's own callback, so the sink must sit on the same object as
        // a TimelinePlayer.
        if (pauseOnSignal) GetComponent<TimelinePlayer>()->Pause();
    }
};

// Two root tracks of 2 s each, laid end to end; each signals "mid" halfway and "end" at its end,
// and shows its prop while it runs.
std::shared_ptr<TimelineAsset> TwoSections() {
    auto tl = std::make_shared<TimelineAsset>();
    tl->duration = 4;
    for (int i = 0; i < 2; ++i) {
        TimelineGroup g;
        g.name = "section" + std::to_string(i);
        auto act = std::make_unique<ActivationTrack>();
        act->binding = "prop" + std::to_string(i);
        // Section 0 covers seconds 0 to 2 and section 1 covers 2 to 4, so the clips touch without
        // overlapping.
        act->clips.push_back({2.0 * i, 2.0 * i + 2});
        auto sig = std::make_unique<SignalTrack>();
        sig->signals.push_back({2.0 * i + 1, "mid" + std::to_string(i)});
        // end0 falls on the second at which section 1 starts, and end1 falls on the timeline's
        // duration of 4, so the closing frame still has a signal to raise.
        sig->signals.push_back({2.0 * i + 2, "end" + std::to_string(i)});
        auto move = std::make_unique<TransformTrack>();
        move->binding = "prop" + std::to_string(i);
        move->keys.push_back({2.0 * i, {0, 0, 0}, {0, 0, 0}});
        // The prop moves 4 units along x in 2 s, which puts it at x = 2 halfway through.
        move->keys.push_back({2.0 * i + 2, {4, 0, 0}, {0, 90, 0}});
        g.tracks.push_back(std::move(act));
        g.tracks.push_back(std::move(sig));
        g.tracks.push_back(std::move(move));
        tl->tracks.push_back(std::move(g));
    }
    return tl;
}

class TimelineTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* go = CreateObject("Director");
        player = go->AddComponent<TimelinePlayer>();
        sink = go->AddComponent<SignalSink>();
        player->timeline = TwoSections();
        for (int i = 0; i < 2; ++i) {
            props[i] = CreateObject("prop" + std::to_string(i));
            // The binding name must equal the one TwoSections gives its tracks, as it is what ties
            // a track to a prop.
            player->bindings.push_back({"prop" + std::to_string(i), Ref<GameObject>(props[i])});
        }
        tape.Bind(player->stopped, [this](TimelinePlayer*) { tape.Record("stopped"); });
        StepFrames(1);
        // The limit is static state shared with other tests, so the old value is kept here for
        // TearDown to put back.
        previousMaxDelta_ = Time::MaximumDeltaTime();
        Time::SetMaximumDeltaTime(10.0f);  // long frames reach the player whole
    }
    void TearDown() override {
        Time::SetMaximumDeltaTime(previousMaxDelta_);
        WorldFixture::TearDown();
    }
    float previousMaxDelta_ = 0;
    TimelinePlayer* player = nullptr;
    SignalSink* sink = nullptr;
    GameObject* props[2] = {};
    EventTape tape;
};

}  // namespace

GT_DEFINE_TYPE(SignalSink, "TimelineTestSignalSink") {}

TEST_F(TimelineTest, PlayRaisesEverySignalOnceInOrderAndStopsOnceAtTheEnd) {
    player->Play();
    // The half second beyond the duration of 4 carries the player past end1 and into its stop.
    StepSeconds(4.5f);
    EXPECT_EQ(sink->got, (std::vector<std::string>{"mid0", "end0", "mid1", "end1"}));
    EXPECT_EQ(tape.entries, std::vector<std::string>{"stopped"});
    EXPECT_FALSE(player->IsPlaying());
    player->Stop();  // already stopped: no second event
    EXPECT_EQ(tape.entries.size(), 1u);
}

TEST_F(TimelineTest, LongFramesAndForwardJumpsStillRaiseThePassedSignals) {
    struct Case {
        const char* name;
        bool jump;
    };
    for (Case c : {Case{"long frame", false}, Case{"forward jump", true}}) {
        SCOPED_TRACE(c.name);
        sink->got.clear();
        // The second case expects mid0 again, so Stop followed by Play has to start over from
        // before second 1.
        player->Stop();
        player->Play();
        if (c.jump) {
            // A time of 3.5 lies beyond mid0 at 1, end0 at 2 and mid1 at 3, but short of end1 at
            // 4.
            player->SetTime(3.5);
            player->Evaluate();
            World().Step(0.01f);
        } else {
            World().Step(3.5f);  // one frame
        }
        EXPECT_EQ(sink->got, (std::vector<std::string>{"mid0", "end0", "mid1"}));
    }
}

TEST_F(TimelineTest, ABackwardJumpRearmsSignalsAndAJumpWhilePausedRaisesNothing) {
    player->Play();
    StepSeconds(1.5f);
    ASSERT_EQ(sink->got, std::vector<std::string>{"mid0"});
    // From about 1.5 the time goes back to 0.5, and the next second of play crosses mid0 at 1
    // again.
    player->SetTime(0.5);
    StepSeconds(1.0f);
    EXPECT_EQ(sink->got, (std::vector<std::string>{"mid0", "mid0"}));
    player->Pause();
    // This jump passes end0 at 2 and mid1 at 3 while paused. Resuming must go on from 3.2 without
    // raising them late.
    player->SetTime(3.2);
    player->Resume();
    StepFrames(1);
    EXPECT_EQ(sink->got, (std::vector<std::string>{"mid0", "mid0"}));
}

TEST_F(TimelineTest, AMutedRootTrackNeitherEvaluatesNorSignals) {
    player->MuteRootTrack(0);
    // Switched off by hand, so that a muted activation track which still ran would show by
    // switching the prop on.
    props[0]->SetActive(false);
    player->Play();
    StepSeconds(1.5f);
    EXPECT_TRUE(sink->got.empty());
    EXPECT_FALSE(props[0]->ActiveSelf());
    EXPECT_EQ(props[0]->GetTransform().GetLocalPosition(), glm::vec3(0));
    // The time is now about 3.1: end0 at 2 belongs to the muted track and stays silent, while mid1
    // at 3 comes from the other one.
    StepSeconds(1.6f);
    EXPECT_EQ(sink->got, std::vector<std::string>{"mid1"});
    EXPECT_TRUE(props[1]->ActiveSelf());
    player->UnmuteRootTrack(0);
    player->MuteRootTrack(7);  // ignored, logged
    EXPECT_TRUE(Logged("no root track 7"));
}

TEST_F(TimelineTest, PauseHoldsTimeAndRaisesNoStopAndAPausingHandlerHoldsTheRest) {
    sink->pauseOnSignal = true;
    player->Play();
    World().Step(2.5f);  // one frame over mid0, end0 and mid1: the handler pauses at mid0
    EXPECT_EQ(sink->got, std::vector<std::string>{"mid0"});
    EXPECT_TRUE(player->IsPaused());
    const double held = player->Time();
    StepSeconds(1.0f);
    // Compared exactly, without a tolerance, because a paused player must not touch its time at
    // all.
    EXPECT_EQ(player->Time(), held);
    EXPECT_TRUE(tape.entries.empty());
    player->Resume();
    // The handler still pauses on a signal, so this frame delivers end0, pauses again and leaves
    // mid1 waiting.
    StepFrames(1);
    EXPECT_EQ(sink->got, (std::vector<std::string>{"mid0", "end0"}));
}

TEST_F(TimelineTest, EvaluateWhilePausedPosesTheBoundObjects) {
    player->Play();
    player->Pause();
    player->SetTime(1.0);
    player->Evaluate();
    EXPECT_TRUE(props[0]->ActiveSelf());
    EXPECT_FALSE(props[1]->ActiveSelf());
    // Second 1 is halfway between the keys at 0 and 2 s, so x is halfway between 0 and 4.
    EXPECT_NEAR(props[0]->GetTransform().GetLocalPosition().x, 2.0f, 1e-4f);
    // mid0 lies exactly at second 1, yet posing a paused player by hand raises nothing.
    EXPECT_TRUE(sink->got.empty());
    EXPECT_DOUBLE_EQ(player->RootTrackStart(1), 2.0);
}

TEST_F(TimelineTest, LoopingRaisesEachSignalOncePerPassAndNeverStops) {
    player->wrapMode = TimelineWrap::Loop;
    player->Play();
    // 9.5 s is two passes of 4 s plus 1.5 s: end1 is met at 4 and 8, mid0 at 1, 5 and 9.
    StepSeconds(9.5f);  // two passes and a bit
    EXPECT_EQ(std::count(sink->got.begin(), sink->got.end(), "end1"), 2);
    EXPECT_EQ(std::count(sink->got.begin(), sink->got.end(), "mid0"), 3);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(tape.entries.empty());
}

TEST(TimelineLoad, BadFilesFailWithTheirPath) {
    struct Case {
        const char* name;
        const char* json;
        const char* expect;
    };
    const Case cases[] = {
        {"unknown kind", R"({"duration": 2, "tracks": [{"name": "a", "tracks": [{"$type": "WobbleTrack"}]}]})",
         "tracks[0].tracks[0]"},
        {"keys out of order",
         R"({"tracks": [{"tracks": [{"$type": "TransformTrack", "keys": [{"time": 1}, {"time": 0.5}]}]}]})",
         "tracks[0].tracks[0].keys[1]: key out of order"},
        {"clip ends before it starts",
         R"({"tracks": [{"tracks": [{"$type": "ActivationTrack", "clips": [{"start": 2, "end": 1}]}]}]})",
         "tracks[0].tracks[0].clips[0]: clip ends"},
        {"signals out of order",
         R"({"tracks": [{"tracks": [{"$type": "SignalTrack", "signals": [{"time": 3}, {"time": 1}]}]}]})",
         "signals[1]: signal out of order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        std::string error;
        // The text is well-formed JSON in each case, so the failure has to come from reading the
        // fields and not from the parser.
        ASSERT_TRUE(Value::Parse(c.json, v, error)) << error;
        TimelineAsset asset;
        ContentReadContext ctx;
        // Set before the read, since the messages are expected to carry this path next to the
        // place inside the file.
        ctx.file = "data/timelines/Bad.json";
        EXPECT_FALSE(TimelineAsset::StaticType().ReadFields(&asset, v, ctx));
        ASSERT_FALSE(ctx.Errors().empty());
        EXPECT_NE(ctx.Errors().front().find("data/timelines/Bad.json"), std::string::npos) << ctx.Errors().front();
        EXPECT_NE(ctx.Errors().front().find(c.expect), std::string::npos) << ctx.Errors().front();
    }
}
