/*
 * Runs routines and delayed invokes on components of a real world, stepping it frame by frame and
 * checking when each one resumes, ends and frees its coroutine frame. Bodies report through
 * counters and traces passed by reference, and an Alive local shows whether a frame still exists.
 * The fixture's world outlives the locals of a test body, so a routine holding an Alive has to end
 * before the test returns, as the Alive destructor writes through its pointer. The time scale is
 * static and is put back after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class Host : public Component {};

using gridtown::testing::LogCapture;

// Counts live instances, so a test can see a frame's locals destroyed.
struct Alive {
    explicit Alive(int& n) : n_(&n) { ++*n_; }
    ~Alive() { --*n_; }
    Alive(const Alive&) = delete;
    int* n_;
};

// Counts a tick after each resume, so the first tick needs one frame. With frames at 0 it ends
// inside the call that starts it.
Routine CountFrames(int& ticks, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await WaitForFrame();
        ++ticks;
    }
}

// Has no end of its own: the frame and its Alive go when the routine is stopped or its component
// is destroyed or deactivated.
Routine Forever(int& ticks, int& alive) {
    Alive a(alive);
    for (;;) {
        co_await WaitForFrame();
        ++ticks;
    }
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.StepFrames(1);
        host = world.CreateObject("host")->AddComponent<Host>();
    }
    World world;
    Host* host = nullptr;
};

TEST_F(RoutineTest, StartRunsToFirstWaitThenOncePerFrame) {
    bool entered = false;
    int ticks = 0;
    // Bodies take their data as parameters and not as captures: parameters are kept in the
    // coroutine frame, while captures stay in the closure object and are gone if it dies before
    // the routine.
    auto body = [](bool& entered, int& ticks) -> Routine {
        entered = true;
        for (int i = 0; i < 3; ++i) {
            co_await WaitForFrame();
            ++ticks;
        }
    };
    RoutineHandle h = host->StartRoutine(body(entered, ticks));
    EXPECT_TRUE(entered);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(world.Routines().ActiveCount(), 1u);
    world.StepFrames(1);
    EXPECT_EQ(ticks, 1);
    world.StepFrames(5);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(h.IsRunning());
    // A finished handle is not an empty one: it still names a routine, just no longer a running
    // one.
    EXPECT_FALSE(h.IsEmpty());
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, WaitsStartedInUpdateOrDuringThePassResumeNextFrame) {
    // Frame waits resume after the next frame's Update, whether the wait began in Update or
    // in the routine pass itself (no resuming twice in one pass).
    struct Starter : Component {
        std::vector<int64_t> resumedAt;
        int64_t startedAt = -1;
        static Routine Body(Starter& s) {
            for (int i = 0; i < 3; ++i) {
                co_await WaitForFrame();
                s.resumedAt.push_back(Time::FrameCount());
            }
        }
        static Routine Zero(Starter& s) {
            co_await WaitForSeconds(0);
            // The minus sign marks this body's entry, so the order within one frame can be read
            // from a single list.
            s.resumedAt.push_back(-Time::FrameCount());
        }
        void Update() override {
            if (startedAt >= 0) return;
            startedAt = Time::FrameCount();
            StartRoutine(Body(*this));
            StartRoutine(Zero(*this));
        }
    };
    auto* s = world.CreateObject("s")->AddComponent<Starter>();
    world.StepFrames(5);
    int64_t f = s->startedAt;
    // Both waits began in frame f, so neither resumes in the pass of that same frame. In f + 1
    // they resume in the order they were started, and a wait of zero seconds costs one frame just
    // like WaitForFrame.
    EXPECT_EQ(s->resumedAt, (std::vector<int64_t>{f + 1, -(f + 1), f + 2, f + 3}));
}

Routine Sleep(float seconds, bool realtime, int& done) {
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    ++done;
}

TEST_F(RoutineTest, SecondsCountInFramesOfScaledOrRealTime) {
    struct Case {
        float seconds;
        bool realtime;
        float timeScale;
        int framesToResume;  // -1: still waiting after 100 frames
    };
    // Steps are 0.02 s long. At scale 1 a wait of 0.1 takes 0.1 / 0.02 = 5 frames, at scale 0.5
    // each frame adds 0.01 and it takes 10, and at scale 0 scaled time stands still. Real time
    // ignores the scale, so 1 s takes 50 frames even at scale 2. Zero and negative waits still
    // cost one frame.
    const Case cases[] = {
        {0.1f, false, 1, 5},  {0, false, 1, 1},   {-3, false, 1, 1},   {0.1f, false, 0.5f, 10},
        {0.1f, false, 0, -1}, {0.1f, true, 0, 5}, {1.0f, true, 2, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.seconds << "s realtime=" << c.realtime << " scale=" << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        int done = 0;
        RoutineHandle h = host->StartRoutine(Sleep(c.seconds, c.realtime, done));
        int frames = 0;
        while (done == 0 && frames < 100) {
            world.Step(0.02f);
            ++frames;
        }
        EXPECT_EQ(done == 0 ? -1 : frames, c.framesToResume);
        // Ends the case that is still waiting, since it refers to done, which goes out of scope
        // with this pass.
        host->StopRoutine(h);
    }
    Time::SetTimeScale(1);
}

TEST_F(RoutineTest, ConditionsAreCheckedAtOnceThenOncePerFrame) {
    auto until = [](int& calls, bool& flag, int& done) -> Routine {
        co_await WaitUntil([&] {
            ++calls;
            return flag;
        });
        ++done;
    };
    auto whileBody = [](int& calls, bool& flag, int& done) -> Routine {
        co_await WaitWhile([&] {
            ++calls;
            return !flag;
        });
        ++done;
    };
    // The WaitWhile body negates the flag, so both bodies go on when it is true and one set of
    // counts fits both.
    for (bool useWhile : {false, true}) {
        SCOPED_TRACE(useWhile ? "WaitWhile" : "WaitUntil");
        int calls = 0, done = 0;
        bool flag = true;
        host->StartRoutine(useWhile ? whileBody(calls, flag, done) : until(calls, flag, done));
        EXPECT_EQ(done, 1) << "an already-met condition must not wait";
        EXPECT_EQ(calls, 1);

        calls = done = 0;
        flag = false;
        host->StartRoutine(useWhile ? whileBody(calls, flag, done) : until(calls, flag, done));
        world.StepFrames(4);
        EXPECT_EQ(calls, 5);  // once at the wait, then once per frame
        EXPECT_EQ(done, 0);
        flag = true;
        world.StepFrames(1);
        EXPECT_EQ(done, 1);
        world.StepFrames(2);
        // Five checks while the flag was false plus the one that passed; a met condition is not
        // called again.
        EXPECT_EQ(calls, 6);
    }
}

TEST_F(RoutineTest, NamedConditionWithOwningCapturesSurvivesTheWait) {
    // The documented form for conditions that own heap data; ASan checks the closure is
    // destroyed exactly once.
    auto body = [](std::string expected, std::string& actual, bool& done) -> Routine {
        auto owned = std::make_shared<int>(0);
        // Holds its own copy of the string and a share of the counter, so each check increments
        // the same int even if the closure is copied. It runs once at the wait and once in each of
        // three frames, which makes 4.
        auto cond = [expected, owned, &actual] {
            ++*owned;
            return actual == expected;
        };
        co_await WaitUntil(cond);
        done = *owned >= 2;
    };
    std::string actual = "a string long enough to live on the heap";
    bool done = false;
    host->StartRoutine(body("another string long enough for the heap", actual, done));
    world.StepFrames(2);
    actual = "another string long enough for the heap";
    world.StepFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitPointsFallInFrameOrder) {
    struct Tracer : Component {
        std::vector<std::string> trace;
        static Routine Fixed(Tracer& t) {
            for (;;) {
                co_await WaitForFixedUpdate();
                t.trace.push_back("afterFixed");
            }
        }
        static Routine Frame(Tracer& t) {
            for (;;) {
                co_await WaitForFrame();
                t.trace.push_back("frame");
            }
        }
        static Routine End(Tracer& t) {
            for (;;) {
                co_await WaitForEndOfFrame();
                t.trace.push_back("end");
            }
        }
        // Started in the reverse of the expected order, so the trace can come out right just
        // through the wait points and not through the order of starting.
        void Start() override {
            StartRoutine(End(*this));
            StartRoutine(Frame(*this));
            StartRoutine(Fixed(*this));
        }
        void FixedUpdate() override { trace.push_back("fixed"); }
        void Update() override { trace.push_back("update"); }
        void LateUpdate() override { trace.push_back("late"); }
    };
    auto* t = world.CreateObject("t")->AddComponent<Tracer>();
    world.Step(0.02f);
    // The first step runs Start and puts each routine at its wait; clearing the trace leaves one
    // full frame to compare.
    t->trace.clear();
    world.Step(0.02f);
    EXPECT_EQ(t->trace, (std::vector<std::string>{"fixed", "afterFixed", "update", "frame", "late", "end"}));

    // Three physics steps in one frame resume the fixed wait three times; a frame with no step
    // does not resume it at all.
    t->trace.clear();
    world.Step(0.06f);
    world.Step(0.001f);
    EXPECT_EQ(std::count(t->trace.begin(), t->trace.end(), "afterFixed"), 3);
    EXPECT_EQ(std::count(t->trace.begin(), t->trace.end(), "frame"), 2);
    EXPECT_EQ(std::count(t->trace.begin(), t->trace.end(), "end"), 2);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    int a = 0, b = 0, c = 0, alive = 0;
    RoutineHandle ha = host->StartRoutine(Forever(a, alive));
    RoutineHandle hb = host->StartRoutine(Forever(b, alive));
    RoutineHandle hc = host->StartRoutine(Forever(c, alive));
    world.StepFrames(1);
    host->StopRoutine(hb);
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_EQ(alive, 2) << "a stopped routine's frame is destroyed at once";
    world.StepFrames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);

    // Stopping again, an empty handle, or a handle of another component changes nothing.
    auto* other = world.CreateObject("other")->AddComponent<Host>();
    other->StopRoutine(ha);
    other->StopAllRoutines();
    host->StopRoutine(hb);
    host->StopRoutine(RoutineHandle());
    EXPECT_TRUE(ha.IsRunning());

    host->StopAllRoutines();
    EXPECT_EQ(alive, 0);
    world.StepFrames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 3);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

// Takes the handle by reference because it does not exist until StartRoutine returns. The first
// wait hands control back, so the caller has assigned it before the body reads it.
Routine StopsItself(Host& host, RoutineHandle& self, bool all, int& before, int& after, int& alive) {
    Alive a(alive);
    co_await WaitForFrame();
    if (all)
        host.StopAllRoutines();
    else
        host.StopRoutine(self);
    ++before;  // runs on to the next wait, like the body of any call
    co_await WaitForFrame();
    ++after;
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextWait) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "StopAllRoutines" : "StopRoutine");
        RoutineHandle self;
        int before = 0, after = 0, alive = 0, sibling = 0;
        self = host->StartRoutine(StopsItself(*host, self, all, before, after, alive));
        RoutineHandle other = host->StartRoutine(Forever(sibling, alive));
        world.StepFrames(3);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(after, 0);
        EXPECT_FALSE(self.IsRunning());
        // Stopping by handle spares the sibling; StopAllRoutines takes it too.
        EXPECT_EQ(other.IsRunning(), !all);
        host->StopAllRoutines();
        EXPECT_EQ(alive, 0);
    }
}

TEST_F(RoutineTest, InactiveObjectsStopAndRefuseRoutines) {
    int ticks = 0, alive = 0;
    GameObject* go = &host->GetGameObject();
    RoutineHandle h = host->StartRoutine(Forever(ticks, alive));
    world.StepFrames(1);
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(alive, 0);

    // Opened after the deactivation, so the single line expected is the refusal.
    LogCapture log;
    bool entered = false;
    auto body = [](bool& entered) -> Routine {
        entered = true;
        co_return;
    };
    // Calling body builds the routine without running it; its code starts inside StartRoutine, so
    // a refusal leaves entered false.
    RoutineHandle refused = host->StartRoutine(body(entered));
    EXPECT_TRUE(refused.IsEmpty());
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_FALSE(entered);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Coroutine couldn't be started because the game object 'host' is inactive!");

    go->SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(ticks, 1) << "stopped, not paused";
}

TEST_F(RoutineTest, DestroyedComponentsRoutinesNeverResume) {
    int ticks = 0, alive = 0, fixedTicks = 0, endTicks = 0;
    auto fixedLoop = [](int& n) -> Routine {
        for (;;) {
            co_await WaitForFixedUpdate();
            ++n;
        }
    };
    auto endLoop = [](int& n) -> Routine {
        for (;;) {
            co_await WaitForEndOfFrame();
            ++n;
        }
    };
    // The victim gets a routine at each of three wait points and a pending invoke, so its
    // destruction is tested against all four.
    auto* victim = world.CreateObject("victim")->AddComponent<Host>();
    RoutineHandle h = victim->StartRoutine(Forever(ticks, alive));
    victim->StartRoutine(fixedLoop(fixedTicks));
    victim->StartRoutine(endLoop(endTicks));
    victim->Invoke("late", 0.5f, [&ticks] { ticks += 100; });
    world.StepFrames(1);
    World::Destroy(victim);  // deferred to the end of this frame
    world.StepFrames(1);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(h.IsRunning());
    // Read after the frame of the destruction, in which routines may still resume. The 40 frames
    // that follow last 0.8 s, well past the invoke's 0.5 s, and a late call would add 100 to
    // ticks.
    int t = ticks, f = fixedTicks, e = endTicks;
    world.StepFrames(40);
    EXPECT_EQ(ticks, t);
    EXPECT_EQ(fixedTicks, f);
    EXPECT_EQ(endTicks, e);
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

// After DestroyImmediate the body must not touch self; it goes on using just its other parameters.
// If it were resumed after the second wait, continued would fall back to false and the test would
// see it.
Routine DestroysItsOwner(Host* self, int& alive, bool& continued) {
    Alive a(alive);
    co_await WaitForFrame();
    World::DestroyImmediate(self);
    continued = true;  // the frame outlives the component until it waits again
    co_await WaitForFrame();
    continued = false;
}

TEST_F(RoutineTest, ARoutineCanDestroyItsOwnComponent) {
    int alive = 0, sibling = 0;
    bool continued = false;
    host->StartRoutine(DestroysItsOwner(host, alive, continued));
    host->StartRoutine(Forever(sibling, alive));
    world.StepFrames(3);
    EXPECT_TRUE(continued);
    EXPECT_EQ(alive, 0);
}

Routine Child(std::vector<std::string>& trace, int frames) {
    trace.push_back("child start");
    for (int i = 0; i < frames; ++i) co_await WaitForFrame();
    trace.push_back("child end");
}

Routine Parent(std::vector<std::string>& trace) {
    trace.push_back("parent start");
    co_await Child(trace, 2);
    trace.push_back("after first");
    // Creating the routine runs none of it; "child start" is written at the first co_await.
    Routine named = Child(trace, 0);
    co_await named;
    co_await named;  // already finished: goes straight on
    trace.push_back("parent end");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    std::vector<std::string> trace;
    RoutineHandle h = host->StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    world.StepFrames(1);
    EXPECT_EQ(trace.size(), 2u);
    world.StepFrames(1);
    // The second step alone carries the parent to its end: the child finishes, the next one has no
    // frames to wait for, and awaiting it again goes straight on.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start", "child end", "after first",
                                               "child start", "child end", "parent end"}));
    EXPECT_FALSE(h.IsRunning());
}

// Each level holds one Alive, awaits the level below and counts itself once that returns; level 0
// does the waiting. A start at depth d therefore has d + 1 frames alive at the wait.
Routine Deep(int depth, int leafFrames, int& leaves, int& unwound, int& alive) {
    Alive a(alive);
    if (depth == 0) {
        for (int i = 0; i < leafFrames; ++i) co_await WaitForFrame();
        ++leaves;
        co_return;
    }
    co_await Deep(depth - 1, leafFrames, leaves, unwound, alive);
    ++unwound;
}

TEST_F(RoutineTest, TenThousandNestedChildrenNeitherOverflowNorLeak) {
    constexpr int kDepth = 10000;
    struct Case {
        int leafFrames;
        bool stopWhileWaiting;
    };
    // The cases cover a chain that finishes inside StartRoutine, one that unwinds from a later
    // frame, and one destroyed while its leaf waits. A native call per level could exhaust the
    // stack at this depth, on the way down, back up, or in destruction.
    for (Case c : {Case{0, false}, Case{1, false}, Case{1, true}}) {
        SCOPED_TRACE(testing::Message() << "leafFrames=" << c.leafFrames << " stop=" << c.stopWhileWaiting);
        int leaves = 0, unwound = 0, alive = 0;
        RoutineHandle h = host->StartRoutine(Deep(kDepth, c.leafFrames, leaves, unwound, alive));
        if (c.leafFrames > 0) {
            EXPECT_EQ(alive, kDepth + 1);
            if (c.stopWhileWaiting) host->StopRoutine(h);
            world.StepFrames(1);
        }
        EXPECT_EQ(leaves, c.stopWhileWaiting ? 0 : 1);
        EXPECT_EQ(unwound, c.stopWhileWaiting ? 0 : kDepth);
        EXPECT_EQ(alive, 0);
        EXPECT_FALSE(h.IsRunning());
    }
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    int ticks = 0;
    auto waiter = [](Host& host, int& ticks, std::vector<std::string>& trace) -> Routine {
        RoutineHandle worker = host.StartRoutine(CountFrames(ticks, 3));
        // The worker is a routine of its own on the same host; the waiter goes on when it ends,
        // after its third tick.
        co_await worker;
        trace.push_back("joined at " + std::to_string(ticks));
        co_await host.StartRoutine(CountFrames(ticks, 0));  // ends at once
        trace.push_back("second");
    };
    std::vector<std::string> trace;
    host->StartRoutine(waiter(*host, ticks, trace));
    world.StepFrames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"joined at 3", "second"}));
}

TEST_F(RoutineTest, ExceptionsEndOnlyTheirRoutine) {
    auto thrower = [](bool inChild, bool& after) -> Routine {
        co_await WaitForFrame();
        if (inChild) {
            auto child = []() -> Routine {
                throw std::runtime_error("boom");
                // Not reached, but a co_ keyword is what makes this lambda a coroutine; without it
                // the throw would come from the plain call child().
                co_return;
            };
            co_await child();
        } else {
            throw std::runtime_error("boom");
        }
        after = true;
    };
    for (bool inChild : {false, true}) {
        LogCapture log;
        int sibling = 0, alive = 0;
        bool after = false;
        RoutineHandle h = host->StartRoutine(thrower(inChild, after));
        host->StartRoutine(Forever(sibling, alive));
        world.StepFrames(2);
        EXPECT_FALSE(after);
        EXPECT_FALSE(h.IsRunning());
        // The sibling is resumed in the same frame as the throw and again in the next, so one
        // failure does not break the pass.
        EXPECT_EQ(sibling, 2);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("boom"), std::string::npos);
        // The sibling refers to locals of this loop pass, so it has to end here.
        host->StopAllRoutines();
    }
}

TEST_F(RoutineTest, InvokeCallsOnceAfterItsDelayUnlessCancelled) {
    int a = 0, b = 0;
    host->Invoke("a", 0.1f, [&] { ++a; });
    host->Invoke("b", 0.1f, [&] { ++b; });
    host->Invoke("b", 0.2f, [&] { ++b; });
    EXPECT_TRUE(host->IsInvoking("a"));
    EXPECT_FALSE(host->IsInvoking("c"));
    host->CancelInvoke("b");
    EXPECT_FALSE(host->IsInvoking("b"));
    // 0.1 s is five steps of 0.02: nothing after four, one call on the fifth.
    world.StepFrames(4);
    EXPECT_EQ(a, 0);
    world.StepFrames(1);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(host->IsInvoking("a"));
    world.StepFrames(20);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    host->Invoke("x", 0, [&] { ++a; });
    host->Invoke("y", 0, [&] { ++a; });
    host->CancelInvoke();
    world.StepFrames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(world.Routines().PendingInvokeCount(), 0u);
}

TEST_F(RoutineTest, InvokeRepeatingKeepsItsBeatAndSurvivesDeactivation) {
    std::vector<int64_t> frames;
    int64_t start = Time::FrameCount();
    host->InvokeRepeating("tick", 0.1f, 0.04f, [&] { frames.push_back(Time::FrameCount() - start); });
    world.StepFrames(9);
    host->GetGameObject().SetActive(false);  // invokes are not routines: they go on
    world.StepFrames(2);
    // The first call is due at 0.1 s, frame 5, and the next ones 0.04 s, or two frames, apart.
    // Frames 5, 7 and 9 fall before the deactivation, 11 after it.
    EXPECT_EQ(frames, (std::vector<int64_t>{5, 7, 9, 11}));
    EXPECT_TRUE(host->IsInvoking("tick"));
    host->CancelInvoke("tick");
    world.StepFrames(4);
    EXPECT_EQ(frames.size(), 4u);
}

TEST_F(RoutineTest, InvokedFunctionsMayCancelOrRescheduleThemselves) {
    int calls = 0;
    host->InvokeRepeating("self", 0, 0.02f, [&] {
        if (++calls == 3) host->CancelInvoke("self");
    });
    // The lambda names itself by reference so it can reschedule, so this local must outlive each
    // pending call. It starts with calls at 3, books itself again at 4 and 5, and stops at 6.
    std::function<void()> again = [&] {
        ++calls;
        if (calls < 6) host->Invoke("again", 0, again);
    };
    world.StepFrames(5);
    EXPECT_EQ(calls, 3);
    host->Invoke("again", 0, again);
    world.StepFrames(10);
    EXPECT_EQ(calls, 6);
    EXPECT_FALSE(host->IsInvoking("again"));
}

TEST_F(RoutineTest, BadInvokeArgumentsAreRefusedWithALogLine) {
    LogCapture log;
    // A delay of 0 is accepted elsewhere; what is refused here is the repeat interval of 0, and
    // below it the empty function, with one line each.
    host->InvokeRepeating("zero", 0, 0, [] {});
    host->Invoke("empty", 0, nullptr);
    EXPECT_FALSE(host->IsInvoking("zero"));
    EXPECT_FALSE(host->IsInvoking("empty"));
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
