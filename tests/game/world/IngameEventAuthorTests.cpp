/*
 * Runs the event director and the component that feeds it blockers through start-up, the tutorial
 * and each blocking condition. The fixture swaps the global hooks for lambdas that read its own
 * fields, so a test changes a member or raises an event, steps some frames and looks at the
 * director's queue. Tutorial and hint instances have to be set before MakeDirectors, because the
 * pair becomes active there.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/INavigationHint.h"
#include "game/framework/ITutorialManager.h"
#include "game/framework/IngameEventHooks.h"
#include "game/world/events/GameEventAuthor.h"
#include "game/world/events/IngameEventAuthor.h"
#include "tests/support/WorldFixture.h"

namespace {

// Reports whatever the test sets as finished, and counts triggers so that a test can tell one call
// from repeated ones.
class TestTutorial : public engine::Component, public ITutorialManager {
public:
    bool finished = false;
    int triggers = 0;
    bool HasPlayerFinishTutorial() const override { return finished; }
    void TriggerTutorial() override { ++triggers; }
};

class TestHint : public engine::Component, public INavigationHint {
public:
    bool shown = false;
    bool IsFinishVehicleNavigation() const override { return shown; }
};

class InGameEvents : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The hooks are static and outlive the fixture, so the current ones are kept before being
        // replaced and put back in TearDown.
        savedHooks = {IngameEventHooks::despawnPlayerEvent, IngameEventHooks::spawnPlayerEvent};
        savedMission = IngameEventHooks::hasActiveMission;
        savedStars = IngameEventHooks::starCount;
        IngameEventHooks::despawnPlayerEvent = [this] { return &despawn; };
        IngameEventHooks::spawnPlayerEvent = [this] { return &spawn; };
        IngameEventHooks::hasActiveMission = [this] { return missionActive; };
        // Stars are one more than the rating: -1 gives 0 stars and 4 gives 5.
        IngameEventHooks::starCount = [this] { return rating + 1; };
    }
    void TearDown() override {
        // The test's lambdas capture this fixture, so leaving one installed would let later code
        // call into a destroyed object.
        IngameEventHooks::despawnPlayerEvent = savedHooks.first;
        IngameEventHooks::spawnPlayerEvent = savedHooks.second;
        IngameEventHooks::hasActiveMission = savedMission;
        IngameEventHooks::starCount = savedStars;
        WorldFixture::TearDown();
    }
    // The scene's pair, as the City holds them; call after any tutorial or hint is made.
    void MakeDirectors() {
        engine::GameObject* go = CreateObject("WorldEvents");
        // Kept inactive while the components are added and wired, so that activation finds the
        // author link, flags and update settings already in place.
        go->SetActive(false);
        director = go->AddComponent<GameEventAuthor>();
        // A million seconds is far longer than these tests step, which keeps the interval from
        // running out during them.
        director->checkInterval = 1e6f;
        ingame = go->AddComponent<IngameEventAuthor>();
        ingame->author = director;
        ingame->deadEvt.Flags = IGameEventAuthor::SUSPEND_MANAGE_EVENT;
        ingame->inMissionEvt.HasUpdate = true;
        ingame->inPoliceChaseEvt.HasUpdate = true;
        ingame->inBuildingEvt.HasUpdate = true;
        go->SetActive(true);
    }
    // Compares addresses, so it finds this very blocker and not another of the same kind.
    bool Queued(const IGameEventAuthor::IUnmanagedEvent* e) const {
        for (auto* q : director->UnmanagedEvents())
            if (q == e) return true;
        return false;
    }

    engine::Event<> despawn, spawn;
    bool missionActive = false;
    int rating = -1;
    GameEventAuthor* director = nullptr;
    IngameEventAuthor* ingame = nullptr;

private:
    std::pair<std::function<engine::Event<>*()>, std::function<engine::Event<>*()>> savedHooks;
    std::function<bool()> savedMission;
    std::function<int()> savedStars;
};

}  // namespace

TEST_F(InGameEvents, AFinishedPlayerWaitsForTheHintThenTwoSecondsBeforeTheDirectorRuns) {
    auto* hint = CreateObject("Hints")->AddComponent<TestHint>();
    INavigationHint::SetInstance(hint);
    MakeDirectors();
    StepFrames(3);
    EXPECT_FALSE(director->IsEnabled());
    EXPECT_TRUE(Logged("the tutorial counts as finished"));
    // Longer than the two-second delay, so a director that is still off shows that the delay does
    // not start before the hint is finished.
    StepSeconds(5);
    EXPECT_FALSE(director->IsEnabled()) << "waiting for the navigation hint";
    EXPECT_TRUE(ingame->events.empty());
    hint->shown = true;
    // 1.5 s is short of the two-second delay; the next step brings the total to 2.5 s and passes
    // it.
    StepSeconds(1.5f);
    EXPECT_FALSE(director->IsEnabled());
    StepSeconds(1);
    EXPECT_TRUE(director->IsEnabled());
    EXPECT_TRUE(director->UnmanagedEvents().empty()) << "no tutorial blocker for a finished player";
    StepFrames(2);
    EXPECT_EQ(ingame->events.size(), 6u);
    EXPECT_TRUE(ingame->runNormalRoutine);
}

TEST_F(InGameEvents, ANewPlayerIsHeldByTheTutorialBlockerUntilItFinishes) {
    auto* tutorial = CreateObject("Tutorial")->AddComponent<TestTutorial>();
    // The reverse of the test above: a tutorial is present and no hint, so the hint is the part
    // that counts as done.
    ITutorialManager::SetInstance(tutorial);
    MakeDirectors();
    StepSeconds(4);
    EXPECT_EQ(tutorial->triggers, 1);
    ASSERT_EQ(director->UnmanagedEvents().size(), 1u);
    EXPECT_FALSE(director->UnmanagedEvents()[0]->IsEnded());
    EXPECT_FALSE(director->IsEnabled());
    // The hint must not be judged while the tutorial is still open; the same message is expected
    // further down, once it has finished.
    EXPECT_TRUE(Logged("the navigation hint counts as shown") == false);
    tutorial->finished = true;
    StepFrames(1);
    EXPECT_TRUE(director->UnmanagedEvents()[0]->IsEnded());
    // Covers the two-second delay, which applies after a tutorial as well.
    StepSeconds(2.5f);
    EXPECT_TRUE(director->IsEnabled());
    EXPECT_TRUE(Logged("the navigation hint counts as shown"));
    StepFrames(2);
    EXPECT_TRUE(director->UnmanagedEvents().empty()) << "dropped by the director's next step";
}

TEST_F(InGameEvents, BlockersQueueWhileTheirConditionHolds) {
    MakeDirectors();
    // Long enough for the start-up delay, after which the six blockers are registered.
    StepSeconds(3);
    ASSERT_EQ(ingame->events.size(), 6u);

    // Rating -1 (none) to 4 (wanted) against the default of 2 stars.
    struct Case {
        int rating;
        bool holds;
    };
    // Rating 1 means 2 stars and just reaches the limit, while rating 0 means 1 star and does not.
    // The closing 0 follows a 4, so it also checks that a raised blocker is released.
    for (const Case c : {Case{-1, false}, {0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {0, false}}) {
        rating = c.rating;
        StepFrames(5);  // a director step drops ended blockers
        EXPECT_EQ(ingame->inPoliceChaseEvt.StarCount, c.rating + 1);
        EXPECT_EQ(ingame->inPoliceChaseEvt.IsInvoked, c.holds) << c.rating;
        EXPECT_EQ(ingame->inPoliceChaseEvt.IsEnded(), !c.holds) << c.rating;
    }
    StepFrames(1);
    EXPECT_FALSE(Queued(&ingame->inPoliceChaseEvt));

    // Die, respawn, die: queued, ended, queued again.
    despawn.Raise();
    StepFrames(1);
    EXPECT_TRUE(Queued(&ingame->deadEvt));
    spawn.Raise();
    StepFrames(5);  // a director step drops ended blockers
    EXPECT_FALSE(Queued(&ingame->deadEvt));
    EXPECT_FALSE(ingame->deadEvt.IsInvoked);
    // A second death checks that the same blocker object can be queued again after it has ended.
    despawn.Raise();
    StepFrames(1);
    EXPECT_TRUE(Queued(&ingame->deadEvt));
    spawn.Raise();
    StepFrames(5);  // a director step drops ended blockers

    // A side mission ended any way (a taxi job closed through its status) releases the blocker.
    missionActive = true;
    StepFrames(1);
    EXPECT_TRUE(Queued(&ingame->inMissionEvt));
    // Only the hook's answer changes and no event is raised, so the blocker has to notice the end
    // by polling.
    missionActive = false;
    StepFrames(5);  // a director step drops ended blockers
    EXPECT_FALSE(Queued(&ingame->inMissionEvt));

    // The intro flag comes from the world event hub.
    GameWorldEvent::OnIntroPlaying.Raise(true);
    StepFrames(1);
    EXPECT_TRUE(Queued(&ingame->inIntroPlayingEvt));
    GameWorldEvent::OnIntroPlaying.Raise(false);
    StepFrames(5);  // a director step drops ended blockers
    EXPECT_TRUE(director->UnmanagedEvents().empty());
}

TEST_F(InGameEvents, DestroyedDirectorLeavesNoSubscriptionsBehind) {
    MakeDirectors();
    StepSeconds(3);
    // The frame that follows lets the removal take effect before the events are raised. The events
    // themselves live elsewhere, so raising them stays valid.
    engine::World::Destroy(&ingame->GetGameObject());
    StepFrames(1);
    despawn.Raise();  // would reach a freed blocker if the subscription stayed
    GameWorldEvent::OnHintPlayingEvt.Raise(true);
    GameWorldEvent::OnHintPlayingEvt.Raise(false);
    // Getting this far is the result: a subscription left behind would show up as a call into
    // freed memory.
    SUCCEED();
}
