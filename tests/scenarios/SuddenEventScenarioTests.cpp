/*
 * Checks the city's sudden events and the special NPCs that come with them. One fixture boots the
 * city and tunes the event director until an attack is the only thing on offer and is rolled for
 * often; the other boots a demo scene that has its NPCs without waiting for the director. Tests
 * step frames in loops with a limit and stop as soon as the awaited state shows, leaving it to the
 * assertions after the loop to fail if it never did. Limits are in frames at 60 a second, so 600
 * means 10 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/travel/PopupEventManager.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/special/SpecialNPCHealth.h"
#include "game/player/FrameTrace.h"
#include "game/world/events/GameEventAuthor.h"
#include "game/world/events/SuddenEventManager.h"
#include "game/world/events/SuddenObjectManager.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/BootToCity.h"
#include "tests/support/EventTape.h"

namespace {

// A player who finished the tutorial roams the city while an eager director rolls for events:
// special NPCs come at him with a warning and shoot, and leaving them behind clears them away.
class SuddenEventScenario : public gridtown::testing::BootToCity {
protected:
    // Calls WorldFixture::SetUp and then Boot itself, so the finished tutorial can be recorded
    // before the city starts. The director can only be tuned after that, once its instance exists.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
        author = engine::SceneSingleton<GameEventAuthor>::Instance();
        ASSERT_NE(author, nullptr);
        // A flat curve at 1 takes the luck out of the roll. With a check every half second, or 30
        // frames, a wait of 600 frames has room for about 20 of them.
        author->randomEventChanceCurve = engine::AnimationCurve::Constant(0, 1, 1);
        author->checkInterval = 0.5f;
        author->checkTimer = 0;
        // Only the sudden events are offered, so the pick is theirs.
        if (PopupEventManager* popups = PopupEventManager::Instance()) author->RemoveSource(popups);
        events = engine::SceneSingleton<SuddenEventManager>::Instance();
        objects = engine::SceneSingleton<SuddenObjectManager>::Instance();
        ASSERT_NE(events, nullptr);
        ASSERT_NE(objects, nullptr);
        // The chest drop has its own scenario: here the attack is the only event on offer.
        if (SuddenEventManager::EventInstance* chests = events->GetEventInstance("weapon_chest"))
            chests->IsAvailable = false;
    }
    // What the trace told about one frame. Empty names, zero and false stand both for no event and
    // for a section absent from the trace.
    struct Sample {
        std::string directorEvent, suddenEvent;
        int objects = 0;
        bool warning = false;
    };
    // Steps the world one frame before sampling, so each call moves the game on; some loops use it
    // just for that.
    Sample Read() {
        StepFrames(1);
        // Must outlive the lookups below, whose pointers reach into it; the sample takes copies of
        // the strings.
        const engine::Value v = FrameTrace::Sample(World());
        Sample s;
        if (const engine::Value* w = v.Find("worldEvents"); w && w->IsObject())
            if (const engine::Value* id = w->Find("event"); id && id->IsString())
                s.directorEvent = id->AsString();
        if (const engine::Value* w = v.Find("suddenEvents"); w && w->IsObject()) {
            if (const engine::Value* id = w->Find("event"); id && id->IsString())
                s.suddenEvent = id->AsString();
            s.objects = int(w->Find("objects")->AsInt());
            s.warning = w->Find("warning")->AsBool();
        }
        return s;
    }
    // Counts an NPC as gone once its object is inactive, even if it still exists. Call it again
    // after stepping, as the list is only good for the current frame.
    std::vector<Core::AI::Special::SpecialNPCHealth*> LiveNpcs() {
        std::vector<Core::AI::Special::SpecialNPCHealth*> out;
        for (auto* h : World().FindObjectsOfType<Core::AI::Special::SpecialNPCHealth>())
            if (h->GetGameObject().ActiveInHierarchy()) out.push_back(h);
        return out;
    }
    // Looked up in SetUp once the city is running; the scene owns them.
    GameEventAuthor* author = nullptr;
    SuddenEventManager* events = nullptr;
    SuddenObjectManager* objects = nullptr;
};

// Follows one attack through its life: warning, approach and fire, then clean-up once the player
// is far off.
TEST_F(SuddenEventScenario, AnAttackComesWithAWarningShootsAndIsClearedOnceLeftBehind) {
    EXPECT_TRUE(events->IsRegistered());
    Sample s;
    // Ends on the first frame that names an event, so the warning, the count and the distances
    // below are judged at the start of the attack.
    for (int f = 0; f < 600 && s.suddenEvent.empty(); ++f) s = Read();
    ASSERT_EQ(s.suddenEvent, "special_attack");
    EXPECT_EQ(s.directorEvent, "special_attack");
    EXPECT_TRUE(s.warning);
    const auto npcs = LiveNpcs();
    ASSERT_GE(npcs.size(), 1u);
    ASSERT_LE(npcs.size(), 3u);
    EXPECT_EQ(s.objects, int(npcs.size()));
    // The player's place at the start of the attack; the direction of escape is worked out from it
    // further down.
    const glm::vec3 player = Local()->GetTransform().GetPosition();
    for (auto* n : npcs) EXPECT_LT(glm::distance(n->GetTransform().GetPosition(), player), 60.0f);

    // They close in and fire: the player's health falls.
    auto* health = Local()->CharacterHealth<EntityHealth>();
    ASSERT_NE(health, nullptr);
    const float before = health->currentHP();
    for (int f = 0; f < 900 && health->currentHP() >= before; ++f) Read();
    EXPECT_LT(health->currentHP(), before);
    // Multiplying by (1, 0, 1) drops the height, so slopes do not add to the distance. One NPC
    // within 4 units is enough.
    bool closed = false;
    for (auto* n : LiveNpcs())
        closed |= glm::distance(n->GetTransform().GetPosition() * glm::vec3(1, 0, 1),
                                Local()->GetTransform().GetPosition() * glm::vec3(1, 0, 1)) < 4.0f;
    EXPECT_TRUE(closed);

    // Far away from all of them: within one check interval they are gone and the event ends.
    glm::vec3 centre(0);
    for (auto* n : LiveNpcs()) centre += n->GetTransform().GetPosition();
    // The lower bound of 1 avoids dividing by zero if none are left.
    centre /= float(std::max<size_t>(1, LiveNpcs().size()));
    // Points from the middle of the group towards the player's starting place: a centre at (0, 0,
    // 0) and a player at (10, 0, 0) give (1, 0, 0). The small push along x keeps normalize from
    // getting a zero vector when the two coincide.
    const glm::vec3 away =
        glm::normalize(glm::vec3(player.x - centre.x, 0, player.z - centre.z) + glm::vec3(1e-3f, 0, 0));
    // The 45 units are added to where the player is now, not to where he stood when the attack
    // began.
    const glm::vec3 far = Local()->GetTransform().GetPosition() + away * 45.0f;
    Local()->MoveController()->SetPositionAndRotation(far + glm::vec3(0, 0.5f, 0), glm::quat(1, 0, 0, 0));
    int frames = 0;
    // Goes on until the NPCs and the event name are both gone, since the two need not vanish on
    // the same frame.
    for (; frames < 330 && (!LiveNpcs().empty() || !s.suddenEvent.empty()); ++frames) s = Read();
    EXPECT_TRUE(LiveNpcs().empty());
    EXPECT_TRUE(s.suddenEvent.empty());
    EXPECT_EQ(s.objects, 0);
    // One check interval of 5 s is 300 frames, with 10 to spare. The loop may run to 330, so a
    // late clean-up fails here instead of being cut off unseen.
    EXPECT_LE(frames, 5 * 60 + 10);
    EXPECT_FALSE(events->IsAvailable("special_attack")) << "cooling down";
}

// Holds the player at a medium crime rating and looks on every frame for an event that must not
// start.
TEST_F(SuddenEventScenario, NothingStartsAtTwoStars) {
    PoliceManager* police = PoliceManager::Instance();
    ASSERT_NE(police, nullptr);
    police->TestMedium();  // 2 stars
    int blocked = 0;
    // Also ends when the rating drops, because from then on an event is allowed; blocked counts
    // the frames that were really tested.
    for (int f = 0; f < 200 && police->CurrentRating() >= CrimeRating::MEDIUM; ++f, ++blocked)
        ASSERT_TRUE(Read().suddenEvent.empty()) << "frame " << f;
    // Guards against an empty pass: 100 frames hold three of the director's half-second checks.
    EXPECT_GT(blocked, 100);
    EXPECT_TRUE(LiveNpcs().empty());
}

}  // namespace

namespace {

// The demo boot scene: three special NPCs round the player close in and shoot; one killed goes
// 4 s later with its removal told once.
class SpecialNpcDemoScenario : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        // Named before Boot, which loads it in place of the usual start scene.
        bootScene = "SpecialNpcDemo";
        Boot();
    }
};

TEST_F(SpecialNpcDemoScenario, TheyCloseInShootAndTheDeadGo) {
    std::vector<Core::AI::Special::SpecialNPCHealth*> npcs;
    // The NPCs need not be there on the first frame, so the search is repeated for up to 2 s.
    for (int f = 0; f < 120 && npcs.size() < 3; ++f) {
        StepFrames(1);
        npcs = World().FindObjectsOfType<Core::AI::Special::SpecialNPCHealth>();
    }
    ASSERT_EQ(npcs.size(), 3u);
    auto* health = Local()->CharacterHealth<EntityHealth>();
    ASSERT_NE(health, nullptr);
    const float before = health->currentHP();
    auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0, v.z); };
    // Starts huge so the first measurement replaces it, then keeps the closest approach of any NPC
    // up to the first hit on the player.
    float nearest = 1e9f;
    for (int f = 0; f < 600 && health->currentHP() >= before; ++f) {
        StepFrames(1);
        for (auto* n : npcs)
            nearest = std::min(nearest, glm::distance(flat(n->GetTransform().GetPosition()),
                                                      flat(Local()->GetTransform().GetPosition())));
    }
    EXPECT_LT(health->currentHP(), before);
    EXPECT_LT(nearest, 3.5f);

    auto* victim = npcs[0];
    gridtown::testing::EventTape tape;
    // Watched before the damage is dealt, so a notice sent at the moment of death would be
    // recorded too.
    tape.Watch(victim->OnDestroyedEvt(), "destroyed");
    bool fatal = false;
    // Far more damage than its health, to kill in one hit; the last argument reports back whether
    // it did.
    victim->TakeDamage(0, 1e6f, victim->GetTransform().GetPosition(), Local()->id, fatal);
    ASSERT_TRUE(fatal);
    // The two waits bracket the 4 s removal: still there after 3.9 s, gone after 4.1 s.
    StepSeconds(3.9f);
    EXPECT_TRUE(victim->GetGameObject().ActiveInHierarchy());
    StepSeconds(0.2f);
    EXPECT_FALSE(victim->GetGameObject().ActiveInHierarchy());
    // Compares the whole tape, so a second notice would fail as surely as a missing one.
    EXPECT_EQ(tape.entries, std::vector<std::string>{"destroyed"});
}

// Drives a car into one NPC and follows it through damage, throw, stun, standing up and the
// renewed chase.
TEST_F(SpecialNpcDemoScenario, ARamAboveWalkingPaceHurtsThrowsAndStunsThenTheyComeAgain) {
    std::vector<Core::AI::Special::SpecialNPCHealth*> npcs;
    for (int f = 0; f < 120 && npcs.size() < 3; ++f) {
        StepFrames(1);
        npcs = World().FindObjectsOfType<Core::AI::Special::SpecialNPCHealth>();
    }
    ASSERT_FALSE(npcs.empty());
    std::vector<VehicleInteractive*> cars = World().FindObjectsOfType<VehicleInteractive>();
    ASSERT_FALSE(cars.empty());
    engine::GameObject& car = cars[0]->GetGameObject();
    ASSERT_TRUE(EnterVehicle(car));
    const engine::Transform& ct = car.GetTransform();
    // One NPC in the car's path, the others out of the way; tough enough to live through the ram.
    auto* victim = npcs[0];
    // Lined up off to the car's right, at 45 and 50 units for the second and third NPC, clear of
    // its path.
    for (size_t i = 1; i < npcs.size(); ++i)
        npcs[i]->GetTransform().SetPosition(ct.GetPosition() + ct.Right() * (40.0f + 5 * i));
    // The maximum goes up first, so the current health does not exceed it at any moment.
    victim->MaxHP = 1e7f;
    victim->SetCurrentHP(1e7f);
    victim->GetTransform().SetPosition(ct.GetPosition() + ct.Forward() * 12.0f);
    const float full = victim->currentHP;
    float damage = 0;
    // Adds up the hits, since one ram may land more than one.
    victim->OnHitEvent().Add([&](int, float d, glm::vec3) { damage += d; });

    engine::TouchControls::SetAxis("Throttle", 1);
    glm::vec3 hitAt{0};
    bool stunned = false;
    // Stops on the first stunned frame, leaving in hitAt the place from which the throw is
    // measured.
    for (int f = 0; f < 300 && !stunned; ++f) {
        StepFrames(1);
        stunned = victim->OnStunned();
        hitAt = victim->GetTransform().GetPosition();
    }
    engine::TouchControls::SetAxis("Throttle", 0);
    engine::TouchControls::SetAxis("Brake", 1);
    ASSERT_TRUE(stunned) << "the car never rammed it";
    EXPECT_GT(cars[0]->ContactVelocity(), 2.5f);
    EXPECT_GT(damage, 0);
    // Near 1e7 a float can only hold whole numbers, hence the tolerance of a full unit.
    EXPECT_NEAR(victim->currentHP, full - damage, 1.0f);
    // Thrown, it lies still, stands upright and comes for the player again.
    bool upright = false;
    float thrown = 0;
    for (int f = 0; f < 600 && !upright; ++f) {
        StepFrames(1);
        // Keeps the largest distance seen, so rolling back towards the start does not hide the
        // throw.
        thrown = std::max(thrown, glm::distance(victim->GetTransform().GetPosition(), hitAt));
        upright = !victim->OnStunned();
    }
    ASSERT_TRUE(upright) << "still stunned after 10 s";
    EXPECT_GT(thrown, 0.5f);
    const glm::quat r = victim->GetTransform().GetRotation();
    // w is the cosine of half the turning angle, so 0.99 allows about 16 degrees in all, heading
    // as well as tilt. The absolute value is needed because a quaternion and its negative are the
    // same rotation.
    EXPECT_GT(std::abs(r.w), 0.99f) << "stood up again";
    // It walks back toward the player, wherever the car has rolled to.
    engine::TouchControls::SetAxis("Brake", 0);
    auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0, v.z); };
    const glm::vec3 from = flat(victim->GetTransform().GetPosition());
    const glm::vec3 toPlayer = glm::normalize(flat(Local()->GetTransform().GetPosition()) - from);
    StepSeconds(0.5f);
    // Projected on the direction to the player as it was half a second earlier, so only progress
    // towards him counts: 0.5 units walked at 60 degrees to that line make 0.25 and would fail.
    const glm::vec3 walked = flat(victim->GetTransform().GetPosition()) - from;
    EXPECT_GT(glm::dot(walked, toPlayer), 0.3f) << "not chasing again";
}

}  // namespace
