/*
 * Tests a director that draws random events from registered sources, runs one at a time and holds
 * still while blocking events are queued. The end of an event raises its meter, and steps without
 * a running event may roll for a new one. Most tests call Step directly, so one call is one
 * decision; the first two go through the world's clock. The test sources and instances record the
 * calls they get, which tells a finish, a time-out and a refusal apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/world/events/GameEventAuthor.h"
#include "tests/support/WorldFixture.h"

using gridtown::testing::WorldFixture;
using Flags = IGameEventAuthor::UnmanagedEventFlags;

namespace {

// A test ends the event by setting finished; the counters show which way the director closed it.
struct TestInstance : IGameEventAuthor::IEventInstance {
    bool finished = false;
    int suspends = 0;
    int clears = 0;
    bool IsFinished() const override { return finished; }
    void SuspendEvent() override { ++suspends; }
    void ClearEventOnFinish() override { ++clears; }
};

class TestSource : public engine::Component, public IGameEventAuthor::IEventSource {
public:
    std::vector<IGameEventAuthor::EventDescriptor> offers;
    std::vector<std::string> created;
    bool refuse = false;
    TestInstance instance;

    void GetAllAvailableEvents(std::vector<IGameEventAuthor::EventDescriptor>& set) override {
        // Appends, because the same list may already hold the offers of other sources.
        set.insert(set.end(), offers.begin(), offers.end());
    }
    bool TryCreateEventInstance(const std::string& id, IGameEventAuthor::IEventInstance*& out) override {
        // Recorded before the refusal, so the list names the picked candidate even when nothing
        // starts.
        created.push_back(id);
        if (refuse) return false;
        // One instance serves every event of this source. Resetting it means the counters cover
        // only the latest event, while its address stays the same.
        instance = {};
        out = &instance;
        return true;
    }
};

struct TestBlocker : IGameEventAuthor::IUnmanagedEvent {
    bool ended = false;
    bool IsEnded() const override { return ended; }
};

class Director : public WorldFixture {
protected:
    static constexpr double kStep = 1.0 / 15;

    // A director that rolls on every step and always passes the chance roll.
    GameEventAuthor* MakeDirector(float meter = 50) {
        author = CreateObject("Events")->AddComponent<GameEventAuthor>();
        author->interestingOMeter = meter;
        // With no drain and no interval, the outcome of a step depends only on the sources and the
        // draw.
        author->iMeterReduceRate = 0;
        author->checkInterval = 0;
        author->randomEventChanceCurve = engine::AnimationCurve::Constant(0, 1, 1);
        // No source is registered yet, so this frame cannot start an event.
        StepFrames(1);  // Start
        return author;
    }
    // Needs MakeDirector first, as author is null until then.
    TestSource* AddSource(std::vector<IGameEventAuthor::EventDescriptor> offers) {
        auto* source = CreateObject("Source")->AddComponent<TestSource>();
        source->offers = std::move(offers);
        author->AddSource(source);
        return source;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) author->Step(kStep);
    }
    GameEventAuthor* author = nullptr;
};

}  // namespace

TEST_F(Director, PublishesItselfAndStepsAtItsFixedRateOnScaledTime) {
    MakeDirector(50);
    EXPECT_EQ(IGameEventAuthor::Instance(), author);
    author->iMeterReduceRate = 15;  // one unit per step
    // The long interval on the next line keeps event rolls out of this test, so only the drain
    // moves the meter.
    author->checkInterval = 1e6f;
    author->time = 0;  // drop the first frame's carry
    // 0.2 s at 15 steps a second is 3 steps, so 50 falls to 47. The next 0.05 s is shorter than a
    // step of about 0.067 s; a further 0.05 s brings the total to 0.1 s, enough for one.
    World().Step(0.2f);
    EXPECT_FLOAT_EQ(author->interestingOMeter, 47);
    World().Step(0.05f);
    EXPECT_FLOAT_EQ(author->interestingOMeter, 47);
    World().Step(0.05f);  // the carried time makes one step
    EXPECT_FLOAT_EQ(author->interestingOMeter, 46);

    author->GetGameObject().SetActive(false);
    World().Step(0.2f);
    // An inactive director takes no steps; an active one would have lost 3 units.
    EXPECT_FLOAT_EQ(author->interestingOMeter, 46);
}

TEST_F(Director, BadRatesAreReplacedByDefaultsAtStart) {
    auto* bad = CreateObject("Events")->AddComponent<GameEventAuthor>();
    bad->iMeterMax = 0;
    bad->framePerSecond = -2;
    StepFrames(1);
    EXPECT_FLOAT_EQ(bad->iMeterMax, GameEventAuthor::kDefaultMeterMax);
    EXPECT_EQ(bad->framePerSecond, GameEventAuthor::kDefaultFramePerSecond);
    // Derived from the corrected rate, not from the -2 that was set.
    EXPECT_DOUBLE_EQ(bad->deltaTime, 1.0 / 15);
    EXPECT_TRUE(Logged("iMeterMax 0 must be above 0"));
    EXPECT_TRUE(Logged("framePerSecond -2 must be above 0"));
}

TEST_F(Director, AFinishedEventAddsAHundredAndATimedOutOneThirtyWithOneSuspend) {
    MakeDirector(50);
    TestSource* source = AddSource({{"walk", 0.1f, {}}});
    Steps(1);
    ASSERT_EQ(author->ManagedEvent(), &source->instance);
    EXPECT_EQ(author->ManagedEventId(), "walk");
    source->instance.finished = true;
    Steps(1);
    EXPECT_EQ(author->ManagedEvent(), nullptr);
    EXPECT_FLOAT_EQ(author->interestingOMeter, 150);  // not clamped until the next idle step
    EXPECT_EQ(source->instance.clears, 1);
    EXPECT_EQ(source->instance.suspends, 0);

    // Set back so that the 30 for a time-out reads as 80 below.
    author->interestingOMeter = 50;
    Steps(1);
    ASSERT_EQ(author->ManagedEvent(), &source->instance);
    Steps(1);  // 0.1 s time-out, one step of 1/15 s left
    EXPECT_EQ(author->ManagedEvent(), &source->instance);
    // About 0.033 s was left, less than one step, so the event times out here.
    Steps(1);
    EXPECT_EQ(author->ManagedEvent(), nullptr);
    EXPECT_EQ(source->instance.suspends, 1);
    EXPECT_FLOAT_EQ(author->interestingOMeter, 80);
}

TEST_F(Director, PassedOverCandidatesGainBonusAndDuplicatesCountOnce) {
    MakeDirector();
    TestSource* one = AddSource({{"a", 10, {}}, {"b", 10, {}}, {"a", 10, {}}, {"c", 10, {}}});
    one->refuse = true;
    author->AddSource(one);  // registered once
    Steps(1);
    ASSERT_EQ(one->created.size(), 1u);
    const std::string picked = one->created[0];
    // Each passed-over candidate gains 40 and the picked id stays at 0. If the repeated "a"
    // counted as a candidate of its own, it would gain 80.
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(author->BonusWeight(id), id == picked ? 0 : 40) << id;
    EXPECT_EQ(author->ManagedEvent(), nullptr);  // refused: nothing runs

    // A second source offering the same id is a second candidate sharing the id's bonus.
    TestSource* two = AddSource({{"a", 10, {}}});
    // Both sources refuse, so no event runs and each of the 40 steps is a new draw.
    two->refuse = true;
    for (int i = 0; i < 40; ++i) {
        const int before = author->BonusWeight("a");
        // Emptied each round, so an entry means a pick in this very step.
        one->created.clear();
        two->created.clear();
        Steps(1);
        const bool pickedA = (!one->created.empty() && one->created[0] == "a") || !two->created.empty();
        // When neither "a" is picked, both add 40 to the bonus they share, which makes 80. Rounds
        // that pick one of them are not checked.
        if (!pickedA) EXPECT_EQ(author->BonusWeight("a"), before + 80);
    }
}

TEST_F(Director, ZeroWeightsStartNothing) {
    MakeDirector();
    // An explicit 0 differs from the empty {} used in the other tests, which can be picked. With
    // nothing to draw, no candidate counts as passed over, so no bonus builds up either.
    TestSource* source = AddSource({{"a", 10, 0}, {"b", 10, 0}});
    Steps(5);
    EXPECT_TRUE(source->created.empty());
    EXPECT_EQ(author->BonusWeight("a"), 0);
}

TEST_F(Director, BlockersHoldEverythingAndQueueOnce) {
    MakeDirector();
    TestSource* source = AddSource({{"walk", 0.19f, {}}});
    Steps(1);
    ASSERT_EQ(author->ManagedEvent(), &source->instance);

    TestBlocker first, second;
    author->InvokeUnmanagedEvent(&first, Flags::NONE);
    author->InvokeUnmanagedEvent(&second, Flags::NONE);
    author->InvokeUnmanagedEvent(&first, Flags::NONE);
    EXPECT_EQ(author->UnmanagedEvents().size(), 2u);
    Steps(30);  // the time-out is frozen
    EXPECT_EQ(author->ManagedEvent(), &source->instance);
    EXPECT_EQ(source->instance.suspends, 0);

    second.ended = true;  // behind one that holds: waits
    Steps(3);
    EXPECT_EQ(author->UnmanagedEvents().size(), 2u);
    first.ended = true;
    // This step drops both blockers and already counts towards the time-out again: 0.19 s takes
    // three steps of about 0.067 s, this one and the two below.
    Steps(1);
    EXPECT_TRUE(author->UnmanagedEvents().empty());
    EXPECT_EQ(author->ManagedEvent(), &source->instance);
    Steps(2);
    EXPECT_EQ(source->instance.suspends, 1);

    // A suspending blocker ends a running event at once, without a meter change.
    Steps(1);
    // The step above started a new event, which reset the counters, so the one suspend checked
    // below belongs to this blocker.
    ASSERT_EQ(author->ManagedEvent(), &source->instance);
    const float meter = author->interestingOMeter;
    TestBlocker dead;
    author->InvokeUnmanagedEvent(&dead, Flags::SUSPEND_MANAGE_EVENT);
    EXPECT_EQ(author->ManagedEvent(), nullptr);
    EXPECT_EQ(source->instance.suspends, 1);
    EXPECT_FLOAT_EQ(author->interestingOMeter, meter);
}

TEST_F(Director, AFailedChanceRollIsLoggedAndAGoneSourceIsSkipped) {
    MakeDirector(0);
    // A chance of 0 makes the roll fail at any meter value, before a source is asked to create
    // anything.
    author->randomEventChanceCurve = engine::AnimationCurve::Constant(0, 1, 0);
    TestSource* source = AddSource({{"a", 10, {}}});
    Steps(1);
    EXPECT_TRUE(Logged("Fail to create! Next time"));
    EXPECT_TRUE(source->created.empty());

    author->randomEventChanceCurve = engine::AnimationCurve::Constant(0, 1, 1);
    Steps(1);
    ASSERT_NE(author->ManagedEvent(), nullptr);
    // The running event's instance lives inside the source and goes away with it, so the director
    // has to drop the event without calling into it.
    engine::World::Destroy(&source->GetGameObject());
    StepFrames(1);
    Steps(1);
    EXPECT_EQ(author->ManagedEvent(), nullptr);
    Steps(3);  // nothing left to offer
    EXPECT_EQ(author->ManagedEvent(), nullptr);
}
