/*
 * Drives the police manager through points, ratings, hotspot, waves and officer lists without
 * placing real officers. A crime, raised as a world event or given through AddPoint, adds points;
 * the points choose a rating, a rating with a response loads its limits, and a rise calls a wave.
 * The fixture's Make puts a fake handler beside the manager, fills config, hotspot and responses
 * and then calls Initialize, so tests that edit the responses afterwards call Initialize again.
 * The fake's lists and counters are open to the tests, which read what the manager did or arrange
 * a situation directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicData.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/police/IPoliceObjectHandler.h"
#include "game/npc/police/PoliceManager.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

// Keeps the officer lists in memory and counts what the manager asks of it.
class FakePoliceHandler : public engine::Component, public IPoliceObjectHandler {
    GT_TYPE(FakePoliceHandler, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> active, street;
    // The count is a plain number written through SetActivePoliceCount and is not tied to the size
    // of the active list, so tests can set the two independently.
    int count = 0, resets = 0, vehicleRemovals = 0, vehicles = 0;
    bool policeAround = false;
    Character* target = nullptr;

    // The list is handed out by reference, so entries the manager erases are gone from the fake as
    // well, and entries a test adds are seen by the manager.
    std::vector<engine::Ref<engine::GameObject>>& ActivePoliceList() override { return active; }
    std::vector<engine::Ref<engine::GameObject>>& ActivePolicePedList() override { return street; }
    int ActivePoliceCount() const override { return count; }
    void SetActivePoliceCount(int c) override { count = c; }
    int ActiveVehicleCount() const override { return vehicles; }
    void AddPolice(engine::GameObject& police) override { active.emplace_back(&police); }
    void RemoveVehicle(int) override { ++vehicleRemovals; }
    // Only counts the call and leaves both lists filled. A test that needs empty lists after a
    // reset has to clear them itself.
    void ResetActiveList() override { ++resets; }
    // Ignores the position asked about; the test decides the answer through the flag.
    bool IsPoliceAround(engine::GameObject&) override { return policeAround; }
    void SetTarget(Character* t) override { target = t; }
    int PoliceSkinRuntimeID() const override { return 77; }
    const NPCConfig* PolicePedBehavior() const override { return nullptr; }
    std::vector<engine::GameObject*> GetNearestCars(const glm::vec3&, float) override { return {}; }
};

GT_DEFINE_TYPE(FakePoliceHandler, "FakePoliceHandler") {}

namespace {

using R = CrimeRating;
using T = CrimeActivityType;
using Role = Entity::EntityRole;

// Each row gives the points at which its rating ends on the way up: below 20 is LOW, below 100
// MEDIUM, below 150 HIGH, below 200 EXTREME, and from there on WANTED. The last row, 250, is also
// the most points a player can hold.
std::shared_ptr<PoliceSystemConfig> Config(std::vector<ProfileRating> rows = {{R::LOW, 20}, {R::MEDIUM, 100},
                                                                           {R::HIGH, 150}, {R::EXTREME, 200},
                                                                           {R::WANTED, 250}}) {
    auto c = std::make_shared<PoliceSystemConfig>();
    c->RatingConfig = std::move(rows);
    c->Activities = {{T::DESTROY_VEHICLE, 20}, {T::CAR_THEFT, 10}, {T::KILL_CIVILLIAN, 20},
                     {T::KILL_POLICE_OFFICER, 40}, {T::ATTACK_POLICE, 10}};
    return c;
}

// Builds a response that passes the checks at load, which call for a driver config and at least
// one skin. The number of wanted officers is the length of policeConfigs, whose entries stay at
// their defaults.
std::shared_ptr<LowPoliceResponseData> Response(R rating, float radius, int officers = 2, int ped = 1) {
    auto r = std::make_shared<LowPoliceResponseData>();
    r->Rating = rating;
    r->hotspotRadius = radius;
    r->numberOfPolicePed = ped;
    r->policeConfigs.resize(officers);
    r->driverConfig = std::make_shared<NPCConfig>();
    r->GraphicData = {std::make_shared<NPCGraphicData>()};
    r->maxVisionDistance = 30;
    r->maxCullingDistance = 40;
    r->newWaveDelay = 20;
    r->hotspotTeleportationInterval = 4;
    return r;
}

class Police : public gridtown::testing::WorldFixture {
protected:
    EntityManager* registry = nullptr;
    PoliceManager* police = nullptr;
    FakePoliceHandler* handler = nullptr;
    Character* player = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        // The registry comes first, because people are found through it by id, both as the local
        // player and as victims of a kill.
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        player = Person("Player", {0, 0, 0});
        registry->SetLocalCharacter(player);
    }
    Character* Person(const std::string& name, glm::vec3 at, Role role = Role::CIVILIAN) {
        engine::GameObject* go = CreateObject(name);
        go->GetTransform().SetPosition(at);
        Character* c = go->AddComponent<Character>();
        // The role is set before Initialize, so the person is complete when it starts to count as
        // a registered character.
        c->SetRole(role);
        c->Initialize();
        return c;
    }
    // The manager with five responses (radius 10 each) and, unless told, a handler beside it.
    PoliceManager* Make(std::shared_ptr<PoliceSystemConfig> config = Config(), bool withHandler = true) {
        engine::GameObject* go = CreateObject("Police");
        if (withHandler) handler = go->AddComponent<FakePoliceHandler>();
        police = go->AddComponent<PoliceManager>();
        police->config = std::move(config);
        // The hotspot starts far from the player at the origin, so a test can tell when a crime
        // has moved it.
        police->Hotspot = CreateChildAt(nullptr, {500, 0, 500}, "Hotspot");
        for (R r : {R::LOW, R::MEDIUM, R::HIGH, R::EXTREME, R::WANTED}) police->responses.push_back(Response(r, 10));
        police->intervalUpdateChecking = {1, 1};
        // Initialize comes last because it checks the rating table, the responses and the handler;
        // whatever is filled in later is not covered by that check.
        police->Initialize(player);
        return police;
    }
    // Moves the player far from the hotspot so the rules see an unseen player outside it.
    void PlayerAway() { player->GetTransform().SetPosition({1000, 0, 1000}); }
};

TEST_F(Police, RatingTableWalksUpStrictlyAndTheMaximumIsTheLastRow) {
    struct Case {
        int start, added, minPoint;
        R expected;
    };
    // On the way up a rating ends at its threshold: 19 points are LOW, 20 are already MEDIUM. 160
    // + 90 lands on 250 and 0 + 400 is cut to it, both WANTED. With a MinPoint of 30, 20 points
    // give no rating yet.
    const Case cases[] = {
        {0, 19, 0, R::LOW},      {0, 20, 0, R::MEDIUM},   {0, 249, 0, R::WANTED},   {0, 250, 0, R::WANTED},
        {160, 90, 0, R::WANTED}, {0, 400, 0, R::WANTED},  {0, 20, 30, R::NONE},     {0, 0, 0, R::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.added));
        // Each case gets a new manager, so points and MinPoint from the case before do not carry
        // over. The points go in through AddPoint and not through events, so the earlier managers
        // stay out of it.
        Make();
        police->stats.MinPoint = c.minPoint;
        if (c.start) police->AddPoint(c.start);
        police->AddPoint(c.added);
        EXPECT_EQ(police->CurrentRating(), c.expected);
        EXPECT_LE(police->stats.Point, 250);
    }
}

TEST_F(Police, DecayWalksDownInclusivelyAndResetsOnePeriodAfterZero) {
    Make();
    police->AddPoint(25);
    ASSERT_EQ(police->CurrentRating(), R::MEDIUM);
    // 25 - 5 leaves 20. Climbing to 20 gives MEDIUM, but falling to 20 gives LOW, so a player on
    // the threshold does not hop between two ratings.
    police->ReducePoint(5);
    EXPECT_EQ(police->CurrentRating(), R::LOW) << "20 sits at LOW's threshold on the way down";

    // The tape starts after the drop to LOW, so the later change to NONE is the one entry expected
    // on it.
    gridtown::testing::EventTape tape;
    tape.Watch(police->CrimeRatingChangeEvent, [](R r) { return std::string(CrimeRatingName(r)); });
    police->ReducePoint(15);  // 5 left
    police->stats.WaveCountdown = {20, 7};
    // 5 - 10 leaves -5, which is kept as it is, and the rating stays LOW for this step. The next
    // step finds the points already used up, so it clears the rating and takes nothing more off.
    police->ReducePoint(10);
    EXPECT_EQ(police->stats.Point, -5);
    EXPECT_EQ(police->CurrentRating(), R::LOW);
    police->ReducePoint(10);
    EXPECT_EQ(police->CurrentRating(), R::NONE);
    EXPECT_EQ(police->stats.Point, -5);
    // The reset to NONE does not touch the running wave countdown, which still shows the 7 set
    // above, while the hotspot radius goes to 0.
    EXPECT_FLOAT_EQ(police->stats.WaveCountdown.CurrentTime, 7);
    EXPECT_EQ(police->stats.HotspotRadius, 0);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"NONE"}));
}

TEST_F(Police, CrimeTableAwardsOnlyThePlayersCrimes) {
    Make();
    Character* other = Person("Other", {5, 0, 0});
    struct Case {
        const char* name;
        std::function<void()> raise;
        int points;
    };
    // Creates the victim only when the case runs and passes on just its id, so the manager has to
    // look up the role in the registry to set the price.
    auto victim = [&](Role role) { return Person("Victim", {3, 0, 0}, role)->id; };
    const int me = player->id, them = other->id;
    // The culprit's place differs between events: it comes first for a wreck and second for a
    // theft. Each priced crime has a twin committed by somebody else, which must bring nothing.
    const std::vector<Case> cases = {
        {"wreck", [&] { GameWorldEvent::OnVehicleDestroyEvent.Raise(me, 99); }, 20},
        {"wreck by another", [&] { GameWorldEvent::OnVehicleDestroyEvent.Raise(them, 99); }, 0},
        {"theft", [&] { GameWorldEvent::OnVehicleTheftEvent.Raise(99, me); }, 10},
        {"theft by another", [&] { GameWorldEvent::OnVehicleTheftEvent.Raise(99, them); }, 0},
        {"hit an officer", [&] { GameWorldEvent::OnHitPoliceEvent.Raise(me); }, 10},
        {"another hits one", [&] { GameWorldEvent::OnHitPoliceEvent.Raise(them); }, 0},
        {"kill a civilian", [&] { GameWorldEvent::OnKillEvent.Raise(me, victim(Role::CIVILIAN)); }, 20},
        {"kill an officer", [&] { GameWorldEvent::OnKillEvent.Raise(me, victim(Role::POLICE)); }, 40},
        {"kill a doctor", [&] { GameWorldEvent::OnKillEvent.Raise(me, victim(Role::DOCTOR)); }, 0},
        {"kill a special NPC", [&] { GameWorldEvent::OnKillEvent.Raise(me, victim(Role::SPECIAL_NPC)); }, 0},
        {"kill the unregistered", [&] { GameWorldEvent::OnKillEvent.Raise(me, 123456); }, 0},
        {"another kills", [&] { GameWorldEvent::OnKillEvent.Raise(them, victim(Role::CIVILIAN)); }, 0},
        {"run someone over", [&] { GameWorldEvent::OnVehicleHitEvent.Raise(99, them); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The restart sets the points back to 0, so each case is measured alone and not on top of
        // the one before.
        police->RestartSystem();
        c.raise();
        EXPECT_EQ(police->stats.Point, c.points);
    }
    police->IsActive = false;
    GameWorldEvent::OnVehicleDestroyEvent.Raise(me, 99);
    EXPECT_EQ(police->stats.Point, 0) << "no points while the police are switched off";
}

TEST_F(Police, ACrimeMovesTheHotspotToThePlayerAndOnlyARiseCallsAWave) {
    Make();
    player->GetTransform().SetPosition({7, 0, 3});
    // From no rating to MEDIUM is a rise, so a wave is called, and the hotspot takes its radius of
    // 10 from the response.
    police->AddPoint(20);
    EXPECT_EQ(police->Hotspot->GetPosition(), glm::vec3(7, 0, 3));
    EXPECT_EQ(police->WavesCalled(), 1);
    EXPECT_FLOAT_EQ(police->stats.HotspotRadius, 10);
    player->GetTransform().SetPosition({9, 0, 3});
    // 30 points are still MEDIUM. The hotspot moves to the new scene of the crime all the same,
    // but no further wave comes.
    police->AddPoint(10);
    EXPECT_EQ(police->Hotspot->GetPosition(), glm::vec3(9, 0, 3));
    EXPECT_EQ(police->WavesCalled(), 1) << "same rating, no wave";
}

TEST_F(Police, BadTablesAreLoggedAndTheFirstRowWins) {
    // LOW appears twice and HIGH stands before MEDIUM, which gives one message for the repeat and
    // one for the order.
    auto config = Config({{R::LOW, 20}, {R::LOW, 60}, {R::HIGH, 150}, {R::MEDIUM, 100}, {R::WANTED, 250}});
    config->Activities.push_back({T::CAR_THEFT, 99});
    // The first row is the price for wrecks, so from here on that crime has none.
    config->Activities.erase(config->Activities.begin());  // no DESTROY_VEHICLE row
    Make(config);
    EXPECT_TRUE(Logged("rating LOW is listed twice"));
    EXPECT_TRUE(Logged("not in ascending order"));
    EXPECT_TRUE(Logged("crime type 2 is listed twice"));
    GameWorldEvent::OnVehicleTheftEvent.Raise(1, player->id);
    EXPECT_EQ(police->stats.Point, 10) << "the first CAR_THEFT row holds";
    ClearLog();
    // Raised twice on purpose: both crimes bring no points, but the missing price is logged only
    // for the first one.
    GameWorldEvent::OnVehicleDestroyEvent.Raise(player->id, 1);
    GameWorldEvent::OnVehicleDestroyEvent.Raise(player->id, 1);
    EXPECT_EQ(police->stats.Point, 10);
    EXPECT_EQ(Errors().size(), 1u) << "an unpriced crime is logged once";
}

TEST_F(Police, AnEmptyRatingTableSwitchesThePoliceOff) {
    // Without any row there is no threshold to compare with, so crimes and ticks must pass without
    // points, rating or a crash.
    Make(Config({}));
    EXPECT_TRUE(Logged("rating table"));
    GameWorldEvent::OnVehicleDestroyEvent.Raise(player->id, 1);
    police->Tick(1);
    EXPECT_EQ(police->stats.Point, 0);
    EXPECT_EQ(police->CurrentRating(), R::NONE);
}

TEST_F(Police, ARatingWithoutAResponseChangesButKeepsTheLimits) {
    Make();
    police->responses.erase(police->responses.begin() + 1);  // no MEDIUM
    police->responses.push_back(Response(R::LOW, 99));
    // Make has already checked the full list. Initialize runs again so that the edited one, with
    // MEDIUM missing and LOW served twice, is checked and used.
    police->Initialize(player);
    EXPECT_TRUE(Logged("two responses serve rating LOW"));
    gridtown::testing::EventTape tape;
    tape.Watch(police->CrimeRatingChangeEvent, [](R r) { return std::string(CrimeRatingName(r)); });
    police->AddPoint(10);
    EXPECT_FLOAT_EQ(police->stats.HotspotRadius, 10) << "the first LOW response holds";
    ClearLog();
    // The points go 10, 20, 15, 20, so MEDIUM is entered twice. Each change is announced, the
    // radius stays at the 10 from LOW, and the missing response is logged once.
    police->AddPoint(10);
    police->ReducePoint(5);
    police->AddPoint(5);
    EXPECT_EQ(police->CurrentRating(), R::MEDIUM);
    EXPECT_FLOAT_EQ(police->stats.HotspotRadius, 10);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"LOW", "MEDIUM", "LOW", "MEDIUM"}));
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(Police, APeriodicCheckThatCanNeverRunIsWarnedAbout) {
    engine::GameObject* go = CreateObject("Police");
    auto* p = go->AddComponent<PoliceManager>();
    p->config = Config();
    // The manager has no handler beside it and an interval left at its default. Both are reported,
    // and Initialize still returns.
    p->Initialize(player);
    EXPECT_TRUE(Logged("intervalUpdateChecking"));
    EXPECT_TRUE(Logged("no police object handler"));
}

TEST_F(Police, DecayRuleNeedsASightingAndPausesInTheHotspot) {
    Make();
    // The rule is called by hand with its own seconds, so it is tested without the manager's own
    // tick.
    auto rule = std::make_shared<CrimePointReduction>();
    int n = 0;
    police->AddPoint(30);
    // Comes after AddPoint, which moves the hotspot to the player. The other way round the player
    // would still be standing inside it.
    PlayerAway();
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(rule->Reduce(*police, 1, n)) << "never seen, never decays";
    // One sighting arms the rule. While the player is seen it does not fire, and the decay starts
    // once the player is out of sight again.
    police->stats.SharedVision = true;
    EXPECT_FALSE(rule->Reduce(*police, 1, n));
    police->stats.SharedVision = false;
    // Fifty steps of one second bring the countdown exactly to 0, which is not enough yet. The
    // fifty-first fires and asks for 10 points to be taken off.
    for (int i = 0; i < 50; ++i) ASSERT_FALSE(rule->Reduce(*police, 1, n)) << i;  // lands exactly on 0
    EXPECT_TRUE(rule->Reduce(*police, 1, n));
    EXPECT_EQ(n, 10);
    player->GetTransform().SetPosition(police->Hotspot->GetPosition());
    const float held = rule->CurrentTime;
    rule->Reduce(*police, 30, n);
    EXPECT_FLOAT_EQ(rule->CurrentTime, held) << "paused inside the hotspot";
    // Without a rating there is nothing to decay, so even 30 seconds outside the hotspot leave the
    // countdown where it was.
    police->ResetCrimePoint();
    PlayerAway();
    rule->Reduce(*police, 30, n);
    EXPECT_FLOAT_EQ(rule->CurrentTime, held) << "still at NONE";
}

TEST_F(Police, TeleportationRules) {
    Make();
    PlayerAway();
    // The rule remembers the points it saw last and compares them with the current ones, so it
    // needs one call to learn where it starts.
    PoliceTeleportation crimeAction;
    // Every crime re-centres the hotspot on the player, who then slips away.
    auto crime = [&](int points) {
        police->AddPoint(points);
        player->GetTransform().SetPosition(police->Hotspot->GetPosition() + glm::vec3(100, 0, 0));
    };
    // The points go 30, 50, 130. The step to 50 is a rise but still MEDIUM, where the rule keeps
    // silent; 130 is HIGH and fires once, after which the same 130 is no longer a rise.
    crime(30);  // MEDIUM
    EXPECT_FALSE(crimeAction.ValidateTeleportation(*police, 0));  // takes note of 30
    crime(20);
    EXPECT_FALSE(crimeAction.ValidateTeleportation(*police, 0)) << "silent at MEDIUM";
    crime(80);  // HIGH
    EXPECT_TRUE(crimeAction.ValidateTeleportation(*police, 0));
    EXPECT_FALSE(crimeAction.ValidateTeleportation(*police, 0)) << "once per rise";

    PoliceHotspotTeleportation hotspot;
    hotspot.checkingTime = 5;
    player->GetTransform().SetPosition(police->Hotspot->GetPosition());
    EXPECT_TRUE(hotspot.ValidateTeleportation(*police, 1)) << "fires at the first check";
    int fired = 0;
    // Each true adds one. Twelve checks of one second have room for two rounds of the 5 second
    // interval after the first shot.
    for (int i = 0; i < 12; ++i) fired += hotspot.ValidateTeleportation(*police, 1);
    EXPECT_EQ(fired, 2);
    police->stats.SharedVision = true;
    EXPECT_FALSE(hotspot.ValidateTeleportation(*police, 1));
    EXPECT_FLOAT_EQ(hotspot.currentCountdown, 5) << "a seen frame restarts the interval";
}

TEST_F(Police, TwoRulesHalveTheCooldownAndANearbyOfficerBlocksTheTeleport) {
    Make();
    police->teleportationLibrary = std::make_shared<PoliceTeleportationLibrary>();
    auto rule = std::make_shared<PoliceHotspotTeleportation>();
    // The same rule is listed twice, because it is the number of entries that speeds up the
    // cooldown: 2.5 seconds take 5 off the 10, and another 2.5 end it.
    police->teleportationLibrary->PoliceTeleportationList = {rule, rule};
    police->teleportationCooldown = {10, 0};
    police->intervalUpdateChecking = {0, 0};
    police->AddPoint(30);  // the rise rests the rules for 10 s
    police->Tick(2.5f);
    EXPECT_FLOAT_EQ(police->teleportationCooldown.CurrentTime, 5);
    police->Tick(2.5f);
    // The count is taken after the rise has already called its wave, so the checks below see only
    // a teleport.
    const int waves = police->WavesCalled();
    player->GetTransform().SetPosition(police->Hotspot->GetPosition());
    handler->policeAround = true;
    police->Tick(0.1f);
    EXPECT_EQ(police->WavesCalled(), waves);
    handler->policeAround = false;
    // Makes the rule due at once, whatever the blocked attempt left in its countdown.
    rule->currentCountdown = 0;
    police->Tick(0.1f);
    EXPECT_EQ(police->WavesCalled(), waves + 1);
}

TEST_F(Police, WaveCountdownRunsOnlyWhileTheChaseIsHot) {
    Make();
    police->AddPoint(30);
    PlayerAway();
    police->intervalUpdateChecking = {0, 0};
    // Unseen and outside the hotspot the chase is cold, so five seconds take nothing off the 20
    // that the response set as delay.
    police->Tick(5);
    EXPECT_FLOAT_EQ(police->stats.WaveCountdown.CurrentTime, 20);
    police->stats.SharedVision = true;
    const int waves = police->WavesCalled();
    // Twenty seen seconds use up the delay exactly once: one wave is called and the countdown is
    // filled up to 20 again.
    for (int i = 0; i < 20; ++i) police->Tick(1);
    EXPECT_EQ(police->WavesCalled(), waves + 1);
    EXPECT_FLOAT_EQ(police->stats.WaveCountdown.CurrentTime, 20);
}

TEST_F(Police, HotspotFollowsASeenPlayerOnFootAtItsInterval) {
    Make();
    police->intervalUpdateChecking = {0, 0};
    police->AddPoint(30);  // MEDIUM, follow interval 4 s
    police->stats.SharedVision = true;
    player->GetTransform().SetPosition({40, 0, 0});
    // Three seconds are less than the interval of four, so the hotspot still lies where the crime
    // put it. The next 1.5 seconds pass the interval, and the short last tick leaves room for the
    // move.
    police->Tick(3);
    EXPECT_NE(police->Hotspot->GetPosition(), glm::vec3(40, 0, 0));
    police->Tick(1.5f);
    police->Tick(0.1f);
    EXPECT_EQ(police->Hotspot->GetPosition(), glm::vec3(40, 0, 0));
}

TEST_F(Police, SharedVisionWalkAndLevelOfDetail) {
    Make();
    police->AddPoint(30);
    PlayerAway();
    police->stats.SharedVision = true;
    police->UpdateSharedVision();
    EXPECT_TRUE(police->stats.SharedVision) << "no officer tracked: keeps its last value";

    // The brain is needed because it holds CanSeeTarget, which the shared vision reads, and
    // because the culling switches it on and off.
    auto officer = [&](const char* name, glm::vec3 at) {
        Character* c = Person(name, at, Role::POLICE);
        c->GetGameObject().AddComponent<NPCBrainStateMachine>();
        return c;
    };
    // The near officer is 10 m from the player and the far one about 1414 m, on either side of the
    // response's culling distance of 40 m.
    Character* near = officer("Near", {1010, 0, 1000});
    Character* far = officer("Far", {0, 0, 0});
    police->AssignPoliceToBattlefield(near->GetGameObject());
    police->AssignPoliceToBattlefield(far->GetGameObject());
    auto* farBrain = far->GetGameObject().GetComponent<NPCBrainStateMachine>();
    police->UpdateSharedVision();
    EXPECT_FALSE(police->stats.SharedVision);
    // One officer who sees the player is enough for all, even the one who is far away.
    farBrain->StateStatus.CanSeeTarget = true;
    police->UpdateSharedVision();
    EXPECT_TRUE(police->stats.SharedVision);

    farBrain->StateStatus.CanSeeTarget = false;
    police->UpdateSharedVision();
    police->UpdatePoliceCullingDistance();
    EXPECT_TRUE(near->GetGameObject().GetComponent<NPCBrainStateMachine>()->IsEnabled());
    EXPECT_FALSE(farBrain->IsEnabled()) << "beyond the culling distance while unseen";
    // While the player is seen no officer is put to sleep, so the far one wakes up although its
    // distance has not changed.
    police->stats.SharedVision = true;
    police->UpdatePoliceCullingDistance();
    EXPECT_TRUE(farBrain->IsEnabled());
}

TEST_F(Police, StreetOfficersJoinWithinRangeOnceEach) {
    Make();
    PlayerAway();
    const glm::vec3 at = player->GetTransform().GetPosition();
    police->AddPoint(30);
    EXPECT_FALSE(police->ShouldPolicePedJoinToBattlefield(at)) << "MEDIUM is too low";
    police->AddPoint(100);  // HIGH: vision 30, one street officer
    EXPECT_TRUE(police->ShouldPolicePedJoinToBattlefield(at + glm::vec3(30, 0, 0))) << "the distance is inclusive";
    EXPECT_FALSE(police->ShouldPolicePedJoinToBattlefield(at + glm::vec3(30.5f, 0, 0)));
    Character* ped = Person("Ped", at, Role::POLICE);
    // A character may have listeners of its own, so the test compares with the count before the
    // assignment and not with 0.
    const size_t baseline = ped->OnRemoveRequestEvt().Count();
    police->AssignPolicePedToBattlefield(ped->GetGameObject());
    // The second call must add neither a list entry nor another removal handler, or one removal
    // would be handled twice.
    police->AssignPolicePedToBattlefield(ped->GetGameObject());  // decision, then the first hit
    EXPECT_EQ(handler->street.size(), 1u);
    EXPECT_EQ(ped->OnRemoveRequestEvt().Count(), baseline + 1);
    EXPECT_FALSE(police->ShouldPolicePedJoinToBattlefield(at)) << "the list is full";
    // The removal request runs the manager's handler, which takes the officer off the list and
    // unsubscribes itself.
    ped->RemoveCharacter();
    EXPECT_TRUE(handler->street.empty());
    EXPECT_EQ(ped->OnRemoveRequestEvt().Count(), baseline) << "the handler ran and let go";
}

TEST_F(Police, StreetOfficerJoinTable) {
    Make();
    PlayerAway();
    const glm::vec3 at = player->GetTransform().GetPosition();
    struct Row {
        const char* name;
        int points;
        float dx;
        int street, cap;
        bool join;
    };
    // Points 10/30/130/180/230 land in LOW..WANTED; every response sees 30 m.
    const Row rows[] = {
        {"LOW", 10, 0, 0, 4, false},          {"MEDIUM", 30, 0, 0, 4, false},
        {"HIGH", 130, 0, 0, 4, true},         {"EXTREME", 180, 0, 0, 4, true},
        {"WANTED", 230, 0, 0, 4, true},       {"at the vision distance", 230, 30, 0, 4, true},
        {"past it", 230, 30.05f, 0, 4, false}, {"one below the cap", 230, 0, 3, 4, true},
        {"at the cap", 230, 0, 4, 4, false},  {"no street officers wanted", 230, 0, 0, 0, false},
    };
    for (const Row& row : rows) {
        // Sets the points back to 0, so the points of a row decide its rating alone instead of
        // adding to those of the row before.
        police->ResetCurrentRating(player);
        police->AddPoint(row.points);
        // Set after AddPoint, because a change of rating loads the cap from the response and would
        // overwrite the value of the row.
        police->stats.MaxPolicePedWanted = row.cap;
        handler->street.clear();
        // Bare objects will do here, as the decision looks only at how many entries the list has.
        for (int i = 0; i < row.street; ++i) handler->street.emplace_back(CreateObject("walker"));
        EXPECT_EQ(police->ShouldPolicePedJoinToBattlefield(at + glm::vec3(0, 0, row.dx)), row.join) << row.name;
    }
    handler->street.clear();
    engine::World::Destroy(&player->GetGameObject());
    // Destroy takes effect with the next frame, so one is stepped before the manager is asked
    // again.
    StepFrames(1);
    EXPECT_FALSE(police->ShouldPolicePedJoinToBattlefield(at)) << "without a player";
}

// A lower cap trims street officers from the end of the list; each one let go is woken and
// killed by its removal handler. A full removal lets the rest go.
TEST_F(Police, StreetOfficersAboveTheCapAreTrimmedFromTheEnd) {
    Make();
    police->AddPoint(230);
    std::vector<Character*> cops;
    for (int i = 0; i < 3; ++i) {
        Character* cop = Person("Cop" + std::to_string(i), {static_cast<float>(i), 0, 0}, Role::POLICE);
        auto* health = cop->GetGameObject().AddComponent<EntityHealth>();
        health->SetMaxHP(100);
        health->ResetCurrentHP();
        // The brain starts switched off, so finding it on afterwards shows that the trimming woke
        // the officer before the kill.
        cop->GetGameObject().AddComponent<NPCBrainStateMachine>()->SetEnabled(false);
        police->AssignPolicePedToBattlefield(cop->GetGameObject());
        cops.push_back(cop);
    }
    ASSERT_EQ(handler->street.size(), 3u);
    police->stats.MaxPolicePedWanted = 1;
    // With false only the surplus goes: a cap of 1 leaves the first of three officers and drops
    // the two at the end. With true, as used further down, the cap does not matter and the list is
    // emptied.
    police->RemoveCarAndPolice(false);
    ASSERT_EQ(handler->street.size(), 1u);
    EXPECT_EQ(handler->street[0].Get(), &cops[0]->GetGameObject());
    EXPECT_TRUE(cops[0]->GetGameObject().GetComponent<EntityHealth>()->IsAlive());
    for (int i : {1, 2}) {
        EXPECT_FALSE(cops[i]->GetGameObject().GetComponent<EntityHealth>()->IsAlive()) << i;
        EXPECT_TRUE(cops[i]->GetGameObject().GetComponent<NPCBrainStateMachine>()->IsEnabled()) << i;
        EXPECT_FALSE(police->IsTracked(cops[i]->id)) << i;
    }
    police->RemoveCarAndPolice(true);
    EXPECT_TRUE(handler->street.empty());
    EXPECT_FALSE(cops[0]->GetGameObject().GetComponent<EntityHealth>()->IsAlive());
}

TEST_F(Police, AReusedOfficerCarriesOnlyItsCurrentAssignment) {
    Make();
    Character* cop = Person("Cop", {0, 0, 0}, Role::POLICE);
    cop->GetGameObject().AddComponent<NPCBrainStateMachine>();
    const size_t baseline = cop->OnRemoveRequestEvt().Count();
    police->AssignPoliceToBattlefield(cop->GetGameObject());
    police->AssignPoliceToBattlefield(cop->GetGameObject());
    EXPECT_EQ(cop->OnRemoveRequestEvt().Count(), baseline + 1);
    police->ResetCrimePoint();  // taken out of play without a removal request
    // The fake does not clear its lists on a reset, so the test does it, as if the officer had
    // gone back to a pool.
    handler->active.clear();
    police->AssignPoliceToBattlefield(cop->GetGameObject());
    // The handler from the first assignment must not pile up with the new one, or the reused
    // officer would be removed twice.
    EXPECT_EQ(cop->OnRemoveRequestEvt().Count(), baseline + 1);
    police->RemoveCarAndPolice(true);
    EXPECT_FALSE(police->IsTracked(cop->id));
    EXPECT_EQ(cop->OnRemoveRequestEvt().Count(), baseline);
}

TEST_F(Police, TrimmingStopsEvenWhenNoHandlerShrinksTheList) {
    Make();
    police->AddPoint(30);
    // These objects have no character and so no removal handler that could take them off the list.
    // The trimming has to shorten the list itself, or its loop would never end.
    for (int i = 0; i < 4; ++i) handler->active.emplace_back(CreateObject("bare"));
    police->stats.MaxPoliceWanted = 2;
    police->RemoveCarAndPolice(false);
    EXPECT_EQ(handler->active.size(), 2u);
    // The manager also writes the new number of officers back to the handler, and it asks for a
    // vehicle removal once.
    EXPECT_EQ(handler->count, 2);
    EXPECT_EQ(handler->vehicleRemovals, 1);
}

// RestartSystem clears the points and leaves the rating. ResetCrimePoint also clears the rating,
// silently, and keeps the limits. ResetCurrentRating clears points, rating and limits, announces
// the change and gives the handler its target.
TEST_F(Police, TheThreeResets) {
    Make();
    police->AddPoint(130);
    gridtown::testing::EventTape tape;
    tape.Watch(police->CrimeRatingChangeEvent, [](R r) { return std::string(CrimeRatingName(r)); });
    police->RestartSystem();
    EXPECT_EQ(police->stats.Point, 0);
    EXPECT_EQ(police->CurrentRating(), R::HIGH) << "the stars stay until the next decay";
    police->ResetCrimePoint();
    EXPECT_EQ(police->CurrentRating(), R::NONE);
    EXPECT_FLOAT_EQ(police->stats.HotspotRadius, 10) << "limits stay";
    EXPECT_TRUE(tape.entries.empty());
    EXPECT_EQ(handler->resets, 1);
    // Brings the rating back to HIGH, so the last reset has something to clear. This rise is the
    // first entry on the tape, since the two resets before it were silent.
    police->AddPoint(130);
    police->ResetCurrentRating(player);
    EXPECT_EQ(police->CurrentRating(), R::NONE);
    EXPECT_EQ(police->stats.Point, 0);
    EXPECT_FLOAT_EQ(police->stats.HotspotRadius, 0);
    EXPECT_EQ(handler->target, player);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"HIGH", "NONE"}));
}

TEST_F(Police, TeardownClearsTheHubsAndTheCrimeHandlersEndWithTheManager) {
    Make();
    engine::GameObject* listener = CreateObject("Listener");
    int hits = 0, kills = 0, notices = 0;
    GameWorldEvent::OnHitPoliceEvent.Add(listener, [&](int) { ++hits; });
    GameWorldEvent::OnKillEvent.Add(listener, [&](int, int) { ++kills; });
    UIEvent::OnDropableNotif.Add(listener, [&](const std::string&) { ++notices; });
    // Destroying the manager clears the listeners of the shared event hubs, including those of
    // strangers, which is why kills and notices stay at 0. The hit event is spared and loses only
    // the manager's own subscription.
    engine::World::DestroyImmediate(&police->GetGameObject());
    GameWorldEvent::OnHitPoliceEvent.Raise(player->id);
    GameWorldEvent::OnKillEvent.Raise(player->id, player->id);
    UIEvent::OnDropableNotif.Raise("x");
    EXPECT_EQ(hits, 1) << "the hub clear keeps OnHitPoliceEvent";
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(GameWorldEvent::OnHitPoliceEvent.Count(), 1u) << "the manager's subscription is gone";
}

// Remembers the waves it is asked for instead of placing anybody.
class RecordingResponse : public LowPoliceResponseData {
public:
    std::vector<int> officerWaves;
    // Notes the size of the wave and does not touch the handler, so a changed officer count
    // afterwards was written by the manager.
    void Execute(IPoliceObjectHandler&, const PoliceResponseParam& p) override { officerWaves.push_back(p.NumberOfPolice); }
    void Execute(IPoliceObjectHandler&, const VehicleResponseParam&) override {}
};

TEST_F(Police, OnFootAWaveFillsTheMissingOfficersFourAtMostAndTwoAtLeast) {
    struct Case {
        int configs, count;
        std::vector<int> waves;
        int countAfter;
    };
    // A wave is the number of configs minus the officers present: 4 - 1 sends 3, while 6 - 0 is
    // cut to 4. One missing officer is not worth a wave, and neither is a full crew.
    const Case cases[] = {
        {4, 3, {}, 3},   // one missing is under the two a car brings
        {4, 1, {3}, 4},
        {6, 0, {4}, 4},  // a car holds four
        {4, 4, {}, 4},
    };
    for (const Case& c : cases) {
        Make();
        auto wave = std::make_shared<RecordingResponse>();
        wave->Rating = R::WANTED;
        // A response without a driver config or skins counts as unusable and would send nobody, so
        // both are filled in even though no one is placed.
        wave->driverConfig = std::make_shared<NPCConfig>();
        wave->GraphicData = {std::make_shared<NPCGraphicData>()};
        wave->policeConfigs.resize(static_cast<size_t>(c.configs));
        police->responses = {wave};
        police->Initialize(player);
        handler->count = c.count;
        police->TestWanted();
        EXPECT_EQ(wave->officerWaves, c.waves) << c.configs << " configs, count " << c.count;
        EXPECT_EQ(handler->count, c.countAfter) << c.configs << " configs, count " << c.count;
        // The manager is destroyed and a frame stepped, so the next case starts without an older
        // manager still listening.
        engine::World::Destroy(&police->GetGameObject());
        StepFrames(1);
    }
}

TEST_F(Police, AResponseWithoutSkinsOrDriverIsReportedAtLoad) {
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    Make();
    // Each response lacks exactly one thing, so each message can be traced to its own cause.
    auto noDriver = Response(R::LOW, 10);
    noDriver->driverConfig = nullptr;
    auto noSkins = Response(R::MEDIUM, 10);
    noSkins->GraphicData.clear();
    police->responses = {noDriver, noSkins};
    police->Initialize(player);
    EXPECT_TRUE(log.Contains("rating LOW has no driver config"));
    EXPECT_TRUE(log.Contains("rating MEDIUM has no skins"));
    EXPECT_FALSE(noSkins->Usable());
    handler->count = 0;
    // Asks for a wave at LOW, whose response has no driver. The request must be dropped before the
    // count is raised, or the manager would believe in officers who never came.
    police->TestLow();
    EXPECT_EQ(handler->count, 0) << "no wave, so no officers counted";
}

}  // namespace
