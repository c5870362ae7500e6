#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Listener : Component {
    std::vector<int>* log = nullptr;
    int id = 0;
    void OnValue(int v) { log->push_back(id * 100 + v); }
};

TEST(EventTest, SubscriptionOrderAndDuplicates) {
    Event<int> e;
    std::vector<int> seen;
    e.Add([&](int v) { seen.push_back(v); });
    auto t = e.Add([&](int v) { seen.push_back(v * 10); });
    e.Add([&](int v) { seen.push_back(v); });
    e.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 1}));
    e.Remove(t);
    seen.clear();
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    e.Clear();
    e.Raise(3);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(EventTest, MemberHandlersAddedTwiceRunTwiceAndRemoveOneAtATime) {
    World world;
    std::vector<int> log;
    auto* l = world.CreateObject("l")->AddComponent<Listener>();
    l->log = &log;
    l->id = 1;
    Event<int> e;
    e.Add(l, &Listener::OnValue);
    e.Add(l, &Listener::OnValue);
    e.Raise(5);
    EXPECT_EQ(log, (std::vector<int>{105, 105}));
    e.Remove(l, &Listener::OnValue);
    log.clear();
    e.Raise(6);
    EXPECT_EQ(log, (std::vector<int>{106}));
}

TEST(EventTest, ChangesDuringARaise) {
    Event<> e;
    std::vector<std::string> seen;
    Event<>::Token second = 0;
    e.Add([&] {
        seen.push_back("first");
        e.Remove(second);                              // removed before it is reached: not called
        e.Add([&] { seen.push_back("added"); });       // added during the raise: next raise only
    });
    second = e.Add([&] { seen.push_back("second"); });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    e.Raise();
    // The handler added in the first raise runs; the one added now waits for the next raise.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, ClearDuringRaiseStopsTheRest) {
    Event<> e;
    int later = 0;
    e.Add([&] { e.Clear(); });
    e.Add([&] { ++later; });
    e.Raise();
    EXPECT_EQ(later, 0);
}

// A subscriber destroyed before the raise, or by an earlier handler of the same raise, is
// skipped, and its handlers are dropped.
TEST(EventTest, DestroyedSubscriberIsNeverReached) {
    const struct {
        const char* name;
        bool duringRaise;
        size_t handlersLeft;  // a's, and the destroying handler when there is one
    } cases[] = {{"before the raise", false, 1}, {"during the raise", true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        std::vector<int> log;
        auto* a = world.CreateObject("a")->AddComponent<Listener>();
        auto* b = world.CreateObject("b")->AddComponent<Listener>();
        a->log = b->log = &log;
        a->id = 1;
        b->id = 2;
        Event<int> e;
        if (c.duringRaise) e.Add([&](int) { World::DestroyImmediate(&b->GetGameObject()); });
        e.Add(a, &Listener::OnValue);
        e.Add(b, &Listener::OnValue);
        e.Add(b, [&](int) { log.push_back(-1); });
        if (!c.duringRaise) World::DestroyImmediate(&b->GetGameObject());
        e.Raise(7);
        EXPECT_EQ(log, (std::vector<int>{107}));
        e.Raise(8);
        EXPECT_EQ(e.Count(), c.handlersLeft);
    }
}

}  // namespace
