/*
 * Checks which subscriptions survive when the static event hubs are cleared, and how a single
 * event treats missing, repeated, destroyed and removed subscribers. Each hub is turned into a
 * list of HubEvent entries, so one loop can subscribe to and raise events whose argument types
 * differ. The hubs are shared by the whole process, so the fixture empties the world and UI hubs
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/UIEvent.h"

namespace {

// One event with its argument types hidden: subscribe attaches a function that takes no arguments,
// and raise fires the event with arguments fixed when the entry was made. The name lets a test
// report which event reached it.
struct HubEvent {
    std::string name;
    std::function<void(std::function<void()>)> subscribe;
    std::function<void()> raise;
};

// Every event of a hub with a way to subscribe a counter and to raise it.
template <class... A>
HubEvent Entry(const char* name, engine::Event<A...>& e, A... args) {
    // The event is held by reference, so raise and subscribe act on the hub's own object. The
    // arguments are captured by value, which also copies a string or vector passed by reference,
    // so an entry can be raised long after this call returns. The subscriber drops whatever
    // arguments it receives.
    return {name, [&e](std::function<void()> f) { e.Add([f](A...) { f(); }); },
            [&e, args...] { e.Raise(args...); }};
}

// The order of entries matters, since the clearing test compares the names reached in this order.
// Entries with reference parameters spell out their types: the event would deduce const
// std::string& while the argument deduces std::string, and the two must agree for the call to
// compile.
std::vector<HubEvent> WorldEvents() {
    using G = GameWorldEvent;
    static const std::vector<std::string> keys{"k"};
    static const std::string s = "s";
    return {
        Entry("OnReactionEvent", G::OnReactionEvent, ReactionEventType::KILL, glm::vec3(0)),
        Entry("OnThreatEvent", G::OnThreatEvent, glm::vec3(0)),
        Entry("OnBulletHitEvent", G::OnBulletHitEvent, glm::vec3(0)),
        Entry("OnExplosionEvent", G::OnExplosionEvent, glm::vec3(0), 1.0f),
        Entry("OnKillEvent", G::OnKillEvent, 1, 2),
        Entry("OnHitPoliceEvent", G::OnHitPoliceEvent, 1),
        Entry("OnVehicleDestroyEvent", G::OnVehicleDestroyEvent, 1, -1),
        Entry("OnVehicleTheftEvent", G::OnVehicleTheftEvent, 1, 2),
        Entry("OnInteractWithItemEvent", G::OnInteractWithItemEvent, 1, 2),
        Entry("OnAimAtTarget", G::OnAimAtTarget, 1, 2),
        Entry<engine::Transform*, const std::string&>("OnSpawnRagDoll", G::OnSpawnRagDoll, nullptr, s),
        Entry<const std::vector<std::string>&, const std::string&>("OnPlayIntroEvent", G::OnPlayIntroEvent,
                                                                   keys, s),
        Entry<const std::string&>("OnTeleportEvent", G::OnTeleportEvent, s),
        Entry<const std::string&>("OnLoadTargetAddictiveScene", G::OnLoadTargetAddictiveScene, s),
        Entry<const std::string&>("OnStopIntro", G::OnStopIntro, s),
        Entry("OnVehicleHitEvent", G::OnVehicleHitEvent, 1, 2),
        Entry<const std::vector<std::string>&>("OnReceivedItemEvt", G::OnReceivedItemEvt, keys),
        Entry("OnIntroPlaying", G::OnIntroPlaying, true),
        Entry("OnHintPlayingEvt", G::OnHintPlayingEvt, true),
    };
}

// The callback parameters need explicit types too, because a bare nullptr deduces as its own type.
// Passing nullptr is harmless here, as the counting subscribers ignore their arguments and never
// call it.
std::vector<HubEvent> UIEvents() {
    using U = UIEvent;
    static const std::string s = "s";
    static const std::vector<int> money{1};
    return {
        Entry<const std::string&, bool>("OnInstructionNotification", U::OnInstructionNotification, s, true),
        Entry("OnCloseInstruction", U::OnCloseInstruction),
        Entry<const std::string&>("OnStartNotification", U::OnStartNotification, s),
        Entry("OnTimerFormat", U::OnTimerFormat, 1.0f),
        Entry("OnShowTimer", U::OnShowTimer, true),
        Entry("OnShowStartNotif", U::OnShowStartNotif, true),
        Entry<const std::vector<int>&, int, U::Callback, U::AdsCallback>(
            "OnShowGenericReward", U::OnShowGenericReward, money, 1, nullptr, nullptr),
        Entry<U::Callback>("OnShowBannerFailed", U::OnShowBannerFailed, nullptr),
        Entry("OnShowStaticNotif", U::OnShowStaticNotif, true),
        Entry<const std::string&>("OnUpdateStaticNotifContent", U::OnUpdateStaticNotifContent, s),
        Entry("OnActiveTow", U::OnActiveTow, true),
        Entry("OnTowVehicle", U::OnTowVehicle),
        Entry<const std::string&>("OnDropableNotif", U::OnDropableNotif, s),
        Entry<const std::string&>("OnMessagePopup", U::OnMessagePopup, s),
        Entry<std::function<void(bool)>>("OnAutoInteract", U::OnAutoInteract, nullptr),
    };
}

class EventHubTest : public ::testing::Test {
protected:
    // Clearing on both sides keeps handlers of other tests out, and drops handlers that captured
    // locals of a test that has ended. PhoneEvent is not covered, so a test using it has to remove
    // its own subscription.
    void SetUp() override { ClearAll(); }
    void TearDown() override { ClearAll(); }
    static void ClearAll() {
        GameWorldEvent::ClearEvent();
        UIEvent::ClearEvent();
        // The events ClearEvent keeps.
        GameWorldEvent::OnThreatEvent.Clear();
        GameWorldEvent::OnHitPoliceEvent.Clear();
        GameWorldEvent::OnTeleportEvent.Clear();
        GameWorldEvent::OnHintPlayingEvt.Clear();
    }
};

TEST_F(EventHubTest, WorldClearEventKeepsExactlyFourEvents) {
    auto events = WorldEvents();
    // A new entry in the list must be matched here, and a new event that ClearEvent keeps must
    // also be added to ClearAll.
    ASSERT_EQ(events.size(), 19u);
    std::vector<std::string> reached;
    // The name is copied into the handler while reached is shared, so the vector ends up listing
    // the surviving events in raise order.
    for (auto& e : events) e.subscribe([&reached, name = e.name] { reached.push_back(name); });
    GameWorldEvent::ClearEvent();
    for (auto& e : events) e.raise();
    EXPECT_EQ(reached, (std::vector<std::string>{"OnThreatEvent", "OnHitPoliceEvent", "OnTeleportEvent",
                                                 "OnHintPlayingEvt"}));
}

TEST_F(EventHubTest, UIClearEventDropsAllFifteen) {
    auto events = UIEvents();
    ASSERT_EQ(events.size(), 15u);
    int before = 0, after = 0;
    // The first round proves that the entries do reach their events; without it, a count of zero
    // after clearing would prove nothing.
    for (auto& e : events) e.subscribe([&] { ++before; });
    for (auto& e : events) e.raise();
    EXPECT_EQ(before, 15);
    UIEvent::ClearEvent();
    // Fresh handlers go in after the first clear, which shows that clearing works again on a hub
    // that was already cleared once.
    for (auto& e : events) e.subscribe([&] { ++after; });
    UIEvent::ClearEvent();
    for (auto& e : events) e.raise();
    EXPECT_EQ(after, 0);
}

TEST_F(EventHubTest, RaisingWithoutSubscribersDoesNothingAndDoubleSubscriptionRunsTwice) {
    GameWorldEvent::OnKillEvent.Raise(1, 2);
    std::vector<std::pair<int, int>> kills;
    auto handler = [&](int killer, int victim) { kills.emplace_back(killer, victim); };
    GameWorldEvent::OnKillEvent.Add(handler);
    // Add does not look for duplicates, so one Raise(7, 9) records the pair twice.
    GameWorldEvent::OnKillEvent.Add(handler);
    GameWorldEvent::OnKillEvent.Raise(7, 9);
    EXPECT_EQ(kills, (std::vector<std::pair<int, int>>{{7, 9}, {7, 9}}));
}

// A subscriber that never detaches (as the police manager does with OnHitPoliceEvent).
class PoliceLike : public engine::Component {
public:
    int points = 0;
    void OnHitPolice(int) { points += 10; }
};

TEST_F(EventHubTest, DestroyedSubscriberThatNeverDetachedIsNotReached) {
    engine::World world;
    auto* first = world.CreateObject("PoliceA")->AddComponent<PoliceLike>();
    // Passing the component along with the method ties the subscription to that component, which
    // is how the event can tell that the subscriber is gone.
    GameWorldEvent::OnHitPoliceEvent.Add(first, &PoliceLike::OnHitPolice);
    GameWorldEvent::ClearEvent();  // keeps OnHitPoliceEvent, as at the end of the gameplay scene
    world.Destroy(&first->GetGameObject());
    // The destroyed object is gone after this step, before the second subscriber joins.
    world.StepFrames(1);

    auto* second = world.CreateObject("PoliceB")->AddComponent<PoliceLike>();
    GameWorldEvent::OnHitPoliceEvent.Add(second, &PoliceLike::OnHitPolice);
    GameWorldEvent::OnHitPoliceEvent.Raise(42);
    EXPECT_EQ(second->points, 10);
    // One entry is left, so the dead subscription was dropped and not merely skipped.
    EXPECT_EQ(GameWorldEvent::OnHitPoliceEvent.Count(), 1u);
}

TEST_F(EventHubTest, PhoneEventsCarryTheirDistance) {
    std::vector<float> calls;
    auto token = PhoneEvent::OnCallVehicle.Add([&](float d) { calls.push_back(d); });
    PhoneEvent::OnCallVehicle.Raise(5);
    // The token names this one subscription; the later raise with 3 therefore leaves the list at
    // the single value 5.
    PhoneEvent::OnCallVehicle.Remove(token);
    PhoneEvent::OnCallVehicle.Raise(3);
    EXPECT_EQ(calls, (std::vector<float>{5}));
}

}  // namespace
