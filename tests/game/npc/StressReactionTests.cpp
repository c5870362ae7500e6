/*
 * Checks how an NPC gathers stress from world events, turns it into reaction reports and calms
 * down again. A test raises a global event, CharacterReaction handles it during the call, and the
 * results are read from its stress, its countdown and the tape of reports. Stepping time then
 * drives the countdown and the decay. The fixture swaps in its own GameConfig, which tests may
 * edit freely, and puts the former one back at the end. MakeNpc replaces the tape, so only the
 * newest NPC's reports are recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/FallbackStateTransition.h"
#include "game/npc/stress/CharacterReaction.h"
#include "tests/game/npc/BrainTestAssets.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

namespace {

using gridtown::testing::EventTape;

std::string Name(ReactionType t) {
    switch (t) {
        case ReactionType::MINOR:
            return "MINOR";
        case ReactionType::MILD:
            return "MILD";
        case ReactionType::EXTREME:
            return "EXTREME";
    }
    return "?";
}

// One NPC at the origin: a character with health and combat, and a reaction model with one band
// reaching 10 m (2 s, 20 points). Gunfire rates 50 points within 5 m in the configuration.
class StressReaction : public gridtown::testing::WorldFixture {
protected:
    // Owned here while GameConfig holds a plain pointer to it, so TearDown must restore the
    // previous instance before this member is destroyed.
    std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
    GameConfig* previous = nullptr;
    // The reports of the NPC made last.
    std::optional<EventTape> tape;

    void SetUp() override {
        WorldFixture::SetUp();
        previous = GameConfig::Instance();
        config->Reaction.ratings = {{ReactionEventType::GUN_FIRE, {{5, 50}}}};
        GameConfig::SetInstance(config.get());
    }
    void TearDown() override {
        GameConfig::SetInstance(previous);
        WorldFixture::TearDown();
    }

    // Builds the NPC inactive so that its components are wired before activation. Even an NPC
    // wanted inactive is active for one frame first, because that is when it subscribes to the
    // events.
    CharacterReaction* MakeNpc(const glm::vec3& at = {0, 0, 0}, bool active = true) {
        engine::GameObject* npc = CreateObject("npc");
        npc->SetActive(false);
        npc->GetTransform().SetPosition(at);
        auto* health = npc->AddComponent<EntityHealth>();
        health->MaxHP = 100;
        health->HitInterval = 0.5f;
        auto* combat = npc->AddComponent<CharacterCombat>();
        auto* character = npc->AddComponent<Character>();
        character->_health = health;
        character->_characterCombat = combat;
        auto* reaction = npc->AddComponent<CharacterReaction>();
        reaction->profiles = {{2, 10, 20}};
        reaction->radius = 5;
        npc->SetActive(true);
        StepFrames(1);  // started: subscribed and its character cached
        if (!active) npc->SetActive(false);
        // Clears what the first frame left behind. The tape is attached after this, so it starts
        // empty whatever startup reported.
        reaction->Reset();
        tape.emplace();
        tape->Watch(reaction->OnReactionEvt, [](ReactionType t) { return Name(t); });
        return reaction;
    }
    // Handlers run inside Raise, so tests can check stress straight after the call without
    // stepping a frame.
    static void Fire(const glm::vec3& at) {
        GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::GUN_FIRE, at);
    }
};

// The default threshold is 120, so the cases sit on the edges: 30/120 = 0.25 is MINOR, 36/120 =
// 0.3 is already MILD, and 96/120 = 0.8 is EXTREME. High stress starts only above 0.8, which is
// why 96 is not high and 97 is.
TEST_F(StressReaction, LevelsFollowTheStressRatioOfTheDefaultThreshold) {
    struct Case {
        int points;
        const char* level;
        bool high;
    };
    float x = 0;
    for (const Case& c : {Case{30, "MINOR", false}, Case{36, "MILD", false}, Case{96, "EXTREME", false},
                          Case{97, "EXTREME", true}}) {
        SCOPED_TRACE(c.points);
        // Switching off the earlier NPCs would not be enough, since an inactive one still takes in
        // events.
        x += 1000;  // out of the earlier cases' hearing
        CharacterReaction* npc = MakeNpc({x, 0, 0});
        // Without bands the shot adds only its configured rating, so the stress equals the case's
        // points exactly.
        npc->profiles.clear();
        config->Reaction.ratings[0].points = {{100, c.points}};
        tape->Clear();
        Fire({x + 3, 0, 0});
        EXPECT_EQ(npc->CurrentStress(), c.points);
        EXPECT_EQ(tape->entries, std::vector<std::string>{c.level});
        EXPECT_EQ(npc->OnHighStress(), c.high);
        npc->GetGameObject().SetActive(false);
    }
}

// A calm NPC gets 50 + 20 = 70 from gunfire, the rating plus its band, but only the band's 20 from
// a bullet or threat. Death, combat and being hit block all three events. A running reaction or
// high stress blocks gunfire, yet still lets bullets and threats add points, without a report.
TEST_F(StressReaction, IgnoreRulesForWorldEventsAndBullets) {
    struct Case {
        const char* state;
        int worldPoints;   // added by gunfire 3 m away
        int bulletPoints;  // added by a bullet or threat 3 m away
        bool bulletReports;
    };
    const Case cases[] = {
        {"calm", 70, 20, true},     {"dead", 0, 0, false},      {"combative", 0, 0, false},
        {"being hit", 0, 0, false}, {"reacting", 0, 20, false}, {"high stress", 0, 20, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        for (int event = 0; event < 3; ++event) {
            SCOPED_TRACE(std::string(c.state) + (event == 0   ? " / world event"
                                                 : event == 1 ? " / bullet"
                                                              : " / threat"));
            x += 1000;  // out of the earlier cases' hearing
            CharacterReaction* npc = MakeNpc({x, 0, 0});
            const std::string state = c.state;
            auto* health = npc->GetComponent<EntityHealth>();
            if (state == "dead") health->SetCurrentHPUnclamped(0);
            if (state == "combative") npc->GetComponent<CharacterCombat>()->IsCombative = true;
            if (state == "being hit") {
                bool fatal = false;
                // The hit state is brief, with HitInterval at 0.5 s; no frame is stepped between
                // here and the event, so it still holds.
                health->TakeDamage(0, 1, {x, 1, 0}, 0, fatal);
                ASSERT_TRUE(health->IsOnHit());
            }
            // Set directly, so the NPC counts as reacting without having gained stress or a report
            // from a real event.
            if (state == "reacting") npc->_currentReactionTime = 0.5f;
            // 100/120 is about 0.83, above the high mark, and leaves room for exactly the 20
            // points of a strike before the cap at 120 would cut them.
            if (state == "high stress") npc->AddStressPoint(100);
            const int before = npc->CurrentStress();
            const float countdown = npc->_currentReactionTime;
            // Drops reports made while the state was being set up.
            tape->Clear();
            const glm::vec3 near(x + 3, 0, 0);
            if (event == 0) Fire(near);
            if (event == 1) GameWorldEvent::OnBulletHitEvent.Raise(near);
            if (event == 2) GameWorldEvent::OnThreatEvent.Raise(near);
            const bool world = event == 0;
            EXPECT_EQ(npc->CurrentStress() - before, world ? c.worldPoints : c.bulletPoints);
            const bool reports = world ? c.worldPoints > 0 : c.bulletReports;
            EXPECT_EQ(tape->entries.size(), reports ? 1u : 0u);
            if (!reports) EXPECT_EQ(npc->_currentReactionTime, countdown) << "the countdown is not restarted";
            npc->GetGameObject().SetActive(false);
        }
    }
}

// A strike 30 m away misses the 10 m band and adds nothing, but it repeats the report for the
// stress already there: none at 0, MILD at 40/120. Gunfire past the band still adds its own rating
// and reports, without starting a reaction.
TEST_F(StressReaction, BeyondEveryBandBulletsReReportAndWorldEventsAddOnlyTheirRating) {
    CharacterReaction* npc = MakeNpc();
    GameWorldEvent::OnBulletHitEvent.Raise({30, 0, 0});
    EXPECT_TRUE(tape->entries.empty()) << "no stress, no report";

    npc->AddStressPoint(40);
    npc->GetComponent<EntityHealth>()->SetCurrentHPUnclamped(0);
    GameWorldEvent::OnBulletHitEvent.Raise({30, 0, 0});
    EXPECT_EQ(tape->entries, std::vector<std::string>{"MILD"}) << "even a dead NPC re-reports its level";
    EXPECT_EQ(npc->CurrentStress(), 40);

    CharacterReaction* other = MakeNpc({100, 0, 0});
    tape->Clear();
    // Rows are reach and points, nearest first: 25 m fails the 5 m row and takes 12 from the 40 m
    // row. The first NPC is 125 m from the shot, outside both.
    config->Reaction.ratings[0].points = {{5, 50}, {40, 12}};
    Fire({125, 0, 0});  // 25 m: past the band, inside the rating's second row
    EXPECT_EQ(other->CurrentStress(), 12);
    EXPECT_FALSE(other->OnReaction());
    EXPECT_EQ(tape->entries, std::vector<std::string>{"MINOR"});
}

TEST_F(StressReaction, ABulletWhileReactingAddsPointsWithoutRestartingTheReaction) {
    CharacterReaction* npc = MakeNpc();
    GameWorldEvent::OnBulletHitEvent.Raise({3, 0, 0});
    EXPECT_FLOAT_EQ(npc->_currentReactionTime, 2);
    EXPECT_EQ(npc->LastReactionPos(), glm::vec3(3, 0, 0));
    StepSeconds(0.5f);
    // Read after the wait because decay has already taken a point by now.
    const int before = npc->CurrentStress();
    GameWorldEvent::OnBulletHitEvent.Raise({-3, 0, 0});
    EXPECT_EQ(npc->CurrentStress(), before + 20);
    // The 2 s countdown has run for 0.5 s. A restart would put it back at 2; the tolerance allows
    // for frame steps.
    EXPECT_NEAR(npc->_currentReactionTime, 1.5f, 0.03f);
    EXPECT_EQ(npc->LastReactionPos(), glm::vec3(3, 0, 0));
    EXPECT_EQ(tape->entries.size(), 1u);
}

// Points still add up, 50 + 20 from the near shot, but neither that, the distant strike nor a
// direct request reports anything. Reset also lifts the skip, so it must be set again after one.
TEST_F(StressReaction, SkippingReactionsMovesStressSilently) {
    CharacterReaction* npc = MakeNpc();
    npc->SetIsSkipReaction(true);
    Fire({3, 0, 0});
    GameWorldEvent::OnBulletHitEvent.Raise({30, 0, 0});
    npc->OnRequestReaction(ReactionType::EXTREME);
    EXPECT_EQ(npc->CurrentStress(), 70);
    EXPECT_TRUE(tape->entries.empty());
    npc->Reset();
    EXPECT_FALSE(npc->IsSkipReaction());
}

// Decay runs only from 1 point up and subtracts the whole step without stopping at zero: 1 - 2
// gives -1, which then stays. Callers must therefore accept slightly negative stress.
TEST_F(StressReaction, DecayStepsOncePerTickAndNeedsAtLeastOnePoint) {
    CharacterReaction* npc = MakeNpc();
    npc->AddStressPoint(1);
    npc->ReducePointPerTick = 2;
    StepFrames(1);
    EXPECT_EQ(npc->CurrentStress(), -1) << "the first decay comes in the first frame after a reset";
    StepSeconds(10);
    EXPECT_EQ(npc->CurrentStress(), -1);

    npc->Reset();
    npc->ReducePointPerTick = 1;
    npc->AddStressPoint(10);
    StepFrames(1);
    EXPECT_EQ(npc->CurrentStress(), 9);
    // One tick is 3 s. At 2.9 s after the first decay the next is not yet due; at 3.1 s it has
    // happened once.
    StepSeconds(2.9f);
    EXPECT_EQ(npc->CurrentStress(), 9);
    StepSeconds(0.2f);
    EXPECT_EQ(npc->CurrentStress(), 8);
}

// Events reach the NPC through its subscription, which outlasts deactivation, while decay and
// countdown need its updates. A pooled NPC thus keeps 70 points and a full 2 s countdown until it
// is reset or active again.
TEST_F(StressReaction, APooledInactiveNpcGainsStressButDoesNotDecay) {
    CharacterReaction* npc = MakeNpc({0, 0, 0}, false);
    Fire({3, 0, 0});
    EXPECT_EQ(npc->CurrentStress(), 70);
    StepSeconds(10);
    EXPECT_EQ(npc->CurrentStress(), 70);
    EXPECT_FLOAT_EQ(npc->_currentReactionTime, 2);
}

// The flee and attack actions clear the flag every tick; nothing did set it again, so a pooled
// or escaped NPC kept its stress and reaction for good.
TEST_F(StressReaction, ResetAndTheFallbackHomeResumeThePausedCountdowns) {
    CharacterReaction* npc = MakeNpc();
    auto home = npctest::MakeState(13);
    auto* brain = npc->GetGameObject().AddComponent<NPCBrainStateMachine>();
    brain->SetInitialState(home);
    // Differs from the initial state, so that finding the brain at home later proves the fallback
    // moved it.
    brain->SetCurrentState(npctest::MakeState(12));
    ASSERT_EQ(brain->ReactionSystem(), npc);

    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Reset" : "fallback");
        Fire({3, 0, 0});
        // Cleared before any frame runs, so the countdown is still exactly 2. The 5 s that follow
        // would otherwise have ended it.
        npc->isInternalUpdate = false;  // what a flee or attack tick does
        StepSeconds(5);
        EXPECT_FLOAT_EQ(npc->_currentReactionTime, 2) << "paused while the action runs";
        if (way == 0) {
            npc->Reset();
        } else {
            Core::AI::Implementation::FallbackStateTransition fallback;
            fallback.decision = std::make_shared<npctest::FixedDecision>(true);
            ASSERT_TRUE(fallback.Execute(*brain));
            EXPECT_EQ(brain->CurrentState(), home);
        }
        EXPECT_TRUE(npc->isInternalUpdate);
        const int stress = npc->CurrentStress();
        // Long enough for both the 2 s reaction to end and a 3 s decay tick to pass.
        StepSeconds(3.5f);
        EXPECT_FALSE(npc->OnReaction());
        // After Reset the stress is 0 and cannot fall further, so the bound becomes 1; after the
        // fallback it must really have dropped below its earlier value.
        EXPECT_LT(npc->CurrentStress(), std::max(stress, 1));
        npc->Reset();
    }
}

// With a radius of 5, aiming from 4 or 4.9 sets the mark, while 5 and 9 clear an existing one.
// Aiming at another id leaves the mark alone. The reaction position moves to the aimer when the
// mark is newly set, and stress stays 0 throughout.
TEST_F(StressReaction, AimingMarksADirectThreatOnlyFromStrictlyInsideTheRadius) {
    CreateObject("registry")->AddComponent<EntityManager>();
    CharacterReaction* npc = MakeNpc();
    Character* gun = CreateObject("aimer")->AddComponent<Character>();
    engine::GameObject* aimer = &gun->GetGameObject();
    // The aim event carries only ids, so both characters need distinct ones before it is raised.
    npc->character->Initialize();
    gun->Initialize();
    const int self = npc->character->id;
    ASSERT_NE(gun->id, self) << "the registry gave both an id";
    struct Case {
        float distance;
        int victim;
        bool before, after;
    };
    for (const Case& c :
         {Case{4, self, false, true}, Case{4, self + 1, true, true}, Case{5, self, true, false},
          Case{9, self, true, false}, Case{4.9f, self, false, true}}) {
        SCOPED_TRACE(c.distance);
        npc->SetThreatDirect(c.before);
        npc->SetLastReactionPos({0, 0, 0});
        aimer->GetTransform().SetPosition({0, 0, c.distance});
        GameWorldEvent::OnAimAtTarget.Raise(gun->id, c.victim);
        EXPECT_EQ(npc->ThreatDirect(), c.after);
        const bool moved = c.after && !c.before;
        EXPECT_EQ(npc->LastReactionPos(), moved ? glm::vec3(0, 0, c.distance) : glm::vec3(0));
        EXPECT_EQ(npc->CurrentStress(), 0);
    }
}

TEST_F(StressReaction, ThresholdsThatCannotWorkAreRefusedWithTheFieldNamed) {
    engine::GameObject* npc = CreateObject("npc");
    npc->SetActive(false);
    auto* reaction = npc->AddComponent<CharacterReaction>();
    reaction->MaxStressThreshold = 0;
    reaction->ReduceStressTimeTick = -1;
    reaction->profiles = {{1, 20, 5}, {1, 10, 5}, {1, 5, 5}};
    // Must be in place before activation, which is when the settings are checked.
    gridtown::testing::LogCapture log;
    npc->SetActive(true);
    EXPECT_EQ(reaction->MaxStressThreshold, 120);
    EXPECT_FLOAT_EQ(reaction->ReduceStressTimeTick, 3);
    EXPECT_TRUE(Logged("MaxStressThreshold"));
    EXPECT_TRUE(Logged("ReduceStressTimeTick"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "one warning for the bands out of order";
    // The search takes the first band in list order that reaches the distance. With 20 listed
    // first it wins at 7 m, although the 10 m band fits more closely; bands therefore belong in
    // ascending order of reach.
    EXPECT_EQ(reaction->FindProfile(7), &reaction->profiles[0]) << "used as given: the first that reaches";
}

}  // namespace

namespace {

// A long burst beside a walker: the strikes go on adding their band points, but the stress stops
// at the threshold, so it is calm again 24 decay ticks after the last strike, not minutes later.
TEST_F(StressReaction, StrikesAndThrowsStopAtTheThresholdSoCalmingIsBounded) {
    CharacterReaction* npc = MakeNpc();
    // Uncapped, this would be 20 x 20 = 400 points.
    for (int shot = 0; shot < 20; ++shot) GameWorldEvent::OnBulletHitEvent.Raise({3, 0, 0});
    EXPECT_EQ(npc->CurrentStress(), npc->MaxStressThreshold);
    EXPECT_TRUE(npc->OnHighStress());
    // From 120 it takes 24 one-point ticks to reach 96, the largest value that is not high. At 3 s
    // a tick that is 72 s at most; the 0.1 s covers frame rounding.
    StepSeconds(24 * 3 + 0.1f);
    EXPECT_FALSE(npc->OnHighStress());

    npc->Reset();
    npc->AddStressPoint(200);  // thrown into a ragdoll
    EXPECT_EQ(npc->CurrentStress(), npc->MaxStressThreshold);
    // Already above a lowered threshold: kept where it is, not raised.
    npc->MaxStressThreshold = 50;
    npc->AddStressPoint(10);
    EXPECT_EQ(npc->CurrentStress(), 120);
    npc->AddStressPoint(-30);
    EXPECT_EQ(npc->CurrentStress(), 90) << "points taken away still count";
}

}  // namespace
