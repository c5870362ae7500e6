/*
 * Tests the special NPC from its parts up to its templates: skills that cast a ray and hurt what
 * they meet, combat pacing, the brain that chases and then fires, and the health that handles car
 * rams, death and reuse. The brain reads the local player from the registry, steers the movement
 * and hands combat a direction, which combat passes to its first skill. Recording fakes stand in
 * for victims and skills so that exact values can be checked. The fixture also swaps the global
 * game config and puts the old one back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BeamEffect.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/special/BaseSkill.h"
#include "game/npc/special/BeamLaserSkill.h"
#include "game/npc/special/LaserShot.h"
#include "game/npc/special/SpecialNPCBrain.h"
#include "game/npc/special/SpecialNPCCombat.h"
#include "game/npc/special/SpecialNPCHealth.h"
#include "game/npc/special/SpecialNPCMovement.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

using namespace Core::AI::Special;

namespace {

// A damageable box that records what it was told.
class FakeHealth : public engine::Component, public IObjectHealth {
    GT_TYPE(FakeHealth, engine::Component)
public:
    // Set by the tests only. TakeDamage never clears it, so a box can take any number of hits and
    // stay alive.
    bool alive = true;
    struct Hit {
        int index;
        float damage;
        glm::vec3 at;
        int from;
    };
    std::vector<Hit> hits;
    engine::Event<>& OnDeathEvt() override { return death_; }
    engine::Event<>& OnReset() override { return reset_; }
    engine::Event<int, float, glm::vec3>& OnHitEvent() override { return hit_; }
    int ID() const override { return 1; }
    void TakeDamage(int index, float dmg, const glm::vec3& at, int from, bool& fatal) override {
        // The caller reads this flag back, so it has to be written on each hit; this box reports
        // none as fatal.
        fatal = false;
        hits.push_back({index, dmg, at, from});
    }
    bool IsOnHit() const override { return false; }
    bool IsAlive() const override { return alive; }

private:
    engine::Event<> death_, reset_;
    engine::Event<int, float, glm::vec3> hit_;
};

// Counts its uses.
class CountingSkill : public AttackSkill {
    GT_TYPE(CountingSkill, AttackSkill)
public:
    // Kept exactly as received, without normalising, so a test can compare the aim vector itself.
    std::vector<glm::vec3> directions;
    void Execute(const glm::vec3&, const glm::vec3& direction, const AttackInfo&) override {
        directions.push_back(direction);
    }
};

}  // namespace

GT_DEFINE_TYPE(FakeHealth, "SpecialNpcTests.FakeHealth") {}
GT_DEFINE_TYPE(CountingSkill, "SpecialNpcTests.CountingSkill") {}

namespace {

class SpecialNpc : public gridtown::testing::WorldFixture {
protected:
    EntityManager* registry = nullptr;
    Character* player = nullptr;
    // The config is global but owned by the fixture, so each test can change it freely and starts
    // from defaults.
    std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
    GameConfig* previousConfig = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        previousConfig = GameConfig::Instance();
        // The global holds a raw pointer to the fixture's config. TearDown must put the previous
        // one back before this member is destroyed, or the pointer would dangle.
        GameConfig::SetInstance(config.get());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        engine::GameObject* p = CreateObject("Player");
        player = p->AddComponent<Character>();
        player->Initialize();
        // Makes this character the one the NPCs chase and measure their distance to; tests move it
        // to steer them.
        registry->SetLocalCharacter(player);
    }
    void TearDown() override {
        GameConfig::SetInstance(previousConfig);
        WorldFixture::TearDown();
    }
    // A 1 m box at `at` with a health that may be alive, dead or missing.
    FakeHealth* Box(const glm::vec3& at, bool withHealth = true, bool alive = true) {
        engine::GameObject* go = CreateObject("box");
        go->GetTransform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
        if (!withHealth) return nullptr;
        auto* h = go->AddComponent<FakeHealth>();
        h->alive = alive;
        return h;
    }
    // Activation refills the health, as a reuse from the pool does.
    static void Refill(engine::GameObject* npc) {
        npc->SetActive(false);
        npc->SetActive(true);
    }
    engine::GameObject* Npc(const glm::vec3& at, const char* tmpl = "templates/npc/special/SpecialNPC.json") {
        engine::GameObject* go = engine::Instantiate(engine::TemplateRef{tmpl}, at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(go, nullptr);
        return go;
    }
};

TEST_F(SpecialNpc, ASkillHurtsOnlyTheFirstLiveThingOnItsRayAtTheHitPoint) {
    struct Case {
        const char* name;
        bool health, alive;
        size_t nearHits, farHits;
    } cases[] = {
        {"live target", true, true, 1, 0}, {"dead target", true, false, 0, 0}, {"wall", false, false, 0, 0}};
    BeamLaserSkill skill;
    skill.damage = 7;
    skill.beamDistance = 30;
    float x = 0;
    for (const Case& c : cases) {
        x += 100;
        FakeHealth* nearBox = Box({x, 0, 5}, c.health, c.alive);
        FakeHealth* farBox = Box({x, 0, 10});
        StepFrames(1);
        // The direction has length 3 on purpose. The hit must still land on the near face at z
        // 4.5, so the skill may not rely on getting a unit vector. The far box at 10 m is within
        // the 30 m reach, which leaves the near box as the only thing that can protect it.
        skill.Execute({x, 0, 0}, {0, 0, 3}, AttackInfo{42});
        if (nearBox) EXPECT_EQ(nearBox->hits.size(), c.nearHits) << c.name;
        EXPECT_EQ(farBox->hits.size(), c.farHits) << c.name;
        if (nearBox && c.nearHits) {
            const auto& hit = nearBox->hits[0];
            EXPECT_EQ(hit.index, -1);
            EXPECT_FLOAT_EQ(hit.damage, 7);
            EXPECT_EQ(hit.from, 42);
            EXPECT_NEAR(hit.at.z, 4.5f, 1e-3f);
        }
    }
    // Without its beam the laser still hurts, and says so once.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(SpecialNpc, AShotsBeamStopsAtItsVictimAndKeepsItsLengthOtherwise) {
    Box({0, 0, 5});
    Box({100, 0, 5}, false);
    StepFrames(1);
    auto skill = engine::ContentDatabase::Get().LoadAsset<BaseSkill>("data/npc/special/LaserShot.json");
    ASSERT_NE(skill, nullptr);
    skill->Execute({0, 0, 0}, {0, 0, 1}, AttackInfo{3});
    // LastLogic gives the object spawned by the latest Execute, so it is fetched again after each
    // shot. The cast fails the test if the asset spawns some other kind of logic.
    auto* shot = dynamic_cast<LaserShot*>(skill->LastLogic());
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->beamParam.Get(), nullptr);
    // The victim's near face is at 5 - 0.5 = 4.5, and the beam is cut there.
    EXPECT_NEAR(shot->beamParam->maxLength, 4.5f, 1e-3f);
    EXPECT_FLOAT_EQ(shot->LifeTime, skill->attackRate);

    // The box in this lane has no health, so it is no victim and the beam keeps its full
    // beamDistance even though something stands in the way.
    skill->Execute({100, 0, 0}, {0, 0, 1}, AttackInfo{3});
    auto* miss = dynamic_cast<LaserShot*>(skill->LastLogic());
    ASSERT_NE(miss, nullptr);
    EXPECT_FLOAT_EQ(miss->beamParam->maxLength, miss->beamDistance);
}

TEST_F(SpecialNpc, ShotsGoWhenTheirLifeRunsOutAndOneBornWithoutLifeGoesAtOnce) {
    CountingSkill rate;
    rate.attackRate = 0.05f;
    CountingSkill none;
    none.attackRate = 0;
    // The shot is handed back as a Ref, which reads null once its object is destroyed; a raw
    // pointer could not show that.
    auto make = [&](AttackSkill& skill) {
        engine::GameObject* go = CreateObject("shot");
        auto* shot = go->AddComponent<LaserShot>();
        shot->SetConfig(&skill);
        return engine::Ref<LaserShot>(shot);
    };
    auto timed = make(rate);
    auto stuck = make(none);
    // The shot without life must already be gone here. The timed one has 0.05 - 2/60, about 0.017
    // s, left.
    StepFrames(2);
    EXPECT_EQ(stuck.Get(), nullptr);
    EXPECT_NE(timed.Get(), nullptr);  // 0.05 s not yet below 0 after two 1/60 s frames
    // The third frame brings the life to about 0, where rounding would decide the result. Five
    // frames in total leave about -0.033, clearly below zero.
    StepFrames(3);
    EXPECT_EQ(timed.Get(), nullptr);
}

TEST_F(SpecialNpc, ASkillThatNeverPausesIsRefusedAtLoad) {
    BeamLaserSkill skill;
    for (float rate : {0.0f, -1.0f}) {
        skill.attackRate = rate;
        // CheckLoaded returns the reason for refusal, and an empty string means the skill is
        // accepted. Zero itself is refused, not just negative rates.
        EXPECT_NE(skill.CheckLoaded(), "") << rate;
    }
    skill.attackRate = 0.5f;
    EXPECT_EQ(skill.CheckLoaded(), "");
}

TEST_F(SpecialNpc, CombatFiresTheFirstSkillPacedByItsRateAlone) {
    auto skill = std::make_shared<CountingSkill>();
    skill->attackRate = 1;
    // A cooldown of 100 s and a cost of 1000 against no mana would block the second shot if combat
    // looked at them. It must not: only attackRate sets the pace.
    skill->coolDown = 100;
    skill->manaCost = 1000;
    engine::GameObject* go = CreateObject("npc");
    auto* combat = go->AddComponent<SpecialNPCCombat>();
    combat->maxMana = 0;
    combat->skills = {skill};
    StepFrames(1);
    combat->Attack({0, 0, 1});
    // The second attack comes 0.1 s into a 1 s pause and is dropped, not queued. By 1.1 s the
    // pause is over and the next attack goes through.
    StepSeconds(0.1f);
    combat->Attack({0, 0, 1});
    EXPECT_EQ(skill->directions.size(), 1u);
    EXPECT_TRUE(combat->IsAttacking());
    StepSeconds(1.0f);
    EXPECT_FALSE(combat->IsAttacking());
    combat->Attack({0, 0, 1});  // the cooldown record and mana are still "spent": no matter
    EXPECT_EQ(skill->directions.size(), 2u);
}

TEST_F(SpecialNpc, AnNpcWithoutSkillsNeverAttacksAndSaysSoOnce) {
    engine::GameObject* go = CreateObject("npc");
    auto* combat = go->AddComponent<SpecialNPCCombat>();
    // Frames run both before and after the attack, so the single error has to cover startup, the
    // refused attack and the updates that follow.
    StepFrames(2);
    combat->Attack({0, 0, 1});
    StepFrames(2);
    EXPECT_FALSE(combat->IsAttacking());
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(SpecialNpc, TheBrainChasesUntilStrictlyInsideStopDistanceThenAimsExactly) {
    auto skill = std::make_shared<CountingSkill>();
    // A 10 s pause keeps the skill from firing again in this test, so one recorded direction means
    // exactly one decision to attack.
    skill->attackRate = 10;
    engine::GameObject* go = CreateObject("npc");
    auto* brain = go->AddComponent<SpecialNPCBrain>();
    auto* move = go->AddComponent<SpecialNPCMovement>();
    auto* combat = go->AddComponent<SpecialNPCCombat>();
    combat->skills = {skill};
    // Without the aim error the recorded direction must equal the offset to the player exactly,
    // which allows the comparison with ==.
    brain->attackError = 0;
    move->speed = 0;  // hold the distance while the brain decides
    player->GetTransform().SetPosition({0, 0, 3});
    StepFrames(1);
    EXPECT_FALSE(move->IsStopped());  // exactly at 3 m: still chasing
    EXPECT_TRUE(skill->directions.empty());
    EXPECT_EQ(move->targetDestination, glm::vec3(0, 0, 3));

    player->GetTransform().SetPosition({0, 0, 2.9f});
    StepFrames(1);
    EXPECT_TRUE(move->IsStopped());
    ASSERT_EQ(skill->directions.size(), 1u);
    // The direction is the plain offset from the NPC to the player, 2.9 long, not a unit vector.
    // Skills have to cope with that.
    EXPECT_EQ(skill->directions[0], glm::vec3(0, 0, 2.9f));

    // Out of range again: the first frame only releases the stop, the next takes the new target.
    player->GetTransform().SetPosition({10, 0, 0});
    StepFrames(1);
    EXPECT_FALSE(move->IsStopped());
    // The destination is still the old (0, 0, 3). Neither the frame that stopped at 2.9 m nor the
    // one that released the stop wrote a new one.
    EXPECT_EQ(move->targetDestination, glm::vec3(0, 0, 3));
    StepFrames(1);
    EXPECT_EQ(move->targetDestination, glm::vec3(10, 0, 0));
}

// A car body touching the NPC: its layer, whether it is the player's, and its speed.
struct Ram {
    const char* name;
    bool vehicleLayer, local;
    float speed;
    glm::vec3 impulse;
    float hpAfter;
    bool stunned;
};

TEST_F(SpecialNpc, RamsByThePlayersCarHurtStunAndPush) {
    // A push strong enough to see: 3 N s of impulse give 3000 N over one step.
    config->VehicleHit.VehicleHitRatio = 1;
    config->VehicleHit.DamagePerForceUnit = 1000;
    // The second row meets each condition, and the others change just one of them: the speed, the
    // owner or the layer. The speed must be strictly above 2.5 m/s, so exactly 2.5 does nothing.
    const Ram rams[] = {
        {"exactly 2.5 m/s", true, true, 2.5f, {3, 0, 0}, 1000, false},
        {"impulse 3", true, true, 5, {3, 0, 0}, 700, true},
        {"not the player's", true, false, 5, {3, 0, 0}, 1000, false},
        {"not a vehicle layer", false, true, 5, {3, 0, 0}, 1000, false},
    };
    float x = 0;
    for (const Ram& r : rams) {
        x += 100;
        engine::GameObject* npc = Npc({x, 0, 0});
        auto* health = npc->GetComponent<SpecialNPCHealth>();
        // The template's health is raised so the counted ram is survivable, and the refill copies
        // the new maximum into currentHP.
        health->MaxHP = 1000;
        Refill(npc);
        engine::GameObject* car = CreateObject("car");
        car->SetLayer(r.vehicleLayer ? 13 : 0);
        auto* body = car->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* seat = car->AddComponent<VehicleInteractive>();
        seat->carRigidbody = body;
        seat->IsLocal = r.local;
        seat->_driverId = 77;
        StepFrames(1);
        // Set after the frame has been stepped, so the health reads exactly this speed and no
        // physics step has altered it. That matters for the row sitting right on the limit.
        body->SetVelocity({r.speed, 0, 0});
        engine::Collision hit;
        hit.gameObject = car;
        hit.impulse = r.impulse;
        // The collision is built by hand and passed straight to the handler, so the impulse is the
        // one in the row and not whatever a real contact would produce.
        health->OnCollisionEnter(hit);
        EXPECT_FLOAT_EQ(health->currentHP, r.hpAfter) << r.name;
        EXPECT_EQ(health->OnStunned(), r.stunned) << r.name;
        if (r.stunned) {
            // The frame lets the push reach the body. The stun lasts while the NPC is still
            // moving, so it must hold after this step as well.
            StepFrames(1);
            EXPECT_TRUE(health->OnStunned()) << "still moving";
            EXPECT_GT(npc->GetComponent<engine::Rigidbody>()->GetVelocity().x, 0)
                << "pushed along the impulse";
        }
    }
}

TEST_F(SpecialNpc, AFatalRamIsCreditedToTheDriverWithoutStunOrPush) {
    engine::GameObject* npc = Npc({0, 0, 0});
    auto* health = npc->GetComponent<SpecialNPCHealth>();
    engine::GameObject* car = CreateObject("car");
    car->SetLayer(13);
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* seat = car->AddComponent<VehicleInteractive>();
    seat->carRigidbody = body;
    seat->IsLocal = true;
    seat->_driverId = 77;
    StepFrames(1);
    gridtown::testing::EventTape tape;
    // Only the killer's id is written down. The expected "77" is the seat's _driverId, and a
    // single entry shows that the kill is reported once.
    tape.Watch(GameWorldEvent::OnKillEvent, [](int killer, int) { return std::to_string(killer); });
    body->SetVelocity({6, 0, 0});
    engine::Collision hit;
    hit.gameObject = car;
    hit.impulse = {0, 0, 5};
    health->OnCollisionEnter(hit);
    EXPECT_FALSE(health->IsAlive());
    // The fatal path skips the stun, unlike the survivable ram in the test above.
    EXPECT_FALSE(health->OnStunned());
    EXPECT_EQ(tape.entries, std::vector<std::string>{"77"});
}

TEST_F(SpecialNpc, TheDeadGoAfterTheirTimerOnceAndReuseRefills) {
    // The zero timer checks that a body without any delay is still removed by a later step. The
    // timer also sets the position, keeping the two NPCs 400 m apart.
    for (float timer : {4.0f, 0.0f}) {
        engine::GameObject* npc = Npc({timer * 100, 0, 0});
        auto* health = npc->GetComponent<SpecialNPCHealth>();
        health->deadTimer = timer;
        Refill(npc);
        StepFrames(1);
        gridtown::testing::EventTape tape;
        tape.Watch(health->OnDestroyedEvt(), [](const std::string& id) { return "destroyed " + id; });
        tape.Watch(health->OnCompleteDestroyedEvt(), "removed");
        health->SetEventID("ev");
        bool fatal = false;
        // The first hit is far beyond any health set here and reports itself as fatal. The second
        // must reset the flag to false, or a caller reusing the variable would count the kill
        // twice.
        health->TakeDamage(0, 1e6f, {}, 9, fatal);
        EXPECT_TRUE(fatal);
        health->TakeDamage(0, 1, {}, 9, fatal);
        EXPECT_FALSE(fatal) << "hits on the dead are never fatal";
        // With a timer of 4 this stops at 3.9 s, where the body must still be there; the 0.2 s
        // below carries it to 4.1.
        StepSeconds(timer > 0 ? timer - 0.1f : 0.0f);
        if (timer > 0) EXPECT_TRUE(npc->ActiveInHierarchy());
        StepSeconds(0.2f);
        EXPECT_FALSE(npc->ActiveInHierarchy()) << timer;
        // The order is fixed: "removed" comes first, then "destroyed" with the event id set above.
        // One of each shows that the second hit did not start another removal.
        EXPECT_EQ(tape.entries, (std::vector<std::string>{"removed", "destroyed ev"})) << timer;
        // Activation alone brings the NPC back, with full health and the dead timer wound up
        // again, so a pooled NPC needs no other call.
        npc->SetActive(true);
        EXPECT_TRUE(health->IsAlive());
        EXPECT_FLOAT_EQ(health->currentHP, health->MaxHP);
        EXPECT_FLOAT_EQ(health->currentDeadTimer, timer);
    }
}

TEST_F(SpecialNpc, ForceDestroyAndOutOfSight) {
    engine::GameObject* npc = Npc({0, 0, 0});
    auto* health = npc->GetComponent<SpecialNPCHealth>();
    StepFrames(1);
    player->GetTransform().SetPosition({0, 0, 10});
    // The player is 10 m away: within 20, so in sight, and beyond 5, so out of sight.
    EXPECT_FALSE(health->IsOutOfSight(20));
    EXPECT_TRUE(health->IsOutOfSight(5));
    gridtown::testing::EventTape tape;
    tape.Watch(health->OnDestroyedEvt(), "destroyed");
    tape.Watch(health->OnCompleteDestroyedEvt(), "removed");
    // A forced removal switches the NPC off at once and raises only the destroyed event, not the
    // completed one that follows a death.
    health->ForceDestroy();
    EXPECT_EQ(tape.entries, std::vector<std::string>{"destroyed"});
    EXPECT_TRUE(health->IsOutOfSight(20)) << "inactive";
    npc->SetActive(true);
    bool fatal = false;
    health->TakeDamage(0, 1e6f, {}, 9, fatal);
    // The same 5 m asked of the living NPC gave true above; being dead overrides the distance.
    EXPECT_FALSE(health->IsOutOfSight(5)) << "the dead are never out of sight";
    registry->SetLocalCharacter(nullptr);
    EXPECT_FALSE(health->IsOutOfSight(0));
    // Reset also clears the event's subscribers, so anyone still interested has to subscribe
    // again. The second ForceDestroy therefore adds nothing to the tape.
    health->Reset();
    health->ForceDestroy();
    EXPECT_EQ(tape.entries.size(), 1u) << "Reset dropped the subscriber";
}

TEST_F(SpecialNpc, TheTemplatesWalkAtThePlayerAndFire) {
    engine::GameObject* ground = CreateObject("ground");
    // The slab is 1 m thick, so its centre at -0.5 puts the top at height 0, where the NPCs are
    // placed.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    // Centred at 1.4 m, the box covers heights from 0.9 to 1.9 m.
    FakeHealth* target = Box({0, 1.4f, 12});
    // The player stands in the box, so the shots land on it.
    player->GetTransform().SetPosition({0, 0, 12});
    engine::GameObject* beam = Npc({-1, 0, 0});
    engine::GameObject* shooter = Npc({1, 0, 0}, "templates/npc/special/SpecialNPCShooter.json");
    for (engine::GameObject* npc : {beam, shooter}) npc->GetComponent<SpecialNPCBrain>()->attackError = 0;
    // Six seconds must cover the whole approach from 12 m away as well as the first shots.
    StepSeconds(6);
    for (engine::GameObject* npc : {beam, shooter}) {
        // Multiplying by (1, 0, 1) drops the height, so only the distance along the ground counts
        // against the 3 m at which the brain stops.
        const float d =
            glm::distance(npc->GetTransform().GetPosition() * glm::vec3(1, 0, 1), glm::vec3(0, 0, 12));
        EXPECT_LT(d, 3.0f);
    }
    // The count is the sum for both NPCs, since they share this one target.
    EXPECT_GE(target->hits.size(), 2u);
}

}  // namespace
