/*
 * Drives knock-downs from end to end: a pooled body takes an NPC's place, falls, then gets up or
 * stays dead, and hands its state back. Build fills a pedestrian pool and a body pool over the
 * same skin data and must run before Stand or any use of either pool. An agent's NPCRagdollAvatar
 * borrows a body from RagdollSystem, and that body's RagdollMechanic works through a male or
 * female CustomRagdollController whose state the tests poll. Time is advanced by stepping frames,
 * so durations are checked with tolerances in steps. Drivers seats agents from the same pool, and
 * the final test records poses on a small rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCAttribute.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/TrafficPedestrianSystem.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/ragdoll/CustomRagdollController.h"
#include "game/npc/ragdoll/RagdollInit.h"
#include "game/npc/ragdoll/RagdollMechanic.h"
#include "game/npc/ragdoll/RagdollSystem.h"
#include "game/vehicles/GraphicTransformInterpolator.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/game/vehicles/VehicleTestUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

// StepUntil adds this much for each frame it steps, so it has to equal the length of a fixture
// frame or the measured times drift from the simulated ones.
constexpr float kStep = 0.02f;

// A subscription to a static event that ends with the scope, however the test leaves it.
template <class Ev>
class Scoped {
public:
    // std::function deduces its signature from the callable, so handlers passed here need explicit
    // parameter types; a lambda with auto parameters would not compile.
    template <class F>
    Scoped(Ev& ev, F fn) : ev_(ev), token_(ev.Add(std::function(fn))) {}
    // A failed ASSERT returns early from a test, and the handlers capture its locals by reference.
    // Removing the handler here keeps a static event from calling into variables that are gone.
    ~Scoped() { ev_.Remove(token_); }
    // A copy would remove the same token a second time.
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    Ev& ev_;
    typename Ev::Token token_;
};

// Counts how often a driver config was applied.
class CountingAttribute : public NPCAttribute {
    GT_TYPE(CountingAttribute, NPCAttribute)
public:
    void ApplyAttribute(Character&) override { ++applied; }
    int applied = 0;
};

// The city's pedestrian pool and body pool over the real templates and skins, on flat ground.
class Ragdolls : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        library = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
        patrol = engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Pedestrian.json#Patrol");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use both
        // assets without checking them again.
        ASSERT_TRUE(library && patrol);
        engine::GameObject* ground = CreateObject("Ground");
        ground->SetLayer(engine::Layers::NameToLayer("Ground"));
        // The box is 1 m high, so with its centre at -0.5 the walkable surface lies at height 0.
        ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(200, 1, 200));
        config = std::make_shared<GameConfig>();
        // The instance is registered as a raw pointer while the fixture owns the object. TearDown
        // clears it first, so the global never points at a destroyed config.
        GameConfig::SetInstance(config.get());
    }
    void TearDown() override {
        GameConfig::SetInstance(nullptr);
        WorldFixture::TearDown();
    }

    void Build(int bodies = 2, int agents = 3) {
        engine::GameObject* host = CreateObject("Pedestrians");
        {
            // The components are added and their fields filled inside one batch scope, and
            // Initialize runs after it closes. Keep new settings inside the scope, because sizes,
            // templates and skin data have to be set before the pools fill.
            engine::CreationBatch batch(World());
            pool = host->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = library;
            pool->states = {patrol};
            pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            pool->initSize = agents;
            pool->agentSizePerGroup = 0;
            system = CreateObject("Ragdolls")->AddComponent<RagdollSystem>();
            system->dataArray = library;
            system->_initSize = bodies;
            system->RagdollAvatar = engine::TemplateRef{"templates/npc/RagdollBody.json"};
        }
        pool->Initialize();
        StepFrames(1);
    }

    // A standing pedestrian in skin `avatar`, as the streaming places one.
    PedestrianAgent* Stand(const glm::vec3& at, const std::string& avatar = "Pedestrian_Man") {
        // The agent is activated here, then placed, then given two frames to take up its position.
        // The result is null when the pool gives no agent, so callers assert on it first.
        PedestrianAgent* agent = pool->GetAvailableAgent(avatar);
        if (!agent) return nullptr;
        agent->GetGameObject().SetActive(true);
        agent->GetTransform().SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        StepFrames(2);
        return agent;
    }
    static NPCRagdollAvatar* Avatar(PedestrianAgent* a) { return a->GetComponent<NPCRagdollAvatar>(); }
    static EntityHealth* Health(PedestrianAgent* a) { return a->GetCharacter()->CharacterHealth(); }
    // Passes null through, so a body that was never spawned gives a null mechanic here instead of
    // a crash.
    static RagdollMechanic* MechanicOf(engine::GameObject* body) {
        return body ? body->GetComponent<RagdollMechanic>() : nullptr;
    }
    // Steps until `done` or `seconds` have passed; the time it took, or -1.
    template <class F>
    float StepUntil(F done, float seconds) {
        // The condition is tested before the first step, so one that already holds returns 0, and
        // one that becomes true after three frames returns 0.06. Callers compare the result with a
        // lower bound of 0 or more, which the -1 of a timeout fails.
        for (float t = 0; t <= seconds; t += kStep) {
            if (done()) return t;
            StepFrames(1);
        }
        return -1;
    }

    EntityManager* registry = nullptr;
    std::shared_ptr<NPCGraphicDataLibrary> library;
    std::shared_ptr<Core::AI::AIState> patrol;
    std::shared_ptr<GameConfig> config;
    PedestrianPoolingManager* pool = nullptr;
    RagdollSystem* system = nullptr;
};

TEST_F(Ragdolls, PoolHandsOutInactiveBodiesAndGrowsWhenAllAreTaken) {
    Build(5);
    ASSERT_EQ(system->PoolSize(), 5);
    std::vector<engine::GameObject*> taken;
    // Five bodies exist, so the sixth request has to make one. The skins alternate, which lets the
    // check below prove that each body has its male or female controller selected to match the
    // requested skin.
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* body = nullptr;
        ASSERT_TRUE(system->GetAvailableInstance(i % 2 ? "Pedestrian_Woman" : "Pedestrian_Man", body));
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->ActiveSelf()) << "handed out still inactive";
        EXPECT_TRUE(std::find(taken.begin(), taken.end(), body) == taken.end());
        RagdollMechanic* mechanic = MechanicOf(body);
        ASSERT_NE(mechanic->RagdollController(), nullptr);
        EXPECT_EQ(mechanic->RagdollController(), i % 2 ? mechanic->FemaleRagdoll.Get() : mechanic->MaleRagdoll.Get());
        // Activated before the next request, which must then hand out a different body.
        body->SetActive(true);
        taken.push_back(body);
    }
    EXPECT_EQ(system->PoolSize(), 6);
    EXPECT_EQ(system->InUseCount(), 6);
    // Starts out pointing at a real body, to prove that a failed request overwrites the output
    // with null and leaves no stale pointer behind.
    engine::GameObject* none = taken[0];
    EXPECT_FALSE(system->GetAvailableInstance("Nobody", none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(Ragdolls, AnUnknownSkinGivesNoBodyAndTheNpcStaysStanding) {
    Build();
    PedestrianAgent* agent = Stand({0, 0, 0});
    ASSERT_NE(agent, nullptr);
    // Just the ragdoll's id is changed, so the agent is otherwise ready to fall. The failed spawn
    // must leave no half-done switch: the graphic stays visible, the agent stays out of the
    // ragdoll list and no body is in use.
    Avatar(agent)->RagdollID = "Nobody";
    EXPECT_EQ(Avatar(agent)->SpawnRagdoll({0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 0, 0}, 2, false), nullptr);
    EXPECT_FALSE(Avatar(agent)->IsRagdolled);
    EXPECT_TRUE(Avatar(agent)->GraphicTf->GetGameObject().ActiveSelf());
    EXPECT_FALSE(pool->RagdollManager().HasElement(agent));
    EXPECT_EQ(system->InUseCount(), 0);
}

// The knock-down's whole round: state into the body, the body down and up, state back.
TEST_F(Ragdolls, AKnockedDownPedestrianComesBackWithEverythingItHad) {
    Build();
    PedestrianAgent* agent = Stand({3, 0, 4});
    ASSERT_NE(agent, nullptr);
    NPCRagdollAvatar* avatar = Avatar(agent);
    NPCBrainStateMachine* brain = agent->BrainState();
    // The values set from here on are chosen to be recognisable: a current state that differs from
    // the initial one, patrol index 7, 60 HP and a pistol in the second slot. A hand-back that
    // merely reset the agent would not reproduce them.
    auto other = std::make_shared<Core::AI::AIState>();
    other->runtimeID = 77;
    brain->SetCurrentState(other);
    brain->SetInitialState(patrol);
    brain->StateStatus.PatrolIndex = 7;
    Health(agent)->SetCurrentHP(60);
    Health(agent)->LastAttackerId = 31;
    CharacterInventory* inventory = agent->GetCharacter()->InventoryController();
    inventory->InventorySlots.resize(2);
    inventory->InventorySlots[1].Id = "weapon_pistol";
    const std::vector<InventorySlot> slots = inventory->InventorySlots;
    int spawnEvents = 0;
    Scoped spawned(GameWorldEvent::OnSpawnRagDoll, [&](engine::Transform*, const std::string&) { ++spawnEvents; });

    // The force is 5 but the direction is zero. Normalising a zero vector gives NaN, and the speed
    // check below would catch that too, because a comparison with NaN is false.
    engine::GameObject* body = avatar->SpawnRagdoll({3, 0, 4}, glm::quat(1, 0, 0, 0), {0, 0, 0}, 5, false);
    ASSERT_NE(body, nullptr);
    RagdollMechanic* mechanic = MechanicOf(body);
    CustomRagdollController* controller = mechanic->RagdollController();
    EXPECT_TRUE(avatar->IsRagdolled);
    EXPECT_EQ(avatar->RagdollObject(), controller->Hip());
    EXPECT_FALSE(avatar->GraphicTf->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pool->RagdollManager().HasElement(agent));
    EXPECT_TRUE(controller->IsRagdolled());
    EXPECT_LT(glm::length(controller->HipRigidbody()->GetVelocity()), 1e-4f) << "a zero direction pushes nothing";
    EXPECT_EQ(mechanic->CurrentHP, 60);
    EXPECT_EQ(spawnEvents, 1);
    // This call has a real direction and a force of 50, so if it were carried out the hip would
    // move and the event count would rise.
    avatar->ReleaseRagdoll(body, {1, 0, 0}, 50);
    EXPECT_EQ(spawnEvents, 1) << "a second release while down is ignored";
    EXPECT_LT(glm::length(controller->HipRigidbody()->GetVelocity()), 1e-4f);

    // Up again: the get-up starts once the hip rests, the event comes 2.8 s later.
    const float lying = StepUntil([&] { return controller->State() == CustomRagdollController::RagdollState::blendToAnim; }, 10);
    // StepUntil counts in whole frames, hence the slack of one step. A timeout returns -1 and
    // fails this bound as well.
    ASSERT_GE(lying, 0.5f - kStep) << "a knocked-down body lies at least 0.5 s";
    EXPECT_FALSE(controller->LastGetUpState().empty());
    const float blended = StepUntil([&] { return controller->State() == CustomRagdollController::RagdollState::animated; }, 2);
    EXPECT_NEAR(blended, 0.55f, 2 * kStep);
    EXPECT_EQ(controller->GetTransform().GetParent(), &body->GetTransform()) << "back under its parent";
    const float back = StepUntil([&] { return !avatar->IsRagdolled; }, 4);
    // The two polls follow each other without a gap, so their sum is measured from the start of
    // the blend: about 0.55 s of blending and 2.25 s of waiting make up the 2.8 s.
    EXPECT_NEAR(blended + back, CustomRagdollController::kGetUpTime, 2 * kStep);

    EXPECT_FALSE(body->ActiveSelf()) << "the body went back to the pool";
    EXPECT_FALSE(avatar->IsRagdolled);
    EXPECT_FALSE(mechanic->IsRagdoll);
    EXPECT_FALSE(pool->RagdollManager().HasElement(agent));
    // The agent has to stand up where the body came to rest, not where it was knocked down.
    EXPECT_LT(glm::length(agent->GetTransform().GetPosition() - body->GetTransform().GetPosition()), 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::fabs(glm::dot(agent->GetTransform().GetRotation(), body->GetTransform().GetRotation())), 0.9999f);
    // Compared by pointer: the very same state object has to come back, not an equal one.
    EXPECT_EQ(brain->CurrentState(), other);
    EXPECT_EQ(brain->InitialState(), patrol);
    EXPECT_EQ(brain->StateStatus.PatrolIndex, 7);
    EXPECT_FLOAT_EQ(Health(agent)->currentHP(), 60);
    EXPECT_EQ(Health(agent)->LastAttackerId, mechanic->LastAttackerId);
    ASSERT_EQ(inventory->InventorySlots.size(), slots.size());
    EXPECT_EQ(inventory->InventorySlots[1].Id, "weapon_pistol");
    EXPECT_TRUE(avatar->GraphicTf->GetGameObject().ActiveSelf());
    EXPECT_TRUE(agent->GraphicRoot->GetGameObject().ActiveSelf());
    EXPECT_FALSE(agent->GetComponent<engine::Collider>()->IsTrigger());

    // The interpolator stays forced for 0.5 s after the hand-back.
    auto* interpolator = agent->GetGameObject().GetComponentInChildren<GraphicTransformInterpolator>(true);
    ASSERT_NE(interpolator, nullptr);
    EXPECT_TRUE(interpolator->ForceUpdateInterpolator);
    // After 0.4 s the flag must still be set, and after 0.6 s in total it must be clear, which
    // places its end between the two.
    StepSeconds(0.4f);
    EXPECT_TRUE(interpolator->ForceUpdateInterpolator);
    StepSeconds(0.2f);
    EXPECT_FALSE(interpolator->ForceUpdateInterpolator);
}

TEST_F(Ragdolls, ADeadBodyLiesFourSecondsThenGoesBackAndTakesItsAgentOutOfTheList) {
    Build();
    PedestrianAgent* agent = Stand({0, 0, 0});
    ASSERT_NE(agent, nullptr);
    bool fatal = false;
    // 500 damage kills at once, and the result comes back through the last argument. Within this
    // same call the agent is switched off and a body takes its place, so the checks below need no
    // frame in between.
    Health(agent)->TakeDamage(0, 500, {0, 1, 0}, 9, fatal);
    ASSERT_TRUE(fatal);
    EXPECT_FALSE(agent->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pool->RagdollManager().HasElement(agent));
    ASSERT_EQ(system->InUseCount(), 1);
    RagdollMechanic* mechanic = nullptr;
    // The kill does not return the body, so it is looked up as the active entry of the list. The
    // check for one body in use makes that unambiguous.
    for (const auto& m : system->RagdollAvatarList)
        if (m && m->GetGameObject().ActiveSelf()) mechanic = m.Get();
    ASSERT_NE(mechanic, nullptr);
    EXPECT_TRUE(mechanic->IsDead);
    CustomRagdollController* controller = mechanic->RagdollController();
    bool gotUp = false;
    controller->OnGetUpEvt.Add([&] { gotUp = true; });
    // 3.9 s and then 4.1 s bracket the four seconds: the body must still lie there at the first
    // check and be gone at the second.
    StepSeconds(3.9f);
    EXPECT_TRUE(mechanic->GetGameObject().ActiveSelf());
    EXPECT_TRUE(controller->IsRagdolled()) << "a dead body never gets up";
    StepSeconds(0.2f);
    EXPECT_FALSE(mechanic->GetGameObject().ActiveSelf());
    EXPECT_FALSE(gotUp);
    EXPECT_FALSE(mechanic->IsDead);
    EXPECT_FALSE(mechanic->IsRagdoll);
    EXPECT_FALSE(controller->IsRagdolled());
    // A body that goes back to the pool must carry nothing over to its next user: flags cleared,
    // controller animated and parented to its own body again.
    EXPECT_EQ(controller->State(), CustomRagdollController::RagdollState::animated);
    EXPECT_EQ(controller->GetTransform().GetParent(), &mechanic->GetTransform());
    EXPECT_FALSE(pool->RagdollManager().HasElement(agent));
    EXPECT_FALSE(Avatar(agent)->IsRagdolled);
    EXPECT_TRUE(Health(agent)->IsAlive()) << "back in the pool ready for the next record";
}

TEST_F(Ragdolls, AThousandKillsKeepBothPoolsWithinTheirSize) {
    Build(2, 3);
    // Cuts the time a dead body lies to a single frame, so that a body is back well before the
    // next kill. The setting goes on the pooled bodies themselves, so it lasts through all the
    // rounds.
    for (const auto& m : system->RagdollAvatarList) m->deadTimer = kStep;
    for (int kill = 0; kill < 1000; ++kill) {
        PedestrianAgent* agent = pool->GetAvailableAgent("Pedestrian_Man");
        ASSERT_NE(agent, nullptr);
        agent->GetGameObject().SetActive(true);
        StepFrames(1);
        bool fatal = false;
        Health(agent)->TakeDamage(0, 500, {0, 1, 0}, 9, fatal);
        ASSERT_TRUE(fatal) << "kill " << kill;
        StepFrames(2);
    }
    // Both pools grow when they run out, so an agent or body that was not returned would show up
    // here as a larger size rather than as a failed request.
    EXPECT_EQ(pool->PoolSize(), 3);
    EXPECT_EQ(system->PoolSize(), 2);
    EXPECT_TRUE(pool->RagdollManager().Agents().empty());
}

// Which clip a fallen body gets up with, and where its parent faces afterwards.
TEST_F(Ragdolls, BodiesGetUpByHowTheyLie) {
    Build();
    struct Case {
        const char* name;
        float pitch;  // degrees about x: forward up (-90) is on the back
        const char* state;
    };
    for (const Case& c : {Case{"back", -90, "GetUpBack"}, Case{"face", 90, "GetUpFace"}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* body = nullptr;
        ASSERT_TRUE(system->GetAvailableInstance("Pedestrian_Man", body));
        RagdollMechanic* mechanic = MechanicOf(body);
        CustomRagdollController* controller = mechanic->RagdollController();
        body->SetActive(true);
        // The pitch is given in degrees and turned into a quaternion by way of radians. Starting
        // 0.3 m above the ground leaves a short drop onto the back or the face.
        body->GetTransform().SetPositionAndRotation({0, 0.3f, 0}, glm::quat(glm::radians(glm::vec3(c.pitch, 0, 0))));
        // Without direction or force the body falls by gravity alone and keeps the side it was
        // laid on, which decides the clip.
        mechanic->InitiateRagdoll({0, 0, 0}, 0);
        ASSERT_GE(StepUntil([&] { return controller->State() == CustomRagdollController::RagdollState::blendToAnim; }, 10), 0);
        EXPECT_EQ(controller->LastGetUpState(), c.state);
        glm::vec3 hipUp = controller->Hip()->Up();
        ASSERT_GE(StepUntil([&] { return controller->State() == CustomRagdollController::RagdollState::animated; }, 2), 0);
        hipUp = controller->Hip()->Up();
        hipUp.y = 0;
        glm::vec3 facing = glm::normalize(hipUp);
        // For a lying body the hip's up axis runs towards the head. Somebody on their back gets up
        // facing their feet, hence the sign change; somebody lying face down gets up facing the
        // way the head points.
        if (std::string(c.state) == "GetUpBack") facing = -facing;
        EXPECT_GT(glm::dot(body->GetTransform().Forward(), facing), 0.99f);
        // Gives the body back before the next case asks for one.
        body->SetActive(false);
    }
}

TEST_F(Ragdolls, ASpinningBodyKeepsLyingAndResetMidBlendLeavesItWhereItLies) {
    Build();
    engine::GameObject* body = nullptr;
    ASSERT_TRUE(system->GetAvailableInstance("Pedestrian_Man", body));
    RagdollMechanic* mechanic = MechanicOf(body);
    CustomRagdollController* controller = mechanic->RagdollController();
    body->SetActive(true);
    body->GetTransform().SetPositionAndRotation({0, 0.3f, 0}, glm::quat(glm::radians(glm::vec3(-90, 0, 0))));
    mechanic->InitiateRagdoll({0, 0, 0}, 0);
    for (int i = 0; i < 100; ++i) {
        // Set again on every frame, since contact with the ground would otherwise slow the spin.
        // The 100 frames last 2 s, well over the 0.5 s minimum of lying, so only the spin can be
        // what keeps the body down.
        controller->HipRigidbody()->SetAngularVelocity({0, 0.3f, 0});
        StepFrames(1);
    }
    EXPECT_TRUE(controller->IsRagdolled()) << "spinning at 0.3 rad/s is not settled";
    ASSERT_GE(StepUntil([&] { return controller->State() == CustomRagdollController::RagdollState::blendToAnim; }, 10), 0);
    // Five frames are 0.1 s, which is inside the blend of about 0.55 s, so the reset interrupts it
    // halfway.
    StepFrames(5);
    controller->ResetRagdoll();
    EXPECT_EQ(controller->State(), CustomRagdollController::RagdollState::animated);
    EXPECT_FALSE(controller->IsRagdolled());
    EXPECT_EQ(controller->GetTransform().GetParent(), nullptr) << "reset does not re-parent";
    // The bones do return to their rest pose on a reset: the hip is back at its local height of
    // 0.95. What stays as it was is the detached root, as the parent check shows.
    EXPECT_LT(glm::length(controller->Hip()->GetLocalPosition() - glm::vec3(0, 0.95f, 0)), 1e-4f);
}

TEST_F(Ragdolls, WithoutGroundTheRootGoesToHeightZero) {
    Build();
    // Relies on the ground's box being the one this search finds. Another box collider added to
    // the fixture could be switched off in its place.
    World().FindObjectOfType<engine::BoxCollider>()->GetGameObject().SetActive(false);
    engine::GameObject* body = nullptr;
    ASSERT_TRUE(system->GetAvailableInstance("Pedestrian_Man", body));
    RagdollMechanic* mechanic = MechanicOf(body);
    CustomRagdollController* controller = mechanic->RagdollController();
    body->SetActive(true);
    // Starts below zero and has nothing to land on, so a final height of 0 cannot have come from
    // the body's own position.
    body->GetTransform().SetPosition({0, -5, 0});
    mechanic->InitiateRagdoll({0, 0, 0}, 0);
    ASSERT_GE(StepUntil([&] { return controller->State() == CustomRagdollController::RagdollState::blendToAnim; }, 10), 0);
    StepFrames(1);
    EXPECT_NEAR(controller->GetTransform().GetPosition().y, 0, 1e-4f);
}

// Run-over cases: who drives, how fast, how hard.
TEST_F(Ragdolls, VehicleContactsRunPedestriansOver) {
    Build();
    // With these settings an impulse of 12 gives 12 / 2 * 5 = 30 damage, the figure in the table
    // below. Changing either number means recalculating the expected column.
    config->VehicleHit.VehicleHitRatio = 2;
    config->VehicleHit.DamagePerForceUnit = 5;
    // The seat flag chooses between a real car and a bare crate, both put on the vehicle layer.
    // The last three flags say whether the hit event, the car-hit reaction and a living knock-down
    // are expected.
    struct Case {
        const char* name;
        bool local;
        float speed;
        float impulse;
        bool seat;
        float hp;
        float damage;  // expected
        bool hitEvent, reaction, down;
    };
    // The first two rows differ only in speed: both cost 30 HP and knock the victim down, but 2.5
    // m/s is too slow to raise the player's reaction. In the traffic row 0.1 impulse over a 0.02 s
    // step is 5 per second, which does nothing.
    const Case cases[] = {
        {"player at 3 m/s", true, 3, 12, true, 100, 30, true, true, true},
        {"player at 2.5 m/s counts as another vehicle", true, 2.5f, 12, true, 100, 30, true, false, true},
        {"traffic at 5 impulse per second", false, 5, 0.1f, true, 100, 0, false, false, false},
        {"a fatal hit ends at the damage", true, 3, 12, true, 20, 20, false, false, false},
        {"no seat on the vehicle layer", true, 3, 12, false, 100, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PedestrianAgent* agent = Stand({0, 0, 0});
        ASSERT_NE(agent, nullptr);
        Health(agent)->ResetCurrentHP();
        Health(agent)->SetCurrentHP(c.hp);
        engine::GameObject* car = nullptr;
        VehicleInteractive* seat = nullptr;
        if (c.seat) {
            vehicles_test::Car made = vehicles_test::MakeCar(World(), {0, 0.3f, -3});
            car = made.go;
            seat = made.seat;
            seat->IsLocal = c.local;
            made.go->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, c.speed});
        } else {
            car = CreateObject("Crate");
            car->GetTransform().SetPosition({0, 0, -3});
        }
        car->SetLayer(engine::Layers::NameToLayer("Vehicle"));
        int hits = 0, reactions = 0;
        // Counts just the hits whose victim is this agent, so events about other characters would
        // not disturb the number.
        Scoped hitWatch(GameWorldEvent::OnVehicleHitEvent, [&](int, int victim) { hits += victim == Health(agent)->ID(); });
        Scoped reactionWatch(GameWorldEvent::OnReactionEvent,
                             [&](ReactionEventType t, glm::vec3) { reactions += t == ReactionEventType::CAR_HIT; });
        // The contact is put together by hand and passed straight to the handler, so the impulse
        // is exactly the table's and the car, 3 m away, need not touch anybody.
        engine::Collision hit;
        hit.gameObject = car;
        hit.impulse = glm::vec3(0, 0, c.impulse);
        hit.contacts.push_back(engine::ContactPoint{glm::vec3(0, 0.9f, -0.3f)});
        const float before = Health(agent)->currentHP();
        Avatar(agent)->OnCollisionEnter(hit);
        // Health is floored at 0 before the comparison, so a 30 point hit on somebody with 20 HP
        // counts as the 20 the table expects, even if the stored value were negative.
        EXPECT_FLOAT_EQ(before - std::max(Health(agent)->currentHP(), 0.0f), c.damage);
        EXPECT_EQ(hits, c.hitEvent ? 1 : 0);
        EXPECT_EQ(reactions, c.reaction ? 1 : 0);
        // Requires being down and alive together, so a fatal hit gives false here whether or not a
        // body was spawned.
        EXPECT_EQ(Avatar(agent)->IsRagdolled && Health(agent)->IsAlive(), c.down);
        if (c.down) {
            engine::Rigidbody* hip = MechanicOf(Avatar(agent)->RagdollInstance())->RagdollController()->HipRigidbody();
            // From a car at (0, 0.3, -3) to an agent near the origin this is about (0, -0.10,
            // 0.995), so the hip should move at roughly (0, -0.20, 1.99). The slight downward part
            // comes from the car's centre being higher.
            const glm::vec3 away = glm::normalize(agent->GetTransform().GetPosition() - car->GetTransform().GetPosition());
            EXPECT_LT(glm::length(hip->GetVelocity() - away * 2.0f), 1e-3f) << "away from the car with force 2";
        }
        // Puts everything back by hand: bodies switched off, ragdoll list emptied, avatar reset,
        // agent returned and car destroyed. Without this the next case could meet an agent that is
        // still down or a car in the way.
        for (const auto& m : system->RagdollAvatarList) m->GetGameObject().SetActive(false);
        pool->RagdollManager().ragdollAgents.clear();
        Avatar(agent)->ResetRagdoll();
        agent->GetGameObject().SetActive(false);
        engine::World::Destroy(car);
        StepFrames(1);
    }
}

TEST_F(Ragdolls, BadPoolDataIsReportedAndSafe) {
    // A repeated avatar id and a repeated runtime id, each named; the first skins are kept.
    auto skins = std::make_shared<NPCGraphicDataLibrary>();
    // Copies the list, not the skins. The bad entries go into the copy, so the fixture's library,
    // which is used for comparison below, keeps its length.
    skins->data = library->data;
    auto twinAvatar = std::make_shared<NPCGraphicData>();
    twinAvatar->AvatarID = library->Data()[0]->AvatarID;
    twinAvatar->RuntimeID = 901;
    auto twinRuntime = std::make_shared<NPCGraphicData>();
    twinRuntime->AvatarID = "Twin";
    twinRuntime->RuntimeID = library->Data()[1]->RuntimeID;
    skins->data.push_back(twinAvatar);
    skins->data.push_back(twinRuntime);
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    RagdollSystem* bad = nullptr;
    {
        engine::CreationBatch batch(World());
        bad = CreateObject("Bad")->AddComponent<RagdollSystem>();
        bad->dataArray = skins;
        bad->_initSize = -1;
        bad->RagdollAvatar = engine::TemplateRef{"templates/npc/RagdollBody.json"};
    }
    StepFrames(1);
    EXPECT_EQ(bad->PoolSize(), 0);
    EXPECT_TRUE(log.Contains("_initSize is -1"));
    EXPECT_TRUE(log.Contains(twinAvatar->AvatarID) && log.Contains("901"));
    EXPECT_TRUE(log.Contains("Twin"));
    // The name "Twin" is new, but its runtime id belongs to the second skin, and that alone keeps
    // the whole entry out.
    EXPECT_FALSE(bad->IsKnownAvatar("Twin"));
    engine::GameObject* body = nullptr;
    // A negative start size counts as an empty pool, not as a pool that is switched off.
    EXPECT_TRUE(bad->GetAvailableInstance(library->Data()[0]->AvatarID, body)) << "an empty pool still grows";

    // A body without hip or head says so once, when it is made.
    log.Clear();
    CustomRagdollController* bare = CreateObject("Bare")->AddComponent<CustomRagdollController>();
    bare->Initialize();
    bare->UnleaseRagdoll({1, 0, 0}, 1);
    bare->UnleaseRagdollPerPart({1, 0, 0}, 1);
    EXPECT_FALSE(bare->IsRagdolled());
    // Two lines in total, counted after both release calls, so neither call may log anything of
    // its own.
    EXPECT_EQ(log.lines.size(), 2u);

    // Damage divides by the hit ratio: none at or below zero is taken.
    for (float ratio : {0.0f, -2.0f}) {
        // OnLoaded is called by hand on a local config. A ratio of 0 would divide by zero and -2
        // would turn damage negative, so both must be replaced with 100 and reported.
        GameConfig loaded;
        loaded.VehicleHit.VehicleHitRatio = ratio;
        log.Clear();
        loaded.OnLoaded();
        EXPECT_FLOAT_EQ(loaded.VehicleHit.VehicleHitRatio, 100);
        EXPECT_TRUE(log.Contains("VehicleHitRatio"));
    }
}

// Traffic drivers: seated from the pool, pulled out as a body, up again as themselves.
class Drivers : public Ragdolls {
protected:
    // Build runs first because the seating draws its drivers from the pedestrian pool. The ASSERT
    // inside ends only this helper, so after a failure the calling test still goes on.
    void Seat(int agents) {
        Build(2, agents);
        {
            engine::CreationBatch batch(World());
            seating = CreateObject("TrafficPeople")->AddComponent<TrafficPedestrianSystem>();
            seating->pedestrianPool = {library->Data()[0], library->Data()[1]};
        }
        StepFrames(1);
        ASSERT_EQ(TrafficPedestrianSystem::Instance(), seating);
    }
    // Null both for an empty seat and for a driver of another type, so callers assert on the
    // result.
    NPCTrafficDriver* DriverOf(VehicleInteractive* seat) {
        return dynamic_cast<NPCTrafficDriver*>(seat->_interactiveDriver.Get());
    }
    TrafficPedestrianSystem* seating = nullptr;
};

TEST_F(Drivers, EveryPlaceNamesTheOneSkin) {
    Seat(3);
    const std::string woman = library->Data()[1]->AvatarID;
    // The empty string leaves the seat unassigned, "woman" is replaced by the second skin's id,
    // and "missing" is passed on as an id that no skin has.
    for (const char* assigned : {"", "woman", "missing"}) {
        SCOPED_TRACE(assigned);
        vehicles_test::Car car = vehicles_test::MakeCar(World());
        const std::string want = std::string(assigned) == "woman" ? woman : assigned;
        if (!want.empty()) car.seat->assignAvatars = {want, want};
        gridtown::testing::LogCapture log(engine::LogLevel::Error);
        seating->OnVehicleSpawnCallback(car.seat);
        NPCTrafficDriver* driver = DriverOf(car.seat);
        ASSERT_NE(driver, nullptr);
        const std::string skin = car.seat->TargetAvatar();
        ASSERT_NE(seating->GetPedestrianDataByAvatar(skin), nullptr);
        if (std::string(assigned) == "woman") {
            EXPECT_EQ(skin, woman);
        }
        if (std::string(assigned) == "missing") {
            EXPECT_TRUE(log.Contains("missing")) << "a random skin, with an error";
        }
        // The name the seat reports is the reference, and the rest has to agree with it: the
        // ragdoll's id, the loader's sex and the dummy on the seat. A mismatch would change the
        // driver's looks on being pulled out.
        EXPECT_EQ(driver->GetComponent<NPCRagdollAvatar>()->RagdollID, skin);
        ASSERT_NE(car.seat->DummySitPos(), nullptr);
        EXPECT_EQ(car.seat->DummySitPos()->GetTransform().GetParent(), car.sit);
        EXPECT_EQ(car.seat->DummySitPos(), seating->TargetGraphic());
        EXPECT_EQ(seating->GetPedestrianDataByAvatar(skin)->Graphic.address.empty(), false);
        auto* loader = driver->GetComponent<NPCGraphicLoader>();
        EXPECT_EQ(loader->IsFemale(), seating->GetPedestrianDataByAvatar(skin)->IsFemale);
        // While driving, the agent itself is switched off and the dummy under the seat is what
        // represents it.
        EXPECT_FALSE(driver->GetGameObject().ActiveSelf());
        EXPECT_TRUE(driver->IsDriving());
    }
}

TEST_F(Drivers, ThirtyCarsFromAPoolOfTwentyMakeTenAgentsAndKeepThemSeated) {
    Seat(20);
    std::vector<vehicles_test::Car> cars;
    for (int i = 0; i < 30; ++i) {
        // Placed 5 m apart along x, so the cars do not start inside each other.
        cars.push_back(vehicles_test::MakeCar(World(), {i * 5.0f, 0.3f, 20}));
        seating->OnVehicleSpawnCallback(cars.back().seat);
    }
    EXPECT_EQ(pool->PoolSize(), 30);
    std::vector<NPCTrafficDriver*> drivers;
    for (const auto& car : cars) drivers.push_back(DriverOf(car.seat));
    for (NPCTrafficDriver* d : drivers) EXPECT_FALSE(d->GetGameObject().ActiveSelf());
    // Seated drivers are inactive, just like free agents in the pool. Asking for a walker proves
    // that the pool does not go by activity alone: it has to make agent number 31 instead of
    // taking a driver out of a car.
    PedestrianAgent* walker = pool->GetAvailableAgent("Pedestrian_Man");
    EXPECT_TRUE(std::none_of(drivers.begin(), drivers.end(),
                             [&](NPCTrafficDriver* d) { return d->GetComponent<PedestrianAgent>() == walker; }));
    EXPECT_EQ(pool->PoolSize(), 31);
}

TEST_F(Drivers, APulledOutDriverTumblesApartThenStandsAsItsConfigSays) {
    Seat(2);
    auto driverConfig = std::make_shared<NPCConfig>();
    auto counter = std::make_shared<CountingAttribute>();
    driverConfig->InitState = patrol;
    driverConfig->Attributes = {counter};
    vehicles_test::Car car = vehicles_test::MakeCar(World(), {0, 0.3f, 0});
    seating->OnVehicleSpawnCallback(car.seat);
    NPCTrafficDriver* driver = DriverOf(car.seat);
    ASSERT_NE(driver, nullptr);
    // Replaces the config after seating and before the driver is pulled out, so the counter sees
    // what happens on getting up.
    driver->driverConfig = driverConfig;
    auto* agent = driver->GetComponent<PedestrianAgent>();
    car.seat->ForceDriverOut(4242);
    NPCRagdollAvatar* avatar = driver->GetComponent<NPCRagdollAvatar>();
    ASSERT_TRUE(avatar->IsRagdolled);
    RagdollMechanic* mechanic = MechanicOf(avatar->RagdollInstance());
    ASSERT_NE(mechanic, nullptr);
    EXPECT_TRUE(mechanic->HijackDriver);
    const int npcRagdoll = engine::Layers::NameToLayer("NPCRagdoll");
    ASSERT_GE(npcRagdoll, 0);
    // Reads the layer afresh on each call, since it changes during the test: NPCRagdoll while the
    // pulled-out driver tumbles, Ragdoll once the body has been handed back.
    auto layerOfBody = [&] { return mechanic->RagdollController()->Colliders().front()->GetGameObject().GetLayer(); };
    EXPECT_EQ(layerOfBody(), npcRagdoll);
    // The agent is switched on again only when the body has got up, so its activity marks the end
    // of the round.
    ASSERT_GE(StepUntil([&] { return agent->GetGameObject().ActiveSelf(); }, 10), 0);
    // Exactly one application: none would leave the driver without its config's attributes, and a
    // second would repeat their effects.
    EXPECT_EQ(counter->applied, 1);
    EXPECT_FALSE(mechanic->HijackDriver);
    EXPECT_EQ(layerOfBody(), engine::Layers::NameToLayer("Ragdoll"));
    EXPECT_EQ(Health(agent)->LastAttackerId, 4242);
    EXPECT_TRUE(driver->IsCarHijacking);
    EXPECT_FALSE(driver->IsDriving());
}

// With the game's driver config the driver that got up reacts to the theft as it drew: argue
// facing the thief, flee or fight; one reaction per theft.
TEST_F(Drivers, APulledOutDriverArguesFleesOrFightsAsItDrew) {
    Seat(2);
    auto driverConfig = engine::ContentDatabase::Get().LoadAsset<NPCConfig>("data/npc/TrafficDriver.json");
    ASSERT_NE(driverConfig, nullptr);
    // These are the runtime ids of the states in the loaded driver config. They have to be changed
    // here if that data is renumbered.
    constexpr int kArgue = 41, kFlee = 42, kFight = 43;
    std::vector<int> seen;
    // Which reaction comes up is drawn anew for each theft, so cars are used until all three have
    // been seen, with twelve as the limit. The spacing of 8 m keeps a new car clear of the
    // previous ones.
    for (int round = 0; round < 12 && seen.size() < 3; ++round) {
        vehicles_test::Car car = vehicles_test::MakeCar(World(), {round * 8.0f, 0.3f, 0});
        seating->OnVehicleSpawnCallback(car.seat);
        NPCTrafficDriver* driver = DriverOf(car.seat);
        ASSERT_NE(driver, nullptr);
        driver->driverConfig = driverConfig;
        std::vector<bool> argued;
        const auto token = driver->OnArgueEvt.Add([&](bool on) { argued.push_back(on); });
        auto* agent = driver->GetComponent<PedestrianAgent>();
        auto* brain = agent->GetComponent<NPCBrainStateMachine>();
        car.seat->ForceDriverOut(4242);
        ASSERT_GE(StepUntil([&] { return agent->GetGameObject().ActiveSelf(); }, 10), 0);
        // Read before the frames in which the brain acts on the draw. An index of 0, 1 or 2 stands
        // for argue, flee or fight, in the order of the list below.
        const int drawn = driver->AfterHijackIndex;
        StepFrames(2);
        const int state = brain->CurrentState() ? brain->CurrentState()->runtimeID : -1;
        EXPECT_EQ(state, (std::vector<int>{kArgue, kFlee, kFight})[size_t(drawn)]);
        EXPECT_FALSE(driver->IsCarHijacking) << "the theft is answered once";
        if (state == kArgue) {
            // Shaken as it is, it argues on while the thief is near.
            StepFrames(50);
            // The 50 frames stepped just before make up one second, so this checks that arguing is
            // a lasting state and not a single reaction.
            EXPECT_EQ(brain->CurrentState()->runtimeID, kArgue);
            EXPECT_TRUE(!argued.empty() && argued.back()) << "the argument shows";
        }
        if (std::find(seen.begin(), seen.end(), state) == seen.end()) seen.push_back(state);
        // The agent is pooled and may be seated again in the next round, while the vector captured
        // by the handler ends with this one. The handler therefore has to go first.
        driver->OnArgueEvt.Remove(token);
        agent->GetGameObject().SetActive(false);
    }
    EXPECT_EQ(seen.size(), 3u) << "each of the three reactions came up";
}

// Bodies fall through the living: the layers keep them apart.
using RagdollLayers = gridtown::testing::WorldFixture;
TEST_F(RagdollLayers, BodiesNeverPushTheLiving) {
    struct Pair {
        const char* a;
        const char* b;
        bool ignored;
    };
    engine::PhysicsWorld::Install(World());
    // NPCRagdoll ignores vehicles because a driver's body starts out inside the car it is pulled
    // from. The plain Ragdoll layer keeps hitting vehicles and the ground, so ordinary bodies can
    // still be struck and come to rest.
    for (const Pair& p : {Pair{"Ragdoll", "Player", true}, Pair{"Ragdoll", "Character", true},
                          Pair{"Ragdoll", "Pedestrian", true}, Pair{"NPCRagdoll", "Vehicle", true},
                          Pair{"NPCRagdoll", "Player", true}, Pair{"NPCRagdoll", "Character", true},
                          Pair{"Ragdoll", "Vehicle", false}, Pair{"Ragdoll", "Ground", false},
                          Pair{"Pedestrian", "Vehicle", false}}) {
        SCOPED_TRACE(std::string(p.a) + "/" + p.b);
        const int a = engine::Layers::NameToLayer(p.a), b = engine::Layers::NameToLayer(p.b);
        // A name that is not a layer gives a negative number, which must not be used as a layer
        // index in the query below.
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(a, b), p.ignored);
    }
}

}  // namespace

// Stands outside the unnamed namespace and still finds the class, because members of an unnamed
// namespace are visible in the rest of the same translation unit. It goes together with GT_TYPE in
// the class.
GT_DEFINE_TYPE(CountingAttribute, "RagdollTestCountingAttribute") {}

namespace {

// The recorded-pose interpolator, over a two-bone rig built in code.
using RagdollPoses = gridtown::testing::WorldFixture;
TEST_F(RagdollPoses, RecordedPosesShiftBlendAndFollow) {
    engine::GameObject* holder = CreateObject("Holder");
    engine::GameObject* rig = CreateObject("Rig");
    rig->GetTransform().SetParent(&holder->GetTransform(), false);
    engine::Transform* root = CreateChildAt(&rig->GetTransform(), {0, 1, 0}, "Root");
    engine::Transform* arm = CreateChildAt(root, {0.5f, 0, 0}, "Arm");
    auto* init = rig->AddComponent<RagdollInit>();
    // The root bone has to be set before Initialize, which records each bone's pose by name and
    // the parent the rig has at that moment.
    init->rootBone = root;
    init->Initialize();
    ASSERT_NE(init->OriginalPose("Arm"), nullptr);
    EXPECT_EQ(init->OriginalPose("Arm")->Position, glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(init->OriginalParent(), &holder->GetTransform());

    // Inside this loop arm is the pose vector and hides the transform of the same name. The second
    // recording moves the first into the current slot and takes the next slot itself, giving the
    // pair (1, 0, 0) and (2, 0, 0).
    for (const glm::vec3& arm : {glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}) {
        init->InterpolateBone("Root", {0, 1, 0}, glm::quat(1, 0, 0, 0));
        init->InterpolateBone("Arm", arm, glm::quat(1, 0, 0, 0));
    }
    const RagdollInit::TransformValue* v = init->Interpolation("Arm");
    EXPECT_EQ(v->CurrentPosition, glm::vec3(1, 0, 0));
    EXPECT_EQ(v->NextPosition, glm::vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(v->fixedDeltaTime, engine::Time::FixedDeltaTime());
    init->UpdateBone(false);
    // Arm hangs under Root, which is 1 m up, yet it ends at world height 0. Recorded positions are
    // therefore not taken relative to the parent bone, unlike the calls by hash below, which are
    // checked in local space.
    EXPECT_LT(glm::length(arm->GetPosition() - glm::vec3(2, 0, 0)), 1e-5f);

    // No bone has this hash, so the call must change nothing and must not fail.
    init->InterpolateBone(RagdollInit::BoneHash("Nobody"), {9, 9, 9}, glm::quat(1, 0, 0, 0), true);
    // Starting from zero makes the blend easy to read: 30% of the way to (1, 0, 0) is 0.3.
    arm->SetLocalPosition({0, 0, 0});
    init->InterpolateBone(RagdollInit::BoneHash("Arm"), {1, 0, 0}, glm::quat(1, 0, 0, 0), false);
    EXPECT_LT(glm::length(arm->GetLocalPosition() - glm::vec3(0.3f, 0, 0)), 1e-5f) << "30% of the way";
    init->IsForceBoneTransform = true;
    // The same call as before, but with the force flag set it skips the blend and lands exactly on
    // the target.
    init->InterpolateBone(RagdollInit::BoneHash("Arm"), {1, 0, 0}, glm::quat(1, 0, 0, 0), false);
    EXPECT_EQ(arm->GetLocalPosition(), glm::vec3(1, 0, 0));

    // Taken out of its parent first, so that ClearParent has something to restore. Despite its
    // name it puts the rig back under the recorded parent, and it also drops the force flag.
    rig->GetTransform().SetParent(nullptr, true);
    init->ClearParent();
    EXPECT_EQ(rig->GetTransform().GetParent(), &holder->GetTransform());
    EXPECT_FALSE(init->IsForceBoneTransform);
}

}  // namespace
