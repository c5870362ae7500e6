/*
 * Tests events that place objects in the world and end when those objects are gone.
 * SuddenEventLogic is run by itself against FakeObjects, which hands out fresh objects and records
 * the registered ones. The two managers are run together, with FakeSudden objects registered by
 * hand: each reports its end through an event, the object manager counts it down, and the last one
 * ends the event in SuddenEventManager, which then cools down. One more test covers the warning
 * popup and its UI.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/ISuddenObject.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/events/BaseSuddenEventConfig.h"
#include "game/world/events/IObjectManager.h"
#include "game/world/events/SuddenEventLogic.h"
#include "game/world/events/SuddenEventManager.h"
#include "game/world/events/SuddenObjectManager.h"
#include "game/world/events/SuddentEventImplementation.h"
#include "game/world/events/UISuddentEventImplementation.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

namespace {

// A placed object that answers the range check as told.
class FakeSudden : public engine::Component, public ISuddenObject {
public:
    // Set by a test to make the object look left behind; the distance passed to IsOutOfSight is
    // ignored.
    bool away = false;
    int forced = 0;
    std::string eventId;
    bool IsActive() const override { return GetGameObject().ActiveInHierarchy(); }
    const std::string& EventID() const override { return eventId; }
    void SetEventID(const std::string& id) override { eventId = id; }
    engine::Event<const std::string&>& OnDestroyedEvt() override { return destroyed; }
    // An inactive object counts as out of sight too, so a dead one cannot hold back the removal of
    // the others.
    bool IsOutOfSight(float) const override { return away || !IsActive(); }
    // Drops all listeners, so whoever wants to hear of the next end has to subscribe after a
    // reset.
    void Reset() override { destroyed.Clear(); }
    void ForceDestroy() override {
        ++forced;
        // The object goes inactive before the event is raised, so a listener that asks IsActive
        // already gets false. Die keeps the same order.
        GetGameObject().SetActive(false);
        destroyed.Raise(eventId);
    }
    // Gone in play.
    void Die() {
        GetGameObject().SetActive(false);
        destroyed.Raise(eventId);
    }
    // Carries the event id, which lets one listener tell the objects of different events apart.
    engine::Event<const std::string&> destroyed;
};

// Hands out fresh fake objects and remembers what was registered.
class FakeObjects : public IObjectManager {
public:
    // Must be set before GetInstance is called with a known id, since calling an empty
    // std::function throws. SetUp does this.
    std::function<engine::GameObject*()> make;
    std::vector<std::string> asked;
    std::vector<ISuddenObject*> registered;
    engine::GameObject* GetInstance(const std::string& id) override {
        asked.push_back(id);
        // The id "unknown" stands for a template without a pool. The request is still recorded in
        // asked.
        return id == "unknown" ? nullptr : make();
    }
    void SetObjectPerSession(ISuddenObject* target, const std::string&) override {
        registered.push_back(target);
    }
};

class SuddenEvents : public gridtown::testing::WorldFixture {
protected:
    EntityManager* registry = nullptr;
    Character* player = nullptr;
    FakeObjects objects;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        player = CreateObject("Player")->AddComponent<Character>();
        player->Initialize();
        // Events start only while there is a local character; one test takes it away again to show
        // this.
        registry->SetLocalCharacter(player);
        objects.make = [this] {
            engine::GameObject* go = CreateObject("sudden");
            // Handed out inactive, so an active object in a test proves that Execute switched it
            // on.
            go->SetActive(false);
            go->AddComponent<FakeSudden>();
            return go;
        };
    }
    std::shared_ptr<SuddenEventLogic> Logic(std::vector<glm::vec3> points, int spawnNumber) {
        auto logic = std::make_shared<SuddenEventLogic>();
        logic->eventName = "attack";
        logic->ViableSpawnPoints = std::move(points);
        logic->Templates = {"npc"};
        logic->spawnNumber = spawnNumber;
        // Tests rely on these times: 60 comes back as the offer's suspendTime, and the 30 s
        // cooldown is stepped through in the test of the last object.
        logic->eventTime = 60;
        logic->CooldownTimer = 30;
        return logic;
    }
    // Both managers on one object, over one logic.
    SuddenObjectManager* Managers(const std::shared_ptr<SuddenEventLogic>& logic,
                                  SuddenEventManager*& events) {
        auto config = std::make_shared<BaseSuddenEventConfig>();
        config->LogicFiles = {logic};
        engine::GameObject* go = CreateObject("SuddenEvents");
        // Both components are added and the config is set while the object is inactive, so that
        // they wake together and complete. The event manager is handed back through the reference
        // parameter.
        go->SetActive(false);
        events = go->AddComponent<SuddenEventManager>();
        events->config = config;
        auto* objectsManager = go->AddComponent<SuddenObjectManager>();
        go->SetActive(true);
        StepFrames(1);
        return objectsManager;
    }
    FakeSudden* Spawned(const std::string& id, SuddenObjectManager& manager) {
        engine::GameObject* go = CreateObject("sudden");
        auto* o = go->AddComponent<FakeSudden>();
        // The id is set before the object is registered, because its later reports carry that id.
        // Unlike the objects from make, this one is active from the start.
        o->SetEventID(id);
        manager.SetObjectPerSession(o, id);
        return o;
    }
};

TEST_F(SuddenEvents, ARunPlacesOneToSpawnNumberMinusOneObjectsNearestFirst) {
    auto logic = Logic({{30, 0, 0}, {10, 0, 0}, {20, 0, 0}, {200, 0, 0}}, 3);
    // The number placed varies from run to run, so twenty runs are checked against the range. With
    // spawnNumber 3 that is 1 to 2 objects, and the first stands at x = 10 although the list
    // begins with 30.
    for (int run = 0; run < 20; ++run) {
        objects.registered.clear();
        logic->Execute(objects, {0, 0, 0});
        ASSERT_GE(objects.registered.size(), 1u);
        ASSERT_LE(objects.registered.size(), 2u);
        auto* first = dynamic_cast<FakeSudden*>(objects.registered[0]);
        EXPECT_EQ(first->GetTransform().GetPosition(), glm::vec3(10, 0, 0));
        EXPECT_EQ(first->EventID(), "attack");
        EXPECT_TRUE(first->IsActive());
    }
    // With spawnNumber 1 the range "one to spawnNumber minus one" would be empty, yet one object
    // is still placed.
    auto one = Logic({{5, 0, 0}}, 1);
    objects.registered.clear();
    one->Execute(objects, {});
    EXPECT_EQ(objects.registered.size(), 1u);
    // Without points nothing is placed, whatever spawnNumber says.
    auto none = Logic({}, 3);
    objects.registered.clear();
    none->Execute(objects, {});
    EXPECT_TRUE(objects.registered.empty());
}

TEST_F(SuddenEvents, ObjectsLandOnRoofsAndStayAtTheirPointOverOpenGround) {
    engine::GameObject* roof = CreateObject("roof");
    // Centre 8 plus half the height of 1 puts the roof's top at 8.5. It covers x and z from -2 to
    // 2, so it lies over the first point and not over the one at x = 100.
    roof->GetTransform().SetPosition({0, 8, 0});
    roof->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    StepFrames(1);
    for (glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(100, 2, 0)}) {
        auto logic = Logic({point}, 1);
        objects.registered.clear();
        logic->Execute(objects, point);
        ASSERT_EQ(objects.registered.size(), 1u);
        const glm::vec3 at = dynamic_cast<FakeSudden*>(objects.registered[0])->GetTransform().GetPosition();
        // The first point is at y = 0 below the roof and still ends up on top of it. The second
        // has nothing to land on and keeps its own y of 2.
        EXPECT_NEAR(at.y, point.x == 0 ? 8.5f : 2.0f, 1e-3f) << point.x;
    }
}

TEST_F(SuddenEvents, BadDataPlacesNothingAndSaysWhy) {
    auto logic = Logic({{1, 0, 0}}, 0);
    // Loading raises a spawnNumber of 0 to 1, so the empty result further down comes from the
    // unknown template and not from the number.
    logic->OnLoaded();
    EXPECT_EQ(logic->spawnNumber, 1);
    logic->Templates = {"unknown"};
    objects.registered.clear();
    logic->Execute(objects, {});
    EXPECT_TRUE(objects.registered.empty());
    EXPECT_TRUE(Logged("no pool for template id 'unknown'"));
}

TEST_F(SuddenEvents, TheLastObjectGoneEndsTheEventOnceAndItCoolsDown) {
    SuddenEventManager* events = nullptr;
    // The logic has no spawn points, so the count holds just the objects that the test registers
    // itself.
    SuddenObjectManager* manager = Managers(Logic({}, 2), events);
    gridtown::testing::EventTape tape;
    tape.Watch(events->OnEndEvent, "end");
    IGameEventAuthor::IEventInstance* instance = nullptr;
    ASSERT_TRUE(events->TryCreateEventInstance("attack", instance));
    FakeSudden* a = Spawned("attack", *manager);
    FakeSudden* b = Spawned("attack", *manager);
    EXPECT_EQ(manager->LiveCount("attack"), 2);
    StepFrames(1);
    EXPECT_FALSE(events->IsAvailable("attack"));
    EXPECT_EQ(events->RunningEventId(), "attack");
    b->Die();
    b->Die();  // a second report of the same object counts nothing
    EXPECT_EQ(manager->LiveCount("attack"), 1);
    EXPECT_TRUE(tape.entries.empty());
    a->Die();
    instance->SuspendEvent();  // the director's time-out as well: still one end
    EXPECT_EQ(tape.entries, std::vector<std::string>{"end"});
    EXPECT_EQ(manager->LiveCount("attack"), 0);
    StepFrames(1);
    EXPECT_TRUE(instance->IsFinished());
    EXPECT_FALSE(events->IsAvailable("attack"));
    // The cooldown is 30 s: after about 29.5 s the event is still blocked, and one second later it
    // is on offer again.
    StepSeconds(29.5f);
    EXPECT_FALSE(events->IsAvailable("attack"));
    StepSeconds(1.0f);
    EXPECT_TRUE(events->IsAvailable("attack"));
}

TEST_F(SuddenEvents, ObjectsLeftBehindAreForcedWithinTheCheckIntervalOnce) {
    SuddenEventManager* events = nullptr;
    SuddenObjectManager* manager = Managers(Logic({}, 2), events);
    gridtown::testing::EventTape tape;
    tape.Watch(events->OnEndEvent, "end");
    IGameEventAuthor::IEventInstance* instance = nullptr;
    ASSERT_TRUE(events->TryCreateEventInstance("attack", instance));
    FakeSudden* a = Spawned("attack", *manager);
    FakeSudden* b = Spawned("attack", *manager);
    a->away = true;
    // Six seconds are longer than the 5.1 s allowed below, so a check has come round by now and
    // forced nothing, because b is still in sight.
    StepSeconds(6);
    EXPECT_EQ(a->forced + b->forced, 0) << "one still in sight holds both";
    b->away = true;
    StepSeconds(5.1f);
    EXPECT_EQ(a->forced, 1);
    EXPECT_EQ(b->forced, 1);
    // Two objects are forced at the same check, but the event ends once.
    EXPECT_EQ(tape.entries, std::vector<std::string>{"end"});
    EXPECT_EQ(manager->TrackedObjects(), 0u);
    // Another interval passes to show that removed objects are no longer tracked: the forced count
    // stays at one each.
    StepSeconds(6);
    EXPECT_EQ(a->forced + b->forced, 2);
}

TEST_F(SuddenEvents, AnEventEndingWithObjectsAliveLeavesNoCountBehind) {
    SuddenEventManager* events = nullptr;
    auto logic = Logic({}, 2);
    // Shortened before the managers wake, so that the event runs out by itself while its object is
    // still alive.
    logic->eventTime = 10;
    SuddenObjectManager* manager = Managers(logic, events);
    IGameEventAuthor::IEventInstance* instance = nullptr;
    ASSERT_TRUE(events->TryCreateEventInstance("attack", instance));
    FakeSudden* alive = Spawned("attack", *manager);
    StepSeconds(10.2f);  // the event's own time runs out
    EXPECT_TRUE(instance->IsFinished());
    // The end of the event clears the count as well as the tracked objects, so a later run of the
    // same id does not start with leftovers.
    EXPECT_EQ(manager->LiveCount("attack"), 0);
    EXPECT_EQ(manager->TrackedObjects(), 0u);
    alive->Die();  // its late report is no longer heard
    EXPECT_EQ(manager->LiveCount("attack"), 0);
}

TEST_F(SuddenEvents, NothingStartsWithoutAPlayer) {
    SuddenEventManager* events = nullptr;
    Managers(Logic({}, 2), events);
    registry->SetLocalCharacter(nullptr);
    IGameEventAuthor::IEventInstance* instance = nullptr;
    EXPECT_FALSE(events->TryCreateEventInstance("attack", instance));
    std::vector<IGameEventAuthor::EventDescriptor> offers;
    // The offer list does not depend on the player: the event is still listed, and only creating
    // an instance is refused.
    events->GetAllAvailableEvents(offers);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].id, "attack");
    EXPECT_FLOAT_EQ(offers[0].suspendTime, 60);
}

TEST_F(SuddenEvents, TheWarningShowsOnceForItsTimeAndIgnoresASecondWarning) {
    engine::GameObject* root = CreateObject("Warning");
    root->SetActive(false);
    auto* popup = root->AddComponent<SuddentEventImplementation>();
    auto* ui = root->AddComponent<UISuddentEventImplementation>();
    engine::GameObject* banner = CreateObject("Banner");
    // The banner hangs below the root, so ActiveInHierarchy needs both to be on. The root stays on
    // after this, and the checks show the banner's own state.
    banner->GetTransform().SetParent(&root->GetTransform());
    ui->popupWarning = banner;
    ui->timeToTurnOffWarning = 3;
    root->SetActive(true);
    StepFrames(2);
    EXPECT_FALSE(banner->ActiveInHierarchy());
    EXPECT_EQ(ISuddentEventImplementation::Instance(), popup);
    popup->ActiveFullPopup();
    EXPECT_TRUE(banner->ActiveInHierarchy());
    StepSeconds(2);
    popup->ActiveFullPopup();
    // This is 3.1 s after the first warning and 1.1 s after the second. Had the second restarted
    // the 3 s, the banner would show until 5 s.
    StepSeconds(1.1f);
    EXPECT_FALSE(banner->ActiveInHierarchy());
}

}  // namespace
