/*
 * Tests the rifle, fist and melee mechanics by turning what they raise into one text log and
 * comparing it with the expected lines. The fixture builds people as boxes with a recording
 * health, walls, and a registry that translates ids into names. An attack casts from a muzzle,
 * hand or camera, may deliver a blow to the health it finds, and raises its events, which land in
 * the log in order. A person must exist before a weapon is made for it, because the weapon takes
 * the owner's id, and the tests step a frame before the first attack. Table tests rebuild the
 * whole world for each case.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/DamageMultiplier.h"
#include "game/characters/HandWeaponMechanic.h"
#include "game/characters/MeleeWeaponMechanic.h"
#include "game/characters/RifleGunMechanic.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/IObjectHealth.h"
#include "game/framework/UIEvent.h"
#include "tests/support/WorldFixture.h"

using engine::GameObject;

// A health that records the blows it takes.
class WeaponTestHealth : public engine::Component, public IObjectHealth {
    GT_TYPE(WeaponTestHealth, engine::Component)
public:
    struct Blow {
        int attackIndex;
        float dmg;
        int fromId;
    };
    // Set by the tests alone. Blows do not change it, so a person can be shot repeatedly and still
    // count as living.
    bool alive = true;
    std::vector<Blow> blows;

    engine::Event<>& OnDeathEvt() override { return death_; }
    engine::Event<>& OnReset() override { return reset_; }
    engine::Event<int, float, glm::vec3>& OnHitEvent() override { return hit_; }
    // Takes the id from the character on the same object, or 0 when there is none.
    int ID() const override {
        const Character* c = GetComponent<Character>();
        return c ? c->id : 0;
    }
    void TakeDamage(int attackIndex, float dmg, const glm::vec3&, int fromId, bool& isFatal) override {
        blows.push_back({attackIndex, dmg, fromId});
        // No blow is reported as fatal, whatever its damage, so these tests stay clear of the kill
        // path.
        isFatal = false;
    }
    bool IsOnHit() const override { return false; }
    bool IsAlive() const override { return alive; }

private:
    engine::Event<> death_, reset_;
    engine::Event<int, float, glm::vec3> hit_;
};
GT_DEFINE_TYPE(WeaponTestHealth, "test.weapons.Health") {}

namespace {

using Role = Entity::EntityRole;

std::string Vec(const glm::vec3& v) {
    std::ostringstream s;
    // Rounds to two decimals so small float errors do not break text comparison. Adding 0.0f turns
    // a negative zero into a plain one: -0.001 rounds to -0, which would otherwise print as "-0".
    auto r = [](float f) { return std::round(f * 100) / 100 + 0.0f; };
    s << "(" << r(v.x) << "," << r(v.y) << "," << r(v.z) << ")";
    return s.str();
}

// People, walls and a registry on flat open ground; every event the weapons raise is written to
// `events` in the order it was raised.
class WeaponMechanicTest : public gridtown::testing::WorldFixture {
protected:
    EntityManager* registry = nullptr;
    GameObject* listener = nullptr;
    std::vector<std::string> events;
    int64_t clock = 1000;

    void SetUp() override {
        WorldFixture::SetUp();
        // Each read moves the clock on by 7, the first giving 1007, so two reads never return the
        // same time. The counter is a member and keeps rising when a table test sets the world up
        // again.
        engine::Time::SetLocalClockSource([this] { return clock += 7; });
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        listener = CreateObject("Listener");
        // Subscriptions are tied to the listener object. SetUp runs again for each table case, and
        // one that outlived its world would log the same event twice.
        GameWorldEvent::OnReactionEvent.Add(listener, [this](ReactionEventType type, glm::vec3 at) {
            // Any reaction other than GUN_FIRE is written as HIT_PUNCH.
            events.push_back(std::string(type == ReactionEventType::GUN_FIRE ? "GUN_FIRE " : "HIT_PUNCH ") +
                             Vec(at));
        });
        GameWorldEvent::OnBulletHitEvent.Add(listener,
                                             [this](glm::vec3 at) { events.push_back("bullet " + Vec(at)); });
        GameWorldEvent::OnAimAtTarget.Add(
            listener, [this](int a, int t) { events.push_back("aim " + Name(a) + " " + Name(t)); });
        // The notice text goes in unchanged, which is how "HEADSHOT" can be counted later.
        UIEvent::OnDropableNotif.Add(listener, [this](const std::string& text) { events.push_back(text); });
    }

    // Entity ids in the event log read as object names.
    std::string Name(int id) {
        // An id of -1 means nobody, as in a hit on a wall, where the victim is logged as "-".
        if (id == -1) return "-";
        GameObject* go = nullptr;
        // An id the registry does not know is written as its number, so it shows up in a failed
        // comparison.
        return registry->TryGetObjectById(id, go) ? go->GetName() : std::to_string(id);
    }

    // These two events belong to one mechanic, unlike those in SetUp, so each weapon made for a
    // test has to be passed through here.
    void Listen(BaseWeaponMechanic& m) {
        m.AttackEvent.Add(listener, [this](glm::vec3 o, glm::vec3 e, glm::vec3 h) {
            events.push_back("attack " + Vec(o) + " " + Vec(e) + " " + Vec(h));
        });
        m.HitResultEvent.Add(listener, [this](HitResult r) {
            // Anything that is not FLESH is written as CONCRETE.
            events.push_back(std::string(r.HitType == HitType::FLESH ? "FLESH " : "CONCRETE ") +
                             Name(r.Attacker) + " " + Name(r.Victim) + " " + Vec(r.hitPos));
        });
    }

    // A registered person: a 1 x 2 x 1 box standing on the ground at x, z.
    GameObject* Person(const std::string& name, glm::vec3 feet, Role role = Role::CIVILIAN,
                       bool local = false) {
        GameObject* go = CreateObject(name);
        go->GetTransform().SetPosition(feet);
        // With its centre at height 1 and a height of 2 the box stands on the ground. Its near
        // face is half a unit before the given z, so a person at z 10 is hit at 9.5.
        go->AddComponent<engine::BoxCollider>()->SetCenter({0, 1, 0});
        go->GetComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
        Character* c = go->AddComponent<Character>();
        c->SetRole(role);
        c->_health = go->AddComponent<WeaponTestHealth>();
        // Comes after the role and the health are set, so the character is complete when it
        // initialises.
        c->Initialize();
        if (local) {
            // Being the local player is recorded in two places, on the character and in the
            // registry, and both must agree.
            c->IsLocal = true;
            registry->SetLocalCharacter(c);
        }
        return go;
    }
    WeaponTestHealth* HealthOf(GameObject* go) { return go->GetComponent<WeaponTestHealth>(); }

    // A box of 4 x 4 x 1 around the given centre: at (0, 2, 10) it stands on the ground with its
    // near face at z 9.5, the same as a person at z 10.
    GameObject* Wall(glm::vec3 centre) {
        GameObject* go = CreateObject("Wall");
        go->GetTransform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 1});
        return go;
    }

    // A rifle held by `owner`, muzzle at its chest height, aiming along +z.
    RifleGunMechanic* Rifle(GameObject* owner, float dist = 50, float dmg = 10) {
        GameObject* gun = CreateObject("Rifle");
        gun->GetTransform().SetParent(&owner->GetTransform(), false);
        GameObject* muzzle = CreateObject("Muzzle");
        muzzle->GetTransform().SetParent(&gun->GetTransform(), false);
        // The owner's box ends at z 0.5, so a muzzle at z 1 starts the shot clear of the shooter's
        // own body.
        muzzle->GetTransform().SetLocalPosition({0, 1.5f, 1});
        auto* m = gun->AddComponent<RifleGunMechanic>();
        m->AttackPoint = &muzzle->GetTransform();
        m->AttackDist = dist;
        m->AttackDmg = dmg;
        // With length 2 left as it is, a miss would end at z 1 + 2 * 50 = 101; the tables expect
        // 51.
        m->AttackDirection = {0, 0, 2};  // normalised by the mechanic
        m->SetOwner(owner->GetComponent<Character>()->id);
        Listen(*m);
        return m;
    }
};

// One row of the rifle table. `expected` is the complete log, so events that should not be raised
// are checked as well.
struct RifleCase {
    const char* name;
    bool localShooter;
    bool target;  // a dummy at z 10 (else a wall there, or nothing)
    bool wall;
    std::vector<std::string> expected;
};

// A miss ends at the muzzle plus the range, z 1 + 50 = 51, and GUN_FIRE appears only when the
// local player misses. A hit on a person logs FLESH with the victim and then CONCRETE at the same
// point without one; a wall gives only the second. The attack event carries a zero third vector in
// all six rows.
TEST_F(WeaponMechanicTest, RifleShotEventTables) {
    // Shooter at the origin, muzzle at (0, 1.5, 1); the dummy's and the wall's near face at z 9.5.
    const RifleCase cases[] = {
        {"local miss", true, false, false, {"GUN_FIRE (0,1.5,1)", "attack (0,1.5,1) (0,1.5,51) (0,0,0)"}},
        {"npc miss", false, false, false, {"attack (0,1.5,1) (0,1.5,51) (0,0,0)"}},
        {"local hits dummy",
         true,
         true,
         false,
         {"FLESH Shooter Dummy (0,1.5,9.5)", "CONCRETE Shooter - (0,1.5,9.5)",
          "attack (0,1.5,1) (0,1.5,9.5) (0,0,0)", "bullet (0,1.5,9.5)"}},
        {"npc hits dummy",
         false,
         true,
         false,
         {"FLESH Shooter Dummy (0,1.5,9.5)", "CONCRETE Shooter - (0,1.5,9.5)",
          "attack (0,1.5,1) (0,1.5,9.5) (0,0,0)", "bullet (0,1.5,9.5)"}},
        {"local hits wall",
         true,
         false,
         true,
         {"CONCRETE Shooter - (0,1.5,9.5)", "attack (0,1.5,1) (0,1.5,9.5) (0,0,0)", "bullet (0,1.5,9.5)"}},
        {"npc hits wall",
         false,
         false,
         true,
         {"CONCRETE Shooter - (0,1.5,9.5)", "attack (0,1.5,1) (0,1.5,9.5) (0,0,0)", "bullet (0,1.5,9.5)"}},
    };
    for (const RifleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp for this test and will run TearDown after it, so each case
        // closes the current world first and leaves a new one open.
        TearDown();
        // The log is a fixture member and survives TearDown, so it has to be emptied by hand.
        events.clear();
        SetUp();
        // The local player is somebody; when the shooter is an NPC it stands far off.
        GameObject* shooter = Person("Shooter", {0, 0, 0}, Role::CIVILIAN, c.localShooter);
        if (!c.localShooter) Person("Player", {100, 0, 100}, Role::CIVILIAN, true);
        // The target's role differs from the shooter's, since people of the same role are spared.
        GameObject* dummy = c.target ? Person("Dummy", {0, 0, 10}, Role::POLICE) : nullptr;
        if (c.wall) Wall({0, 2, 10});
        RifleGunMechanic* rifle = Rifle(shooter);
        StepFrames(1);
        rifle->Attack();
        EXPECT_EQ(events, c.expected);
        if (dummy) {
            // Stops here if no blow arrived, because the lines below index into the list.
            ASSERT_EQ(HealthOf(dummy)->blows.size(), 1u);
            EXPECT_EQ(HealthOf(dummy)->blows[0].attackIndex, -1);
            EXPECT_FLOAT_EQ(HealthOf(dummy)->blows[0].dmg, 10);
            EXPECT_EQ(HealthOf(dummy)->blows[0].fromId, rifle->Owner);
        }
    }
}

// From a base damage of 10 a MILD part gives 30 and a CRITICAL one 130. The last two rows differ
// only in who shoots: the damage stays the same, but the notice appears for the local player
// alone.
TEST_F(WeaponMechanicTest, BodyPartBonusOnRifleHitsAndHeadshotForTheLocalPlayerOnly) {
    struct Case {
        DamagePart part;
        bool local;
        float damage;
        bool headshot;
    } cases[] = {
        {DamagePart::NORMAL, true, 10, false},
        {DamagePart::MILD, true, 30, false},
        {DamagePart::CRITICAL, true, 130, true},
        {DamagePart::CRITICAL, false, 130, false},
    };
    for (const Case& c : cases) {
        // Packs the row into one number: the last digit is 1 for the local player, the digits
        // before it are the body part.
        SCOPED_TRACE(static_cast<int>(c.part) * 10 + c.local);
        TearDown();
        events.clear();
        SetUp();
        GameObject* shooter = Person("Shooter", {0, 0, 0}, Role::CIVILIAN, c.local);
        if (!c.local) Person("Player", {100, 0, 100}, Role::CIVILIAN, true);
        // The dummy's health sits on its root; the hit collider is a head child in front of it.
        GameObject* dummy = Person("Dummy", {0, 0, 12}, Role::POLICE);
        GameObject* head = CreateObject("Head");
        head->GetTransform().SetParent(&dummy->GetTransform(), false);
        // Puts the head's centre at z 12 - 2 = 10 on the line of fire. Half its depth is 0.25, so
        // the bullet stops at 9.75, before the body's face at 11.5.
        head->GetTransform().SetLocalPosition({0, 1.5f, -2});
        head->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        head->AddComponent<DamageMultiplier>()->DamagePart = c.part;
        RifleGunMechanic* rifle = Rifle(shooter);
        StepFrames(1);
        rifle->Attack();
        ASSERT_EQ(HealthOf(dummy)->blows.size(), 1u);
        EXPECT_FLOAT_EQ(HealthOf(dummy)->blows[0].dmg, c.damage);
        // Counted rather than compared as a full log, so the same line also proves that the notice
        // is absent in the other rows.
        EXPECT_EQ(std::count(events.begin(), events.end(), "HEADSHOT"), c.headshot ? 1 : 0);
        EXPECT_EQ(events.back(), "bullet (0,1.5,9.75)");
    }
}

TEST_F(WeaponMechanicTest, RifleSparesFriendsTheDeadAndItsOwnShooter) {
    Person("Player", {100, 0, 100}, Role::CIVILIAN, true);
    GameObject* cop = Person("Cop", {0, 0, 0}, Role::POLICE);
    GameObject* partner = Person("Partner", {0, 0, 10}, Role::POLICE);
    RifleGunMechanic* rifle = Rifle(cop);
    StepFrames(1);
    rifle->Attack();
    EXPECT_TRUE(HealthOf(partner)->blows.empty());
    // A friend gives the same log as a wall: the bullet stops at the body, but no FLESH line and
    // no blow follow.
    EXPECT_EQ(events,
              (std::vector<std::string>{"CONCRETE Cop - (0,1.5,9.5)", "attack (0,1.5,1) (0,1.5,9.5) (0,0,0)",
                                        "bullet (0,1.5,9.5)"}));

    // A dead body stops the bullet but takes no damage.
    events.clear();
    // The partner is no longer a friend, so being dead is the only reason left for sparing it.
    partner->GetComponent<Character>()->SetRole(Role::CIVILIAN);
    HealthOf(partner)->alive = false;
    rifle->Attack();
    EXPECT_TRUE(HealthOf(partner)->blows.empty());
    EXPECT_EQ(events.front(), "CONCRETE Cop - (0,1.5,9.5)");

    // A ray that starts behind the shooter (as the local player's camera ray can) stops at the
    // shooter's own body without hurting it.
    events.clear();
    // Now the shooter's own back, at z -0.5, is the first thing on the line.
    rifle->AttackPoint->SetLocalPosition({0, 1.5f, -3});
    // The partner is alive and unfriendly again, so a bullet passing through the shooter would
    // leave a blow on it.
    HealthOf(partner)->alive = true;
    rifle->Attack();
    EXPECT_TRUE(HealthOf(cop)->blows.empty());
    EXPECT_TRUE(HealthOf(partner)->blows.empty());
    EXPECT_EQ(events.front(), "CONCRETE Cop - (0,1.5,-0.5)");
}

// The player's shots start on the camera's centre ray; with the camera further behind than the
// ray's offset the ray meets the player's own body first, looks through it and hits what is aimed at.
TEST_F(WeaponMechanicTest, ThePlayersCameraRayLooksThroughThePlayersOwnBody) {
    GameObject* cam = CreateObject("MainCamera");
    // The camera is at the muzzle's height, so its centre ray meets the dummy at the same point as
    // a shot from the muzzle would.
    cam->GetTransform().SetPosition({0, 1.5f, -5.5f});
    auto* cameras = CreateObject("Cameras")->AddComponent<CameraManager>();
    // The other tests set up no camera manager; this one supplies the camera the player's ray
    // starts from.
    cameras->targetCamera = cam->AddComponent<engine::Camera>();
    GameObject* player = Person("Player", {0, 0, 0}, Role::CIVILIAN, true);
    GameObject* dummy = Person("Dummy", {0, 0, 10}, Role::POLICE);
    RifleGunMechanic* rifle = Rifle(player);
    StepFrames(1);
    rifle->Attack();
    EXPECT_TRUE(HealthOf(player)->blows.empty());
    EXPECT_EQ(HealthOf(dummy)->blows.size(), 1u);
    // Guards the call to front(), which is undefined on an empty vector.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "FLESH Player Dummy (0,1.5,9.5)");
    events.clear();
    // Aiming looks through the player's body in the same way, but it only reports the target and
    // raises no attack or hit.
    rifle->AimAtTarget();
    EXPECT_EQ(events, (std::vector<std::string>{"aim Player Dummy"}));
}

TEST_F(WeaponMechanicTest, RifleAimAtTargetReportsOnlyTheLocalPlayersDirectTarget) {
    GameObject* player = Person("Player", {0, 0, 0}, Role::CIVILIAN, true);
    Person("Dummy", {0, 0, 10}, Role::POLICE);
    RifleGunMechanic* rifle = Rifle(player);
    GameObject* npc = Person("Npc", {5, 0, 0});
    RifleGunMechanic* npcRifle = Rifle(npc);
    StepFrames(1);
    // Both rifles are asked, and the log must hold one line, the player's.
    rifle->AimAtTarget();
    npcRifle->AimAtTarget();
    EXPECT_EQ(events, (std::vector<std::string>{"aim Player Dummy"}));
}

// A fist on a puncher standing at the origin facing +z, hands at chest height.
class HandMechanicTest : public WeaponMechanicTest {
protected:
    HandWeaponMechanic* Fist(GameObject* owner, bool melee = false) {
        // The attack index comes from the owner's combat component. The tests start no attack on
        // it, so the index stays at -1.
        owner->AddComponent<CharacterCombat>();
        auto hand = [&](const char* name, float x) {
            GameObject* go = CreateObject(name);
            go->GetTransform().SetParent(&owner->GetTransform(), false);
            go->GetTransform().SetLocalPosition({x, 1.5f, 0.3f});
            return &go->GetTransform();
        };
        GameObject* weapon = CreateObject("Fist");
        // The weapon hangs under the right hand, and RHand is read back from that parent below.
        weapon->GetTransform().SetParent(hand("RHand", 0.3f), false);
        // Both mechanics are handled through the hand type, so the same test code can run with
        // either.
        HandWeaponMechanic* m =
            melee ? weapon->AddComponent<MeleeWeaponMechanic>() : weapon->AddComponent<HandWeaponMechanic>();
        m->RHand = weapon->GetTransform().GetParent();
        m->LHand = hand("LHand", -0.3f);
        // The cast starts at z -0.2 and a victim at z 1.5 has its near face at 1.0, so the 1.2
        // between them is within reach.
        m->AttackDist = 1.5f;
        m->AttackDmg = 7;
        m->SetOwner(owner->GetComponent<Character>()->id);
        Listen(*m);
        return m;
    }
};

TEST_F(HandMechanicTest, PunchesFromTheHandOfTheAttackIndex) {
    GameObject* puncher = Person("Puncher", {0, 0, 0}, Role::CIVILIAN, true);
    HandWeaponMechanic* fist = Fist(puncher);
    // Index 1 selects the right hand; 0 and 2, like the idle -1 below, select the left.
    EXPECT_EQ(fist->HandFor(1), fist->RHand.Get());
    EXPECT_EQ(fist->HandFor(0), fist->LHand.Get());
    EXPECT_EQ(fist->HandFor(2), fist->LHand.Get());
    // Without an attack running the index is -1: the left hand, cast from half a unit behind it.
    StepFrames(1);
    fist->Attack();
    // The hand is at z 0.3, and half a unit back gives -0.2. That start lies inside the puncher's
    // own box, which must not count as a hit. On a miss the end and hit vectors are both zero.
    EXPECT_EQ(events, (std::vector<std::string>{"attack (-0.3,1.5,-0.2) (0,0,0) (0,0,0)"}));
}

// Each of the last three rows changes one condition of the first, and that alone is enough to
// prevent the blow. A punch needs the health on the very object it hits, whereas a rifle shot at
// the head child still reaches the health on the root.
TEST_F(HandMechanicTest, PunchHitsOnlyALivingUnfriendlyHealthOnTheHitBody) {
    struct Case {
        const char* name;
        Role role;
        bool alive;
        bool healthOnParent;
        bool hurt;
    } cases[] = {
        {"stranger", Role::POLICE, true, false, true},
        {"friend", Role::CIVILIAN, true, false, false},
        {"dead", Role::POLICE, false, false, false},
        {"health on an ancestor", Role::POLICE, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        events.clear();
        SetUp();
        // Makes somebody else the local player, so the puncher acts as an NPC.
        Person("Player", {100, 0, 100}, Role::CIVILIAN, true);
        GameObject* puncher = Person("Puncher", {0, 0, 0});
        GameObject* victim = Person("Victim", {0, 0, 1.5f}, c.role);
        HealthOf(victim)->alive = c.alive;
        if (c.healthOnParent) {
            // The victim's own box is off the line; a child box in front carries no health.
            victim->GetComponent<engine::BoxCollider>()->SetCenter({10, 1, 0});
            GameObject* limb = CreateObject("Limb");
            limb->GetTransform().SetParent(&victim->GetTransform(), false);
            limb->AddComponent<engine::BoxCollider>()->SetCenter({0, 1, 0});
        }
        // Runs the table with the melee mechanic, while the test above uses the plain fist, so
        // both types are covered.
        HandWeaponMechanic* fist = Fist(puncher, true);
        StepFrames(1);
        fist->Attack();
        if (c.hurt) {
            ASSERT_EQ(HealthOf(victim)->blows.size(), 1u);
            EXPECT_EQ(HealthOf(victim)->blows[0].attackIndex, -1);
            EXPECT_FLOAT_EQ(HealthOf(victim)->blows[0].dmg, 7);
            ASSERT_EQ(events.size(), 3u);
            // rfind with position 0 returns 0 only when the text starts with the given prefix. The
            // exact hit point is left open; the order attack, FLESH, HIT_PUNCH is not.
            EXPECT_EQ(events[0].rfind("attack (-0.3,1.5,-0.2) (0,0,0) (", 0), 0u) << events[0];
            EXPECT_EQ(events[1].rfind("FLESH Puncher Victim", 0), 0u) << events[1];
            EXPECT_EQ(events[2].rfind("HIT_PUNCH", 0), 0u) << events[2];
        } else {
            EXPECT_TRUE(HealthOf(victim)->blows.empty());
            // A refused punch leaves no trace at all, not even the attack line that a miss writes.
            // The message is built only on failure, when the log has an entry, so front() is not
            // called on an empty list.
            EXPECT_TRUE(events.empty()) << events.front();
        }
    }
}

}  // namespace
