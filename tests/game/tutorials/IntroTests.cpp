/*
 * Tests how intro requests are run, first with fake intros and then with the real timeline and
 * track intros. In the first group a request raised on OnPlayIntroEvent reaches the controller,
 * which plays the matching child intros, and both the fakes and the watched events write to one
 * tape, so a test compares the whole order of calls. In the second group there is mostly no
 * controller: the test calls PlayIntro and UpdateTime itself and counts frames to the end.
 * Children are attached before the first frame, since the controller collects its intros by then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/cinema/DollyCart.h"
#include "engine/cinema/DollyTrack.h"
#include "engine/cinema/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ResourceLibaryData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/npc/pedestrians/DestinationController.h"
#include "game/tutorials/cutscenes/DestinationIntroController.h"
#include "game/tutorials/cutscenes/DirectorIntroController.h"
#include "game/tutorials/cutscenes/ShootingRangeDirectorDataFeeder.h"
#include "game/tutorials/cutscenes/TrackIntroController.h"
#include "game/tutorials/cutscenes/TutorialHooks.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using gridtown::testing::EventTape;

namespace {

// Lets the fakes reach the running test's tape. They use it without a null check, so none may be
// played, updated or reset outside the span between SetUp and TearDown.
EventTape* g_tape = nullptr;

// An intro that records what the controller asks of it and ends after `frames` updates.
class FakeIntro : public Component, public IDestinationIntro {
    GT_TYPE(FakeIntro, Component)
public:
    std::string id;
    int frames = 3;
    int left = 0;
    bool running = false;
    const std::string& DestinationID() const override { return id; }
    void PlayIntro(bool onSequence) override {
        g_tape->Record("play " + id + (onSequence ? " seq" : ""));
        running = true;
        left = frames;
    }
    void UpdateTime(float, const std::function<void()>& OnEnd) override {
        // With frames = 3, left goes 3, 2, 1, 0 and the third update ends the intro. Updates while
        // it is not running leave the count alone.
        if (!running || --left > 0) return;
        // Cleared before OnEnd, because that callback may go straight on to the next intro or
        // reset this one, and must find it stopped.
        running = false;
        g_tape->Record("end " + id);
        OnEnd();
    }
    void Reset() override {
        running = false;
        g_tape->Record("reset " + id);
    }
    bool IsRunning() const override { return running; }
};

class IntroRequestTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_tape = &tape;
        GameObject* root = CreateObject("Intros");
        // The second "a" is a deliberate duplicate: a lookup by id has to return the first child
        // that carries it.
        for (const char* id : {"a", "b", "c", "a"}) {
            GameObject* child = CreateObject(std::string("intro_") + id);
            child->GetTransform().SetParent(&root->GetTransform(), false);
            child->AddComponent<FakeIntro>()->id = id;
        }
        controller = root->AddComponent<DestinationIntroController>();
        tape.Watch(GameWorldEvent::OnIntroPlaying, [](bool on) { return std::string(on ? "true" : "false"); });
        tape.Watch(GameWorldEvent::OnStopIntro, [](const std::string& nav) { return "stop " + nav; });
        // The controller gathers the intros in this frame, so the children and their ids have to
        // be in place above.
        StepFrames(1);
    }
    void TearDown() override {
        g_tape = nullptr;
        WorldFixture::TearDown();
    }
    void Request(std::vector<std::string> ids, const std::string& nav = "nav") {
        GameWorldEvent::OnPlayIntroEvent.Raise(ids, nav);
    }
    EventTape tape;
    DestinationIntroController* controller = nullptr;
};

}  // namespace

GT_DEFINE_TYPE(FakeIntro, "IntroTestFakeIntro") {}

TEST_F(IntroRequestTest, RequestTable) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        V ids;
        V expected;
    };
    // Expected tapes. In a sequence the intros before the last are played with the "seq" flag, and
    // the resets come together after the last one ends. A single intro that ends by itself is not
    // reset. A request with no known id raises no event at all, not even "true" or "false".
    const Case cases[] = {
        {"one intro", {"a"}, {"play a", "true", "end a", "stop nav", "false"}},
        {"a sequence", {"a", "b", "c"},
         {"play a seq", "true", "end a", "play b seq", "end b", "play c", "end c", "reset a", "reset b", "reset c",
          "stop nav", "false"}},
        {"no ids", {}, {}},
        {"only unknown ids", {"zz"}, {}},
        {"unknown ids skipped", {"zz", "b"}, {"play b", "true", "end b", "stop nav", "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tape.Clear();
        Request(c.ids);
        // The longest row has three intros of 3 updates, about 9 frames, so 20 leave room to
        // finish and to show that nothing follows.
        StepFrames(20);
        EXPECT_EQ(tape.entries, c.expected);
        EXPECT_FALSE(controller->IntroPlaying());
    }
}

TEST_F(IntroRequestTest, ARequestDuringARunStopsTheRunningOneFirst) {
    Request({"a", "b"}, "first");
    StepFrames(1);
    // The new request arrives while "a" plays. The old sequence is reset whole, including "b",
    // which had not begun, and its stop event with its own nav value comes before the new intro
    // plays.
    Request({"c"}, "second");
    StepFrames(20);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"play a seq", "true", "reset a", "reset b", "stop first", "false",
                                                      "play c", "true", "end c", "stop second", "false"}));
}

TEST_F(IntroRequestTest, ASingleIntroCutShortIsResetAndTheFirstOfTwoSameIdsWins) {
    Request({"a"}, "first");
    StepFrames(1);
    Request({"b"}, "second");
    StepFrames(20);
    // Unlike an intro that runs to its end, one cut short gets a reset and records no "end a".
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"play a", "true", "reset a", "stop first", "false", "play b",
                                                      "true", "end b", "stop second", "false"}));
    EXPECT_EQ(controller->GetIntro("a"), controller->destinationIntroArr.front());
}

namespace {

// Real intros with a camera fade and the timers the table gives.
class IntroTimerTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        CreateObject("Teleports")->AddComponent<TeleportManager>();  // timeline intros wait for it
    }
    DirectorIntroController* MakeDirector(float introTimer, float endTimer, float timelineSeconds) {
        GameObject* go = CreateObject("director");
        auto* intro = go->AddComponent<DirectorIntroController>();
        auto* player = CreateObject("timeline")->AddComponent<TimelinePlayer>();
        auto tl = std::make_shared<TimelineAsset>();
        tl->duration = timelineSeconds;
        player->timeline = tl;
        intro->director = Ref<TimelinePlayer>(player);
        intro->mainObject = Ref<GameObject>(CreateObject("stage"));
        // The stage starts inactive, so a test can see PlayIntro switch it on and the end switch
        // it off.
        intro->mainObject->SetActive(false);
        intro->introTimer = introTimer;
        intro->endTimer = endTimer;
        intro->destinationID = "d";
        return intro;
    }
    TrackIntroController* MakeTrack(float introTimer, float totalTimer, float endTimer, int waypoints) {
        GameObject* cam = CreateObject("vcam");
        auto* vc = cam->AddComponent<VirtualCamera>();
        auto* track = CreateObject("track")->AddComponent<DollyTrack>();
        track->smooth = true;
        // Points lie 3 units apart on a straight line at height 2. The track must be smooth, or
        // the controller refuses to register the intro.
        for (int i = 0; i < waypoints; ++i) track->waypoints.push_back({float(i) * 3, 2, 0});
        cam->AddComponent<DollyCart>()->track = Ref<DollyTrack>(track);
        // Switched off last, once the camera and its cart are wired up; the intro is expected to
        // leave it off again when it ends.
        cam->SetActive(false);
        auto* intro = CreateObject("track intro")->AddComponent<TrackIntroController>();
        intro->virtualCamera = Ref<VirtualCamera>(vc);
        intro->introTimer = introTimer;
        intro->totalTimer = totalTimer;
        intro->endTimer = endTimer;
        return intro;
    }
    // Frames until the intro calls its end, or -1 within the limit.
    template <class Intro>
    int FramesToEnd(Intro* intro, int limit = 400) {
        bool ended = false;
        for (int frame = 1; frame <= limit; ++frame) {
            StepFrames(1);
            // The world and the intro advance together: StepFrames moves the timeline and the
            // other components, and this call moves the intro's own timers by the same 0.02 s. No
            // controller does it here, so without the call the intro would stay where it is.
            intro->UpdateTime(0.02f, [&] { ended = true; });
            if (ended) return frame;
        }
        return -1;
    }
};

}  // namespace

TEST_F(IntroTimerTest, ZeroAndHalfSecondTimersAllEnd) {
    // Zero is the edge case: a timer that is over before it starts must still lead to the next
    // phase. At 0.5 s a phase lasts about 25 frames, well inside the limit of 400.
    for (float timer : {0.0f, 0.5f}) {
        SCOPED_TRACE(timer);
        DirectorIntroController* director = MakeDirector(timer, timer, 0.2f);
        TrackIntroController* track = MakeTrack(timer, timer, timer, 5);
        StepFrames(1);
        director->PlayIntro(false);
        EXPECT_TRUE(director->mainObject->ActiveSelf());
        EXPECT_GT(FramesToEnd(director), 0) << "the timeline intro hangs";
        EXPECT_FALSE(director->mainObject->ActiveSelf());
        track->PlayIntro(false);
        EXPECT_GT(FramesToEnd(track), 0) << "the track intro hangs";
        EXPECT_FALSE(track->virtualCamera->GetGameObject().ActiveSelf());
    }
}

TEST_F(IntroTimerTest, TheFlightMovesAlongThePathByTime) {
    TrackIntroController* track = MakeTrack(0.0f, 4.0f, 1.0f, 5);
    StepFrames(1);
    track->PlayIntro(false);
    track->UpdateTime(0.02f, {});  // the zero intro timer elapses: the flight starts
    // 100 updates of 0.02 s are 2 s, half of the 4 s flight, and half of the 5 waypoints is the
    // expected 2.5. The empty callback is enough because the intro does not reach its end in this
    // time.
    for (int i = 0; i < 100; ++i) track->UpdateTime(0.02f, {});
    EXPECT_NEAR(track->trackDollyController->position, 2.5f, 0.05f);
}

TEST_F(IntroTimerTest, ATrackIntroHoldsItsDestinationsCrowdWhileItRuns) {
    for (bool onSequence : {false, true}) {
        SCOPED_TRACE(onSequence);
        auto* crowd = CreateObject("Destination")->AddComponent<DestinationController>();
        TrackIntroController* track = MakeTrack(0.1f, 0.2f, 0.1f, 3);
        track->host = Ref<DestinationController>(crowd);
        StepFrames(1);
        track->PlayIntro(onSequence);
        // OnUpdate returns true while an intro holds the crowd and false once it is released,
        // which is how the test reads the hold.
        EXPECT_TRUE(crowd->OnUpdate()) << "the crowd stops following the player";
        EXPECT_GT(FramesToEnd(track), 0);
        EXPECT_FALSE(crowd->OnUpdate()) << "the crowd follows the player again";
        track->PlayIntro(onSequence);
        // A reset in mid-run has to release the crowd just as a normal end does.
        track->Reset();
        EXPECT_FALSE(crowd->OnUpdate());
    }
}

TEST_F(IntroTimerTest, InvalidIntrosAreNotRegistered) {
    GameObject* root = CreateObject("Intros");
    auto* noPlayer = CreateObject("no player")->AddComponent<DirectorIntroController>();
    noPlayer->destinationID = "broken_director";
    noPlayer->GetTransform().SetParent(&root->GetTransform(), false);
    TrackIntroController* straight = MakeTrack(1, 1, 1, 3);
    straight->destinationID = "broken_track";
    // MakeTrack builds a valid intro; turning smooth off before the first frame leaves this as its
    // one defect.
    straight->virtualCamera->GetGameObject().GetComponent<DollyCart>()->track->smooth = false;
    straight->GetTransform().SetParent(&root->GetTransform(), false);
    auto* controller = root->AddComponent<DestinationIntroController>();
    StepFrames(1);
    EXPECT_TRUE(controller->destinationIntroArr.empty());
    EXPECT_TRUE(Logged("intro 'broken_director' not registered: no timeline player"));
    EXPECT_TRUE(Logged("intro 'broken_track' not registered: its camera's dolly has no smooth path"));
}

TEST_F(IntroTimerTest, RangeSetUpTwiceLeavesOneWeaponPerHolderAndNoEarlierSubscriber) {
    auto library = std::make_shared<ResourceLibaryData>();
    auto item = std::make_shared<ItemData>();
    item->ItemId = "PISTOL";
    item->AssetRef = "templates/tutorials/Mannequin.json";  // any template stands for the model
    library->ItemDatas.push_back(item);
    CreateObject("Shop")->AddComponent<ShopItemManager>()->resourceLibaryData = library;
    // The hook names the weapon, and the id has to match the ItemId put in the shop library above,
    // or there is no model to place.
    TutorialHooks::shootingRangeWeaponId = [] { return std::string("PISTOL"); };
    auto* feeder = CreateObject("Range intro")->AddComponent<ShootingRangeDirectorDataFeeder>();
    for (int i = 0; i < 2; ++i) feeder->weaponHolders.emplace_back(CreateChildAt(nullptr, {float(i), 1, 0}, "holder"));
    StepFrames(1);
    int raised = 0;
    // Subscribed before both SetUp calls, which are expected to drop it; the raise below must
    // therefore leave the counter at 0.
    feeder->OnEndEvent.Add([&] { ++raised; });
    feeder->SetUp();
    // Repeated with no frame in between, so the second call has to replace a weapon placed a
    // moment before rather than add another child to the holder.
    feeder->SetUp();
    StepFrames(1);
    for (auto& holder : feeder->weaponHolders) EXPECT_EQ(holder->ChildCount(), 1u);
    feeder->OnEndEvent.Raise();
    EXPECT_EQ(raised, 0);
    TutorialHooks::shootingRangeWeaponId = nullptr;
}

TEST_F(IntroRequestTest, AnIntroDestroyedMidRunEndsTheRequestOnce) {
    Request({"b"}, "nav");
    StepFrames(1);
    // GetIntro returns the IDestinationIntro interface, which is no Component, so a dynamic_cast
    // crosses to the other base of FakeIntro to find the object to destroy.
    engine::World::Destroy(&dynamic_cast<Component*>(controller->GetIntro("b"))->GetGameObject());
    StepFrames(3);
    // Neither "end b" nor "reset b" appears, as the intro no longer exists to be called. The
    // request still closes with its stop event, and the three frames show that it does so once.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"play b", "true", "stop nav", "false"}));
    EXPECT_TRUE(Logged("the running intro is gone"));
}
