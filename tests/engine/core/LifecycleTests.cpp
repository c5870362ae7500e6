/*
 * Drives a World step by step and checks when component callbacks run, in what order, and what is
 * left after destruction. Probe components write their callbacks to one global trace; the fixture
 * empties it before a test, and Take hands it over and empties it again, so a comparison covers
 * just the calls since the last Take. Other tests count in components of their own, or in storage
 * outside them when the component may die first. Destroy takes effect at the end of a step, so
 * tests that use it step the world before they look for the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_trace;

// Records every callback it gets as "name:Callback".
class Probe : public Component {
public:
    std::string tag;
    int order = 0;
    int ExecutionOrder() const override { return order; }

protected:
    void Rec(const char* what) { g_trace.push_back(tag + ":" + what); }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

// Only overrides Update: must never be called for the other phases.
class UpdateOnly : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    World world;
    Probe* Make(GameObject* go, const std::string& tag, int order = 0) {
        // On an active object outside a batch, Awake and OnEnable run inside AddComponent, before
        // the tag is set, and are recorded as ":Awake" and ":OnEnable". Tests that expect tagged
        // creation callbacks hold them back with a batch or an inactive object.
        auto* p = go->AddComponent<Probe>();
        (void)order;
        p->tag = tag;
        return p;
    }
    std::vector<std::string> Take() {
        auto t = g_trace;
        g_trace.clear();
        return t;
    }
};

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    GameObject* go = world.CreateObject("a");
    go->AddComponent<Probe>()->tag = "a";
    // The tag is set after Awake/OnEnable ran, so those carry an empty tag.
    EXPECT_EQ(Take(), (std::vector<std::string>{":Awake", ":OnEnable"}));
    // Start waits for the first step and comes before that frame's FixedUpdate; the second step
    // shows that it does not run again.
    world.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, BatchCreatesEverythingBeforeAnyAwake) {
    GameObject* a;
    GameObject* b;
    {
        // Creation callbacks are held back until this scope ends. They then run component by
        // component, Awake and OnEnable of a before those of b, and carry the tags set meanwhile.
        CreationBatch batch(world);
        a = world.CreateObject("a");
        b = world.CreateObject("b");
        Make(a, "a");
        Make(b, "b");
        // A just-created object is found before its creation callbacks run.
        EXPECT_NE(world.FindObjectOfType<Probe>(), nullptr);
        EXPECT_TRUE(g_trace.empty());
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrderWithinAPhase) {
    // Created last but ordered at -100, so it must run ahead of the two probes that share order 0.
    struct Early : Probe {
        int ExecutionOrder() const override { return -100; }
    };
    GameObject* go = world.CreateObject("x");
    Make(go, "first");
    Make(go, "second");
    go->AddComponent<Early>()->tag = "early";
    Take();
    world.Step(0.02f);
    std::vector<std::string> updates;
    for (auto& s : Take())
        if (s.ends_with(":Update")) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"early:Update", "first:Update", "second:Update"}));
}

TEST_F(LifecycleTest, FrameOrderFixedThenUpdateThenRoutinesThenLateThenEndOfFrame) {
    struct Ordered : Component {
        std::vector<std::string>* out;
        Routine Frames() {
            for (;;) {
                co_await WaitForFrame();
                out->push_back("routine");
            }
        }
        Routine EndOfFrames() {
            for (;;) {
                co_await WaitForEndOfFrame();
                out->push_back("endOfFrame");
            }
        }
        void Start() override {
            StartRoutine(Frames());
            StartRoutine(EndOfFrames());
        }
        void FixedUpdate() override { out->push_back("fixed"); }
        void Update() override { out->push_back("update"); }
        void LateUpdate() override { out->push_back("late"); }
    };
    std::vector<std::string> seen;
    // The pointer is set after AddComponent returns, which is early enough because Start and the
    // frame callbacks wait for the first step.
    world.CreateObject("o")->AddComponent<Ordered>()->out = &seen;
    world.Step(0.02f);  // start frame
    seen.clear();
    world.Step(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"fixed", "update", "routine", "late", "endOfFrame"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheClampedScaledDelta) {
    struct Counter : Component {
        int fixed = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            seenDelta = Time::DeltaTime();
        }
    };
    auto* c = world.CreateObject("c")->AddComponent<Counter>();
    world.Step(0.1f);  // 5 steps of 0.02
    EXPECT_EQ(c->fixed, 5);
    EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);  // inside a step the delta is the step length
    c->fixed = 0;
    // A third of a second holds 16 whole steps of 0.02, so it is the cap, not the clamp, that
    // decides the count here.
    world.Step(10.0f);  // clamped to 1/3 s, then capped at 8 steps
    EXPECT_EQ(c->fixed, Time::MaxStepsPerFrame());
    c->fixed = 0;
    // A scale of 0 leaves no scaled time to spend, and the steps that the cap cut off in the last
    // frame are not made up now either.
    Time::SetTimeScale(0);
    world.Step(0.1f);
    EXPECT_EQ(c->fixed, 0);
    // The time scale is static, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(LifecycleTest, DisableAndReenableDoNotRestart) {
    GameObject* go = world.CreateObject("a");
    Probe* p = Make(go, "a");
    world.Step(0.02f);
    Take();
    // The step while disabled must add nothing to the trace, and after enabling there is an
    // OnEnable but no second Start.
    p->SetEnabled(false);
    world.Step(0.02f);
    p->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledAtCreationAwakesButStartsOnlyWhenEnabled) {
    GameObject* go = world.CreateObject("a");
    go->SetActive(false);
    Probe* p = Make(go, "a");
    world.Step(0.02f);
    EXPECT_TRUE(Take().empty());  // inactive object: no Awake yet
    // Disabling before activation separates Awake from OnEnable: activating the object wakes the
    // component but does not enable it. No OnDisable is recorded, since OnEnable has not run yet.
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake"}));
    world.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndStopsRoutines) {
    struct Looper : Component {
        int ticks = 0;
        Routine Loop() {
            for (;;) {
                co_await WaitForFrame();
                ++ticks;
            }
        }
        void Start() override { StartRoutine(Loop()); }
    };
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c");
    child->GetTransform().SetParent(&parent->GetTransform());
    auto* l = child->AddComponent<Looper>();
    world.StepFrames(3);
    // The exact number of ticks is left open; the test only needs proof that the loop ran before
    // the parent is switched off.
    int before = l->ticks;
    EXPECT_GT(before, 0);
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(l->IsActiveAndEnabled());
    world.StepFrames(3);
    // The loop is launched from Start, which does not run again on reactivation, so nothing
    // restarts it and the tick count must stand still.
    parent->SetActive(true);
    world.StepFrames(3);
    EXPECT_EQ(l->ticks, before);  // the routine was stopped, not paused
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndHandlesReadNull) {
    GameObject* go = world.CreateObject("a");
    Probe* p = Make(go, "a");
    Ref<Probe> field(p);
    Ref<GameObject> objRef(go);
    // Handles are kept in a local, a map, a base-class type and a static, because each must read
    // null after the destruction wherever it is stored.
    std::map<int, Ref<Component>> map{{1, Ref<Component>(p)}};
    static Ref<Probe> s_static;
    s_static = field;
    Event<> evt;
    int reached = 0;
    // Passing p ties the handler to the component's lifetime, although the lambda itself never
    // touches p.
    evt.Add(p, [&] { ++reached; });

    world.Step(0.02f);
    Take();
    World::Destroy(go);
    EXPECT_TRUE(field);  // still there until the end of the frame
    world.Step(0.02f);
    auto trace = Take();
    // The last frame's callbacks come first in the trace, so only its tail is checked. The size
    // test must stop the run here, because size() - 2 is unsigned and would wrap on a shorter
    // trace.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "a:OnDisable");
    EXPECT_EQ(trace.back(), "a:OnDestroy");
    EXPECT_FALSE(field);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(map[1].Get(), nullptr);
    EXPECT_FALSE(s_static);
    EXPECT_TRUE(field.WasDestroyed());
    // The raise skips the handler of the dead component and drops it, which is why the count is
    // read only afterwards.
    evt.Raise();
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(evt.Count(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayAndDestroyingAComponentOnly) {
    GameObject* go = world.CreateObject("a");
    Probe* p = Make(go, "a");
    auto* other = go->AddComponent<UpdateOnly>();
    Ref<Probe> ref(p);
    World::Destroy(p, 0.1f);
    // Four frames must fall short of the 0.1 s delay and six must reach it; at 0.02 s a frame that
    // is 0.08 s and 0.12 s.
    world.StepFrames(4);
    EXPECT_TRUE(ref);
    world.StepFrames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(go->GetComponent<UpdateOnly>(), other);
}

TEST_F(LifecycleTest, ComponentsOnlyStayInThePhasesTheyOverride) {
    for (int i = 0; i < 5; ++i) world.CreateObject("u")->AddComponent<UpdateOnly>();
    world.StepFrames(2);
    // The phase lists hold only components that override the matching callback, so five Update
    // overrides add nothing to the fixed or late phase.
    EXPECT_EQ(world.PhaseSize(Phase::Fixed), 0u);
    EXPECT_EQ(world.PhaseSize(Phase::Update), 5u);
    EXPECT_EQ(world.PhaseSize(Phase::Late), 0u);
}

TEST_F(LifecycleTest, AddDuringUpdateStartsNextFrameAndDestroyImmediateDuringUpdateIsSafe) {
    struct Spawner : Component {
        UpdateOnly* victim = nullptr;
        UpdateOnly* spawned = nullptr;
        void Update() override {
            if (!spawned) spawned = GetGameObject().AddComponent<UpdateOnly>();
            if (victim) {
                World::DestroyImmediate(victim);
                // The pointer dangles once the victim is destroyed; without the reset, the next
                // Update would destroy it a second time.
                victim = nullptr;
            }
        }
    };
    GameObject* go = world.CreateObject("s");
    auto* s = go->AddComponent<Spawner>();
    // Created after the spawner and equal in order, so the victim is still waiting for its turn in
    // the pass when it is destroyed.
    s->victim = world.CreateObject("v")->AddComponent<UpdateOnly>();
    world.Step(0.02f);
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(s->spawned->updates, 0);
    world.Step(0.02f);
    EXPECT_EQ(s->spawned->updates, 1);
}

// Components live in pooled slots that are reused once freed: churn inside a pass and slot reuse
// after it must neither run anything twice nor skip anything, and old handles must read null.
TEST_F(LifecycleTest, ChurnDuringAPassAndReusedSlotsRunEachComponentOncePerFrame) {
    // Counts land outside the component, so they can be read after it is gone.
    struct Counted : Component {
        int* count = nullptr;
        void Update() override { ++*count; }
    };
    // Indices 0 to 4 are the row, 5 the component made and destroyed at once, 6 its replacement
    // and 7 the one made after the pass, which gives eight counters.
    enum { kRow = 5, kCreated = kRow, kRecreated, kReuse, kCount };
    int counts[kCount] = {};
    auto counted = [&](GameObject& go, int index) {
        auto* c = go.AddComponent<Counted>();
        // Update writes through this pointer, so it must be set before the component's first pass.
        // That holds even when the helper is called from inside an Update, since a new component
        // waits for the next pass.
        c->count = &counts[index];
        return c;
    };
    struct Churn : Component {
        // A local class cannot use the variables of the enclosing function, so the helper lambda
        // is handed in through this member.
        std::function<Counted*(GameObject&, int)> make;
        std::vector<Counted*> row;  // created before the churner runs
        // Still holds the old address after the destruction. It is kept only to compare slot
        // addresses and must not be dereferenced.
        Counted* created = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            created = make(GetGameObject(), kCreated);
            World::DestroyImmediate(created);
            make(GetGameObject(), kRecreated);
            World::DestroyImmediate(row[1]);  // not run yet this pass
            World::Destroy(row[3]);           // deferred: still runs this pass
        }
    };
    // The churner has to be created before the row: with equal order it then runs first, so row[1]
    // and row[3] are still to come when it destroys them.
    auto* churn = world.CreateObject("churn")->AddComponent<Churn>();
    churn->make = counted;
    for (int i = 0; i < kRow; ++i) churn->row.push_back(counted(*world.CreateObject("u"), i));
    Ref<Counted> gone1(churn->row[1]), gone3(churn->row[3]);

    world.Step(0.02f);
    EXPECT_FALSE(gone1);
    EXPECT_FALSE(gone3);
    EXPECT_EQ(counts[kCreated], 0);
    EXPECT_EQ(counts[kRecreated], 0);  // made during the pass: runs from the next one
    EXPECT_EQ(counts[1], 0);
    for (int i : {0, 2, 3, 4}) EXPECT_EQ(counts[i], 1) << i;

    // A freed slot goes to the next component of that size; the old handles stay null.
    const std::set<void*> freed{churn->created, churn->row[1], churn->row[3]};
    Counted* reuse = counted(*world.CreateObject("r"), kReuse);
    EXPECT_TRUE(freed.count(reuse));
    EXPECT_FALSE(gone1);
    EXPECT_FALSE(gone3);
    EXPECT_TRUE(gone1.WasDestroyed());
    // Old and new handles may now refer to the same address, yet the old ones stay null and this
    // one reads the new component, so an address alone does not make a handle valid.
    Ref<Counted> fresh(reuse);

    world.Step(0.02f);
    EXPECT_EQ(fresh.Get(), reuse);
    EXPECT_EQ(counts[kReuse], 1);
    EXPECT_EQ(counts[kRecreated], 1);
    for (int i : {0, 2, 4}) EXPECT_EQ(counts[i], 2) << i;
    // Row 1 was destroyed before its turn and never ran; row 3 ran once in the first pass and was
    // gone by the second, so the sum stays 0 + 1.
    EXPECT_EQ(counts[1] + counts[3], 1);
    EXPECT_EQ(world.PhaseSize(Phase::Update), 6u);  // churn, the re-created one, row 0, 2, 4 and the reuse
}

TEST_F(LifecycleTest, SceneSingletonFindsAgainAfterDestroy) {
    struct Manager : Component {};
    // Asking before a manager exists must not fix the answer at null: the next call has to find
    // m1.
    EXPECT_EQ(SceneSingleton<Manager>::Instance(), nullptr);
    auto* m1 = world.CreateObject("m1")->AddComponent<Manager>();
    EXPECT_EQ(SceneSingleton<Manager>::Instance(), m1);
    World::Destroy(&m1->GetGameObject());
    world.Step(0.02f);
    EXPECT_EQ(SceneSingleton<Manager>::Instance(), nullptr);
    auto* m2 = world.CreateObject("m2")->AddComponent<Manager>();
    EXPECT_EQ(SceneSingleton<Manager>::Instance(), m2);
}

TEST_F(LifecycleTest, ComponentLookupsAcrossTheHierarchy) {
    // Not a Component itself, so the lookups below also have to work through an interface that a
    // component implements.
    struct IThing {
        virtual ~IThing() = default;
    };
    struct Thing : Component, IThing {};
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    GameObject* a1 = world.CreateObject("a1");
    a->GetTransform().SetParent(&root->GetTransform());
    b->GetTransform().SetParent(&root->GetTransform());
    a1->GetTransform().SetParent(&a->GetTransform());
    // Added in the order b, a1, root, so that the expected depth-first result of root, a1, b
    // cannot come from creation order.
    auto* tb = b->AddComponent<Thing>();
    auto* ta1 = a1->AddComponent<Thing>();
    auto* troot = root->AddComponent<Thing>();

    EXPECT_EQ(root->GetComponentInChildren<IThing>(), troot);
    // The search upwards begins at the object itself, so a1 finds its own Thing; a has none and
    // climbs to root.
    EXPECT_EQ(a1->GetComponentInParent<Thing>(), ta1);
    EXPECT_EQ(a->GetComponentInParent<Thing>(), troot);
    EXPECT_EQ(&Root(*a1), root);
    // Depth first, in child order.
    EXPECT_EQ(root->GetComponentsInChildren<IThing>(), (std::vector<IThing*>{troot, ta1, tb}));
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<IThing>(), (std::vector<IThing*>{troot, tb}));
    EXPECT_EQ(root->GetComponentsInChildren<IThing>(true).size(), 3u);
    // With a inactive, even a search that starts at a skips the whole branch unless inactive
    // objects are asked for.
    EXPECT_EQ(a->GetComponentInChildren<Thing>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Thing>(true), ta1);
    EXPECT_EQ(world.FindObjectsOfType<Thing>().size(), 2u);
    EXPECT_EQ(world.FindObjectsOfType<Thing>(true).size(), 3u);
}

TEST_F(LifecycleTest, QuitReachesActiveComponents) {
    struct Quitter : Component {
        int quits = 0;
        void OnApplicationQuit() override { ++quits; }
    };
    auto* q = world.CreateObject("q")->AddComponent<Quitter>();
    auto* off = world.CreateObject("off")->AddComponent<Quitter>();
    // Only the component is disabled and its object stays active, which is enough to keep the quit
    // callback away.
    off->SetEnabled(false);
    world.NotifyQuit();
    EXPECT_EQ(q->quits, 1);
    EXPECT_EQ(off->quits, 0);
}

}  // namespace
