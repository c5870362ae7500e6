/*
 * Calls NPC decisions and actions by hand on real pedestrian agents, then checks the answers and
 * what each call wrote to the status record and to the movement, navigation, inventory and
 * reaction components. The base fixture builds the shared world, a character registry, weapon data
 * and one path. Its helpers spawn an NPC, spawn an attacker and deliver a hit, and a derived
 * fixture adds weapons. Since the calls are direct, one Decide or Execute is one step of the
 * behaviour, and frames are stepped only where components need time to react. Many tests first
 * plant a telltale value in a field, so that both a write and the absence of one can be seen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/brain/AttackAction.h"
#include "game/npc/brain/AttackEnemyInSiteAction.h"
#include "game/npc/brain/AttackTargetAction.h"
#include "game/npc/brain/FallbackStateTransition.h"
#include "game/npc/brain/FleeAction.h"
#include "game/npc/brain/HideWeaponAction.h"
#include "game/npc/brain/MoveRandomAction.h"
#include "game/npc/brain/OnCarHijackDecision.h"
#include "game/npc/brain/OnHitDecision.h"
#include "game/npc/brain/OnLastAttackEscapeDecision.h"
#include "game/npc/brain/OnNotDetectDecision.h"
#include "game/npc/brain/OnPoliceHittedDecision.h"
#include "game/npc/brain/OnRagdollDecision.h"
#include "game/npc/brain/OnReactionDecision.h"
#include "game/npc/brain/OnStationaryDecision.h"
#include "game/npc/brain/PatrolAction.h"
#include "game/npc/pedestrians/PathSystem.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/npc/stress/CharacterReaction.h"
#include "tests/game/npc/BrainTestAssets.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace Core::AI::Implementation;
// Delta handed to Execute in these tests. Decide takes no delta, so the stationary test, which
// expects two asks to add 2 * kStep, holds only while this equals the step that the decision
// counts by.
constexpr float kStep = 0.02f;

// Real pedestrian agents (the City's template) beside a registry, with one straight path of
// three points along x for the path lookups.
class Behaviours : public gridtown::testing::WorldFixture {
protected:
    // The base set-up has to run first, because World() and CreateObject work on what it builds.
    // The registry is made here so that it exists before a test initialises its first character.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        CreateObject("Data")->AddComponent<DataManager>()->Library =
            engine::LoadAsset<WeaponDataLibrary>("data/WeaponDataLibrary.json");
        // The system only carries the path: switched off, it never starts or spawns.
        engine::GameObject* crowd = CreateObject("Pedestrians");
        // Deactivated before the component is added, so that the crowd system is at no moment live
        // on an active object.
        crowd->SetActive(false);
        auto* system = crowd->AddComponent<PedestrianSystem>();
        PedestrianSystem::Path p;
        p.positions = SharedArray<glm::vec3>::Make(path);
        system->paths.push_back(p);
        paths = CreateObject("Paths")->AddComponent<PathSystem>();
        // Runs after the path has been pushed, so the lookup is given a system that already holds
        // it.
        paths->Initialize(*system);
        StepFrames(1);
    }

    // Spawns an agent from the template and returns its brain, which belongs to the game object.
    // One state serves as both the initial and the current one, so a test that wants to see a
    // return to the initial state must first set a different current state.
    NPCBrainStateMachine* MakeNpc(const glm::vec3& at, const char* name = "npc") {
        engine::GameObject* go = engine::Instantiate(engine::TemplateRef{"templates/npc/PedestrianAgent.json"});
        // Not ASSERT_NE: the fatal macros return without a value and so do not compile in a
        // function that returns a pointer.
        EXPECT_NE(go, nullptr);
        go->SetName(name);
        go->GetTransform().SetPosition(at);
        auto* agent = go->GetComponent<PedestrianAgent>();
        agent->Init();
        auto* brain = go->GetComponent<NPCBrainStateMachine>();
        brain->SetInitialState(npctest::MakeState(13));
        brain->SetCurrentState(brain->InitialState());
        StepFrames(1);
        // Comes after the frame, so each test starts with a reaction system cleared of whatever
        // that first frame left in it.
        brain->GetComponent<CharacterReaction>()->Reset();
        return brain;
    }
    // A registered attacker with health (a target for the attack actions).
    Character* MakeAttacker(const glm::vec3& at) {
        // The health component is wired to the character by hand, before Initialize runs. Tests
        // read the character's id afterwards to credit hits to it, and move the object to change
        // the distance.
        engine::GameObject* go = CreateObject("attacker");
        go->GetTransform().SetPosition(at);
        auto* health = go->AddComponent<EntityHealth>();
        // Set before the reset, so that the attacker starts out alive with 100 as its maximum. The
        // escape and flee tests depend on a living attacker.
        health->MaxHP = 100;
        health->ResetCurrentHP();
        auto* character = go->AddComponent<Character>();
        character->_health = health;
        character->Initialize();
        return character;
    }
    // Delivers the hit through the health system under the attacker's id, as opposed to the tests
    // that write LastAttackerId directly when they want an id that belongs to nobody.
    static void HitBy(NPCBrainStateMachine& npc, const Character& attacker) {
        bool fatal = false;
        npc.HealthSystem()->TakeDamage(0, 1, npc.GetTransform().GetPosition(), attacker.id, fatal);
    }

    // Points 10 m apart with indices 0 to 2. Tests place NPCs relative to them: x = 20 is the last
    // point, and a step beyond index 2 has to wrap to 0.
    std::vector<glm::vec3> path{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    EntityManager* registry = nullptr;
    // Kept so that a test can destroy the path network and check the behaviour without it.
    PathSystem* paths = nullptr;
};

// Asks several decisions in turn on one NPC. The values that one leaves in the record are the
// starting point for the next, so the order of the blocks matters.
TEST_F(Behaviours, DecisionsWriteTheRecordEveryTimeTheyAreAsked) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    BotMovementController* move = npc->MoveSystem();

    OnStationaryDecision stationary;
    stationary._stationTime = 0.03f;
    move->Stop(true);
    StepFrames(1);  // a halted controller reports stationary
    // Starts the count at zero. No frame is stepped between the two asks below, so the 0.04 comes
    // from Decide alone.
    npc->StateStatus.StationaryTime = 0;
    EXPECT_FALSE(stationary.Decide(*npc)) << "0.02 is not past 0.03";
    EXPECT_TRUE(stationary.Decide(*npc)) << "asked twice in one tick: 0.04";
    EXPECT_FLOAT_EQ(npc->StateStatus.StationaryTime, 2 * kStep);

    // The block above left StationaryTime at 0.04, so the zero expected here has to be written by
    // this decision.
    OnReactionDecision reaction;
    EXPECT_FALSE(reaction.Decide(*npc));
    EXPECT_EQ(npc->StateStatus.StationaryTime, 0) << "reset even when not reacting";
    EXPECT_FLOAT_EQ(npc->StateStatus.CurrentTransitionTime, 2.0f);

    OnCarHijackDecision hijack;
    hijack.role = Entity::EntityRole::POLICE;
    // The reaction decision left 2.0 here. Zeroing it shows that the 1.0 below is written by the
    // hijack decision, although its answer is false.
    npc->StateStatus.CurrentTransitionTime = 0;
    EXPECT_FALSE(hijack.Decide(*npc)) << "a civilian";
    EXPECT_FLOAT_EQ(npc->StateStatus.CurrentTransitionTime, 1.0f);

    OnNotDetectDecision notDetect;
    // No local character has been registered in this test, so there is nobody whom the range of
    // 100 could cover.
    notDetect._characterDetection.DetectionRange = 100;
    EXPECT_TRUE(notDetect.Decide(*npc)) << "no player";

    // Ragdoll: plain, mirrored, and without an avatar.
    NPCRagdollAvatar* avatar = npc->RagdollController();
    ASSERT_NE(avatar, nullptr);
    // The two differ only in Mirror, so for one and the same avatar flag they must give opposite
    // answers.
    OnRagdollDecision ragdoll, standing;
    standing.Mirror = true;
    for (bool lying : {false, true}) {
        avatar->IsRagdolled = lying;
        EXPECT_EQ(ragdoll.Decide(*npc), lying);
        EXPECT_EQ(standing.Decide(*npc), !lying);
    }
    engine::GameObject* bare = CreateObject("bare");
    auto* bareBrain = bare->AddComponent<NPCBrainStateMachine>();
    bareBrain->Initialize();
    // Without an avatar the mirror must not apply: turning a plain "not lying" round would make
    // the second decision answer true.
    EXPECT_FALSE(ragdoll.Decide(*bareBrain));
    EXPECT_FALSE(standing.Decide(*bareBrain)) << "no avatar answers false either way";
}

// Follows one NPC through a hit, a failed escape, a successful one and the loss of its attacker.
// It stands at z = 3 with the attacker at z = 10, which is 7 m and inside the escape distance of
// 10.
TEST_F(Behaviours, HitAndEscapeDecisions) {
    NPCBrainStateMachine* npc = MakeNpc({2, 0, 3});
    CharacterReaction* reaction = npc->ReactionSystem();
    Character* attacker = MakeAttacker({2, 0, 10});
    OnHitDecision hit;
    // Set beforehand so that the clearing shows: the hit decision must drop an old path when it
    // answers true.
    npc->StateStatus.FoundPath = true;
    EXPECT_FALSE(hit.Decide(*npc));
    HitBy(*npc, *attacker);
    EXPECT_TRUE(hit.Decide(*npc));
    EXPECT_FLOAT_EQ(npc->StateStatus.CurrentTransitionTime, 0.5f);
    EXPECT_FALSE(npc->StateStatus.FoundPath) << "a new flee path from here";

    OnLastAttackEscapeDecision escape;
    escape.escapeDistance = 10;
    reaction->AddStressPoint(110);
    // The same flag that FleeAction clears while the NPC runs. It is cleared by hand here, so the
    // true checked further down can only come from the escape decision.
    reaction->isInternalUpdate = false;
    EXPECT_FALSE(escape.Decide(*npc)) << "7 m from a living attacker";
    // Now 27 m from the NPC, well past the escape distance of 10.
    attacker->GetTransform().SetPosition({2, 0, 30});
    npc->StateStatus.PatrolIndex = 0;
    EXPECT_TRUE(escape.Decide(*npc));
    ASSERT_EQ(npc->StateStatus.PatrolPositions.Length(), 3u) << "the nearest path";
    // Only the upper bound is checked. The test leaves open which of the three points the NPC
    // rejoins.
    EXPECT_LT(npc->StateStatus.PatrolIndex, 3);
    EXPECT_EQ(reaction->CurrentStress(), 0);
    EXPECT_TRUE(reaction->isInternalUpdate) << "the stress countdowns run again";

    // Attacker removed: the answer is whether the NPC is calm; nothing is written.
    reaction->AddStressPoint(110);
    engine::World::Destroy(&attacker->GetGameObject());
    // Lets the destruction take effect before the decision looks for the attacker again.
    StepFrames(1);
    // Outside the three-point path, so a rejoin would have to replace it. It must survive both
    // asks below, whatever they answer.
    npc->StateStatus.PatrolIndex = 7;
    EXPECT_FALSE(escape.Decide(*npc)) << "still under high stress";
    reaction->Reset();
    EXPECT_TRUE(escape.Decide(*npc));
    EXPECT_EQ(npc->StateStatus.PatrolIndex, 7);
}

// The attacker is 50 m away, so distance alone makes the escape succeed. What is tested is the
// side effect: calming down is tied to finding a path point, not to the answer.
TEST_F(Behaviours, EscapeWithoutAPathPointKeepsTheStress) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    Character* attacker = MakeAttacker({0, 0, 50});
    HitBy(*npc, *attacker);
    engine::World::Destroy(&paths->GetGameObject());  // no path network left
    StepFrames(1);
    // Added after the last frame, so no countdown can run before the check and the value must
    // still be exactly 110.
    npc->ReactionSystem()->AddStressPoint(110);
    OnLastAttackEscapeDecision escape;
    escape.escapeDistance = 10;
    EXPECT_TRUE(escape.Decide(*npc));
    EXPECT_EQ(npc->ReactionSystem()->CurrentStress(), 110) << "no reset without a path to rejoin";
}

// The decision answers true for each hit, while the world event is raised only for the first. The
// memory of that first hit is kept in the status record, not in the decision object, which stays
// the same throughout.
TEST_F(Behaviours, AnOfficersFirstHitIsReportedOncePerRecord) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    Character* attacker = MakeAttacker({0, 0, 2});
    std::vector<int> reported;
    // The handler refers to a local vector, while the event outlives this test, so the Clear at
    // the end must be reached. That is why the checks here are EXPECT: a failed ASSERT would
    // return before it.
    GameWorldEvent::OnHitPoliceEvent.Add([&](int id) { reported.push_back(id); });
    OnPoliceHittedDecision policeHit;
    EXPECT_FALSE(policeHit.Decide(*npc));
    for (int hit = 0; hit < 2; ++hit) {
        HitBy(*npc, *attacker);
        EXPECT_TRUE(policeHit.Decide(*npc));
        StepSeconds(1);
    }
    EXPECT_EQ(reported, std::vector<int>{attacker->id});
    npc->StateStatus = MachineStatusState{};
    HitBy(*npc, *attacker);
    EXPECT_TRUE(policeHit.Decide(*npc));
    EXPECT_EQ(reported.size(), 2u) << "a replaced record reports again";
    GameWorldEvent::OnHitPoliceEvent.Clear();
}

TEST_F(Behaviours, PatrolWrapsAndClampsItsIndex) {
    NPCBrainStateMachine* npc = MakeNpc({20, 0, 0});
    npc->StateStatus.PatrolPositions = SharedArray<glm::vec3>::Make(path);
    PatrolAction patrol;
    // The NPC stands on point 2, the last one, so the step counts it as reached and moves the
    // index on: 3 is past the end and becomes 0.
    npc->StateStatus.PatrolIndex = 2;
    patrol.Execute(*npc, kStep);
    EXPECT_EQ(npc->StateStatus.PatrolIndex, 0) << "at the last point: wraps";
    EXPECT_EQ(npc->NavigationSystem()->currentPosition, path[0]);
    EXPECT_FLOAT_EQ(npc->MoveSystem()->_speed, 1.2f);

    // A destination that is not on the path. If the next step gave a move order, this value would
    // be overwritten.
    npc->NavigationSystem()->SetTargetPosition({5, 5, 5}, false);
    // Beyond the last index of three points. The step only pulls it back to 2 and leaves the
    // walking to a later one.
    npc->StateStatus.PatrolIndex = 5;
    patrol.Execute(*npc, kStep);
    EXPECT_EQ(npc->StateStatus.PatrolIndex, 2);
    EXPECT_EQ(npc->NavigationSystem()->currentPosition, glm::vec3(5, 5, 5)) << "no move order that step";

    // Without points of its own the record borrows the agent's, and walks them.
    npc->StateStatus.PatrolPositions.Clear();
    patrol.Execute(*npc, kStep);
    EXPECT_EQ(npc->StateStatus.PatrolPositions.Length(), 0u) << "this agent has no path either";
}

TEST_F(Behaviours, RandomMoveStaysOnThePath) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    // Two points only half a metre apart, with the NPC standing on the first and no frames
    // stepped, so each pass starts from the same position.
    npc->StateStatus.PatrolPositions = SharedArray<glm::vec3>::Make({{0, 0, 0}, {0, 0, 0.5f}});
    MoveRandomAction wander;
    std::set<int> drawn;
    // The index is put back to 0 before each draw. If the draw is even, 40 passes miss one of the
    // two points about twice in a trillion runs.
    for (int i = 0; i < 40; ++i) {
        npc->StateStatus.PatrolIndex = 0;
        wander.Execute(*npc, kStep);
        drawn.insert(npc->StateStatus.PatrolIndex);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1})) << "the same point may be drawn again";
}

// Flee at 1.0 s with 0.02 s steps: the path in step one, about 50 steps standing, then a sprint
// at 4; the point index wraps; and the stress it paused runs again once the NPC has escaped.
TEST_F(Behaviours, FleeFlinchesThenSprintsAndCalmsDownAfterEscaping) {
    // Half a metre from the last path point, which is near enough to count as having reached it
    // when the index wraps further down.
    NPCBrainStateMachine* npc = MakeNpc({20.5f, 0, 0});
    CharacterReaction* reaction = npc->ReactionSystem();
    Character* attacker = MakeAttacker({19, 0, 0});
    HitBy(*npc, *attacker);
    FleeAction flee;
    npc->StateStatus.CurrentTransitionTime = 1.0f;
    NPCNavmeshSystem* nav = npc->NavigationSystem();
    // A marker away from the path. As long as it stays the destination, the NPC has been given no
    // move order and is still standing.
    nav->SetTargetPosition({-7, 0, -7}, false);
    flee.Execute(*npc, kStep);
    EXPECT_TRUE(npc->StateStatus.FoundPath);
    EXPECT_EQ(npc->StateStatus.FleePositions.Length(), 3u);
    EXPECT_FALSE(reaction->isInternalUpdate) << "stress holds while it runs from a living attacker";
    // Counts the Execute above, which already took 0.02 off the 1.0 s. The limit of 100 ends the
    // loop should the timer never run out.
    int standing = 1;
    while (npc->StateStatus.CurrentTransitionTime > 0 && standing < 100) {
        flee.Execute(*npc, kStep);
        ++standing;
        EXPECT_EQ(nav->currentPosition, glm::vec3(-7, 0, -7));
    }
    // 1.0 / 0.02 is 50, but repeated float subtraction can end just above or just below zero,
    // hence the tolerance of one step.
    EXPECT_NEAR(standing, 50, 1);
    // At the last point (index 2): the index wraps to 0 and it runs there.
    npc->StateStatus.FleeIndex = 2;
    flee.Execute(*npc, kStep);
    EXPECT_EQ(npc->StateStatus.FleeIndex, 0);
    EXPECT_FLOAT_EQ(npc->MoveSystem()->_speed, 4.0f);
    EXPECT_TRUE(npc->MoveSystem()->IsSprint());
    EXPECT_TRUE(reaction->IsSkipReaction());
    EXPECT_EQ(nav->currentPosition, path[0]);

    // Paused while it runs, the stress does not decay...
    reaction->AddStressPoint(10);
    const int held = reaction->CurrentStress();
    // Longer than the 3 s of one countdown, so a running countdown would have taken a point by
    // now.
    StepSeconds(3.5f);
    EXPECT_EQ(reaction->CurrentStress(), held);
    // ...and once it has escaped it decays one point per 3 s again.
    auto escape = std::make_shared<OnLastAttackEscapeDecision>();
    escape->escapeDistance = 10;
    // The NPC was sent from x = 20.5 towards x = 0, so it is now about 59 m away or more, against
    // an escape distance of 10.
    attacker->GetTransform().SetPosition({80, 0, 0});
    auto fallback = std::make_shared<FallbackStateTransition>();
    fallback->decision = escape;
    // The transition asks the escape decision, which also clears the stress and restarts the
    // countdowns. That is why points are added again afterwards.
    EXPECT_TRUE(fallback->Execute(*npc));
    reaction->AddStressPoint(10);
    // Moves the sampling off the countdown's edge. The samples fall at about 0.5 s and 3.5 s, with
    // exactly one 3 s mark between them.
    StepSeconds(0.5f);
    const int before = reaction->CurrentStress();
    StepSeconds(3.0f);
    EXPECT_EQ(reaction->CurrentStress(), before - 1);
}

// An id that matches no character must not be handled like an attacker that was taken out of play:
// the NPC stays active, keeps its state and still runs.
TEST_F(Behaviours, FleeFromAnUnregisteredAttackerStaysInItsState) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    auto state = npc->CurrentState();
    npc->HealthSystem()->LastAttackerId = 4242;
    FleeAction flee;
    // Less than one step, so the first Execute uses up the flinch and the second one already
    // sprints.
    npc->StateStatus.CurrentTransitionTime = 0.01f;
    flee.Execute(*npc, kStep);
    flee.Execute(*npc, kStep);
    EXPECT_EQ(npc->CurrentState(), state);
    EXPECT_TRUE(npc->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(npc->MoveSystem()->_speed, 4.0f);
}

class Armed : public Behaviours {
protected:
    // Puts a rifle in slot 1 and a bat in slot 2, while index 0 stands for empty hands. A negative
    // reserve means no rifle, 0 a rifle with no ammunition at all, and a positive one a rifle with
    // 30 rounds besides the reserve. Tests choose what is in hand with SwitchIndex afterwards.
    void Arm(NPCBrainStateMachine& npc, bool bat, int rifleReserve) {
        CharacterInventory* inventory = npc.InventorySystem();
        if (rifleReserve >= 0) inventory->EquipWeapon(1, "ASSAULT_RIFLE", rifleReserve > 0 ? 30 : 0, rifleReserve, false);
        if (bat) inventory->EquipWeapon(2, "BASEBALL_BAT", 0, 0, true);
    }
};

TEST_F(Armed, HideWeaponKeepsAMeleeWeaponInHand) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    Arm(*npc, true, 60);
    HideWeaponAction hide;
    npc->InventorySystem()->SwitchIndex(2);
    hide.Execute(*npc, kStep);
    EXPECT_EQ(npc->InventorySystem()->ActiveIndex(), 2);
    npc->InventorySystem()->SwitchIndex(1);
    hide.Execute(*npc, kStep);
    EXPECT_EQ(npc->InventorySystem()->ActiveIndex(), 0);
}

// Takes one NPC through the stages of a fight in order: no valid target, picking and facing one,
// striking at close range, then running after it. Timers in the record are zeroed by hand to skip
// the waits between the stages.
TEST_F(Armed, AttackPicksItsLastAttackerFacesItThenFights) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    AttackAction attack;
    attack.distanceToAttack = 1.5f;
    attack._movementProfile = {1, 1, 0.5f};

    // Hurt by something without an id: never a target, stopped every tick.
    npc->HealthSystem()->LastAttackerId = 4242;
    // Withdraws any earlier stop request, so that the one checked below must come from the action.
    npc->MoveSystem()->Stop(false);
    attack.Execute(*npc, kStep);
    EXPECT_FALSE(npc->StateStatus.AttackTarget);
    EXPECT_TRUE(npc->MoveSystem()->IsStopRequested());
    EXPECT_FALSE(npc->ReactionSystem()->isInternalUpdate) << "paused on every tick";

    // Exactly distanceToAttack away, to test the boundary itself when the strike comes.
    Character* attacker = MakeAttacker({0, 0, 1.5f});
    HitBy(*npc, *attacker);
    attack.Execute(*npc, kStep);
    EXPECT_EQ(npc->StateStatus.AttackTarget.Get(), &attacker->GetTransform());
    EXPECT_NEAR(npc->StateStatus.CurrentTransitionTime, 1.0f - kStep, 1e-5f) << "faces it for a second";
    // Ends the second of facing at once, so that the next Execute goes on to the strike.
    npc->StateStatus.CurrentTransitionTime = 0;
    // The new pause must replace this remainder. Added to it, a pause of 1 would come out as 0.7
    // and fail the whole-number check below.
    npc->StateStatus.AttackInterval = -0.3f;  // left by another asset
    attack.Execute(*npc, kStep);
    EXPECT_TRUE(npc->CombatSystem()->IsCombative);
    EXPECT_TRUE(npc->MoveSystem()->IsStopRequested()) << "exactly at attack distance is in range: a strike";
    const float pause = npc->StateStatus.AttackInterval;
    EXPECT_TRUE(pause == 1 || pause == 2 || pause == 3) << pause << " bare-handed";

    // Strike pauses: 1, 2 or 3 whole seconds bare-handed, 0.5 to 1.5 s with a bat.
    Arm(*npc, true, -1);
    for (int i = 0; i < 60; ++i) {
        // Makes a strike due in this very step, so each pass draws a new pause. Otherwise the 0.02
        // steps would mostly just count an old one down.
        npc->StateStatus.AttackInterval = 0;
        npc->InventorySystem()->SwitchIndex(0);
        npc->InventorySystem()->SwitchIndex(2);
        attack.Execute(*npc, kStep);
        EXPECT_GE(npc->StateStatus.AttackInterval, 0.5f);
        EXPECT_LE(npc->StateStatus.AttackInterval, 1.5f);
    }
    // Beyond attack distance it runs in.
    attacker->GetTransform().SetPosition({0, 0, 6});
    attack.Execute(*npc, kStep);
    EXPECT_FLOAT_EQ(npc->MoveSystem()->_speed, 4.0f);
    EXPECT_TRUE(npc->MoveSystem()->IsSprint());
    EXPECT_EQ(npc->NavigationSystem()->currentPosition, glm::vec3(0, 0, 6));
}

TEST_F(Armed, DryFirearmsGiveWayToTheBatAndNoWeaponToBareHands) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    Character* attacker = MakeAttacker({0, 0, 3});
    HitBy(*npc, *attacker);
    AttackAction attack;
    attack.distanceToAttack = 1.5f;
    Arm(*npc, true, 0);
    npc->InventorySystem()->SwitchIndex(1);  // a dry rifle in hand
    // Set in advance, so the single Execute below already has its target and need not pick one.
    npc->StateStatus.AttackTarget = &attacker->GetTransform();
    attack.Execute(*npc, kStep);
    EXPECT_EQ(npc->InventorySystem()->ActiveIndex(), 2);
    EXPECT_TRUE(npc->InventorySystem()->IsMelee());
}

TEST_F(Armed, FirearmShufflesNearAndAdvancesAtTheRatio) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    Arm(*npc, false, 60);
    npc->InventorySystem()->SwitchIndex(1);
    // Read after the rifle is in hand, since the reach belongs to the weapon currently held.
    const float reach = npc->CombatSystem()->WeaponState().AttackDistance;
    // Half of a reach above 4 is more than 2, so the later distance of 1 m is sure to lie on the
    // near side of the ratio.
    ASSERT_GT(reach, 4);
    Character* attacker = MakeAttacker({0, 0, reach * 0.5f});
    HitBy(*npc, *attacker);
    AttackAction attack;
    // The last value is the ratio: half the weapon's reach separates shuffling from advancing. The
    // first attacker position falls exactly on it and counts as advancing.
    attack._movementProfile = {2, 1, 0.5f};
    npc->StateStatus.AttackTarget = &attacker->GetTransform();
    attack.Execute(*npc, kStep);
    EXPECT_EQ(npc->StateStatus.AttackMovePos, attacker->GetTransform().GetPosition()) << "exactly at the ratio";
    attacker->GetTransform().SetPosition({0, 0, 1});
    // Lets the action choose a new point at once instead of walking on to the attacker's old
    // position.
    npc->StateStatus.CurrentMoveTime = 0;
    attack.Execute(*npc, kStep);
    // The NPC is still at the origin because no frames were stepped, so the length of the point is
    // its distance from the NPC.
    EXPECT_NEAR(glm::length(npc->StateStatus.AttackMovePos), 2, 1e-4f) << "a point around itself";
    EXPECT_FLOAT_EQ(npc->MoveSystem()->_speed, 2.0f);
}

TEST_F(Armed, ADespawnedAttackerTakesTheNpcOutOfPlay) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    Character* attacker = MakeAttacker({0, 0, 3});
    HitBy(*npc, *attacker);
    // Switched off but not destroyed, which is a different case from an id that matches nobody.
    attacker->GetGameObject().SetActive(false);
    // Different from the initial state, so the return to it can be seen.
    auto fight = npctest::MakeState(3);
    npc->SetCurrentState(fight);
    AttackAction attack;
    attack.Execute(*npc, kStep);
    EXPECT_EQ(npc->CurrentState(), npc->InitialState());
    EXPECT_FALSE(npc->GetGameObject().ActiveSelf());
}

TEST_F(Armed, AssignedTargetIsKeptWhenItsIdIsGone) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    Character* attacker = MakeAttacker({0, 0, 3});
    AttackTargetAction attack;
    EXPECT_FLOAT_EQ(attack.errorRadius, 2);
    // A record of its own, apart from the NPC's: PickTarget writes its choice to the record it is
    // given.
    MachineStatusState state;
    state.DesignedEnemyAttack = attacker->id;
    attack.PickTarget(state, *npc);
    EXPECT_EQ(state.AttackTarget.Get(), &attacker->GetTransform());
    state.DesignedEnemyAttack = 4242;
    attack.PickTarget(state, *npc);
    EXPECT_EQ(state.AttackTarget.Get(), &attacker->GetTransform());
}

// Covers the three stages of the target: no player registered, a player out of range, and a player
// once seen. The range of 20 matters only for the first sighting.
TEST_F(Armed, AttackInSightWaitsForThePlayerThenNeverGivesUp) {
    NPCBrainStateMachine* npc = MakeNpc({0, 0, 0});
    Character* player = MakeAttacker({0, 0, 30});
    AttackEnemyInSiteAction attack;
    attack.distanceToAttack = 1.5f;
    attack._characterDetection.DetectionRange = 20;
    attack.Execute(*npc, kStep);
    EXPECT_TRUE(Logged("EntityManager.Instance.LocalCharacter null"));
    registry->SetLocalCharacter(player);
    npc->MoveSystem()->Stop(false);
    attack.Execute(*npc, kStep);
    EXPECT_FALSE(npc->StateStatus.AttackTarget);
    EXPECT_TRUE(npc->MoveSystem()->IsStopRequested()) << "stands until the player comes within range";
    // Exactly the detection range, which counts as inside.
    player->GetTransform().SetPosition({0, 0, 20});
    attack.Execute(*npc, kStep);
    ASSERT_EQ(npc->StateStatus.AttackTarget.Get(), &player->GetTransform());
    EXPECT_FALSE(npc->ReactionSystem()->isInternalUpdate);
    player->GetTransform().SetPosition({0, 0, 300});
    attack.Execute(*npc, kStep);
    EXPECT_EQ(npc->StateStatus.AttackTarget.Get(), &player->GetTransform()) << "kept at any distance";
    EXPECT_FLOAT_EQ(npc->MoveSystem()->_speed, 4.0f);

    // Every melee pause is 1, 2 or 3 whole seconds, a bat too.
    Arm(*npc, true, -1);
    npc->InventorySystem()->SwitchIndex(2);
    // Back within the attack distance of 1.5, so the passes below strike instead of running.
    player->GetTransform().SetPosition({0, 0, 1});
    for (int i = 0; i < 30; ++i) {
        npc->StateStatus.AttackInterval = 0;
        attack.Execute(*npc, kStep);
        const float pause = npc->StateStatus.AttackInterval;
        EXPECT_TRUE(pause == 1 || pause == 2 || pause == 3) << pause;
    }
}

TEST_F(Behaviours, AssetsAskedWithoutTheirComponentsLogOncePerTemplate) {
    engine::GameObject* bare = CreateObject("BareBrain");
    auto* brain = bare->AddComponent<NPCBrainStateMachine>();
    brain->Initialize();
    // Drops what the set-up logged, so only lines from the two actions are counted. Five rounds
    // make ten calls, yet two lines are expected.
    ClearLog();
    PatrolAction patrol;
    FleeAction flee;
    for (int i = 0; i < 5; ++i) {
        patrol.Execute(*brain, kStep);
        flee.Execute(*brain, kStep);
    }
    EXPECT_EQ(Errors().size(), 2u) << "one line per asset and template";

    // A machine that is not a brain is skipped, logged once per asset.
    struct NotABrain : Core::AI::IStateMachine {
        // Returned by value, so a change to the result reaches the machine only through
        // SetStatusState.
        MachineStatusState StatusState() const override { return record; }
        void SetStatusState(const MachineStatusState& s) override { record = s; }
        const std::shared_ptr<Core::AI::AIBaseState>& CurrentState() const override { return state; }
        void SetCurrentState(std::shared_ptr<Core::AI::AIBaseState> s) override { state = std::move(s); }
        engine::GameObject& TargetObject() const override { return *object; }
        int MachineID() const override { return 0; }
        void SetMachineID(int) override {}
        const std::shared_ptr<Core::AI::AIBaseState>& InitialState() const override { return state; }
        MachineStatusState record;
        std::shared_ptr<Core::AI::AIBaseState> state;
        engine::GameObject* object = nullptr;
    } other;
    // This object does carry a brain component, yet the machine passed in is not one. The skip
    // must therefore depend on the machine itself and not on what its object holds.
    other.object = bare;
    ClearLog();
    OnHitDecision hit;
    AttackAction attack;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(hit.Decide(other));
        attack.Execute(other, kStep);
    }
    // Three rounds over two assets are six calls, and each asset reports only its first.
    EXPECT_EQ(Errors().size(), 2u);
}

}  // namespace
