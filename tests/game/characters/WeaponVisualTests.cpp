/*
 * Tests what a weapon shows and plays on a shot, hit, reload or punch: muzzle flash, sound, camera
 * shake, tracer and impact effect. The fixture builds a world with a character registry and a
 * sound pool, and its helpers place content weapon templates under characters. A typical test sets
 * up the mechanic, steps a frame, then calls Attack or raises the mechanic's events, and reads the
 * outcome from the visual component, the audio sources and the cinema impulses. The tracer pool is
 * a separate step because one test needs a world without it. SetUp rebuilds the registry and
 * sounds, so tests that loop over cases can restart the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/cinema/CinemaSystem.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/BulletTracer.h"
#include "game/characters/FXVisualManager.h"
#include "game/characters/HandWeaponMechanic.h"
#include "game/characters/HandWeaponVisual.h"
#include "game/characters/RifleGunMechanic.h"
#include "game/characters/RifleGunVisual.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/audio/SoundManager.h"
#include "tests/support/WorldFixture.h"

using engine::GameObject;

namespace {

// Compares by distance, so the 1e-3 tolerance covers the three axes together. A failure prints the
// first argument, which is why callers pass the measured point first and the expected one second.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_LT(glm::distance(a, b), 1e-3f) << a.x << "," << a.y << "," << a.z;
}

// The content's weapon templates in the hands of registered people, with the sound library, a
// one-source audio pool and the tracer pool.
class WeaponVisualTest : public gridtown::testing::WorldFixture {
protected:
    EntityManager* registry = nullptr;
    SoundManager* sounds = nullptr;
    FXVisualManager* pool = nullptr;
    // Start value of the fake clock; SetUp's clock source moves it on.
    int64_t clock = 1000;

    void SetUp() override {
        WorldFixture::SetUp();
        // Each read advances the time by 7, so the first read gives 1007 and the next 1014. Time
        // therefore depends on how often the code asks for it, not on how fast the test machine
        // runs.
        engine::Time::SetLocalClockSource([this] { return clock += 7; });
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        sounds = CreateObject("Sounds")->AddComponent<SoundManager>();
        sounds->_library = engine::LoadAsset<SoundLibraryData>("data/SoundLibraryData.json");
        GameObject* audio = CreateObject("AudioTemplate");
        audio->AddComponent<engine::AudioSource>();
        // The template object carries both the audio source and the pool component, and that
        // component serves as the pool's prefab.
        sounds->poolAudio.prefab = audio->AddComponent<AudioPoolObj>();
        sounds->poolAudio.amount = 1;
    }
    // Call this before the shot in tests that look at tracers. SetUp leaves it out so that a shot
    // without the tracer effect can be tested too.
    void AddTracerPool() {
        pool = CreateObject("FX")->AddComponent<FXVisualManager>();
        pool->data.push_back(engine::LoadAsset<FXVisualData>("data/fx/Tracer.json"));
    }

    // A local person needs both steps: the flag on the character and the entry in the registry as
    // the local character. Leaving local at false makes an NPC.
    Character* Person(const std::string& name, glm::vec3 at, bool local = false) {
        GameObject* go = CreateObject(name);
        go->GetTransform().SetPosition(at);
        Character* c = go->AddComponent<Character>();
        c->Initialize();
        if (local) {
            c->IsLocal = true;
            registry->SetLocalCharacter(c);
        }
        return c;
    }
    // The weapon becomes a child of its owner's transform. The null check is an EXPECT because
    // gtest's ASSERT macros return without a value and cannot be used in a function that returns
    // one; a failed load therefore still hands null to the caller.
    GameObject* Weapon(const char* address, Character* owner) {
        GameObject* w = engine::Instantiate(engine::TemplateRef{address}, &owner->GetTransform());
        EXPECT_NE(w, nullptr) << address;
        return w;
    }
    // A unit box, added by type name so this file stays clear of the physics headers.
    void Box(glm::vec3 centre) {
        GameObject* go = CreateObject("Box");
        go->GetTransform().SetPosition(centre);
        go->AddComponentByType(*engine::TypeRegistry::Find("BoxCollider"));
    }

    // The one source that is playing, and its settings.
    struct Heard {
        float volume, spatialBlend, maxDistance, pitch;
        // Null when the sound is not attached to an object.
        const engine::Transform* follows;
    };
    // Copies the settings of the sources that are playing at this moment. Pool entries without a
    // source, or with a silent one, are left out, so the size of the result is the number of
    // sounds heard.
    std::vector<Heard> Playing() {
        std::vector<Heard> out;
        for (AudioPoolObj* a : World().FindObjectsOfType<AudioPoolObj>())
            if (engine::AudioSource* s = a->AudioSource(); s && s->IsPlaying())
                out.push_back({s->volume, s->spatialBlend, s->maxDistance, s->pitch, a->ObjectToFollow()});
        return out;
    }
    // Number of impulses the cinema system holds now. Tests compare it before and after an action
    // with no frame stepped in between, so the difference is what that action added.
    size_t Shakes() { return engine::InstallCinema(World())->Impulses().size(); }
};

struct ShotCase {
    const char* name;
    bool local;
    bool wall;
};

// Runs one rifle shot for each mix of local or NPC shooter and wall or no wall. The shooter
// decides the shake and the sound settings, and the wall decides whether the impact effect
// appears.
TEST_F(WeaponVisualTest, RifleShotFlashSoundShakeTracerAndImpact) {
    const ShotCase cases[] = {{"local hit", true, true},
                              {"local miss", true, false},
                              {"npc hit", false, true},
                              {"npc miss", false, false}};
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already called SetUp before the test body and calls TearDown after it, so
        // tearing down first keeps the calls paired and gives each case a fresh world.
        TearDown();
        SetUp();
        AddTracerPool();
        // The local player exists in the NPC cases too, standing far off at (50, 0, 50), so a
        // shake or a local sound setting there would come from a wrong owner check and not from a
        // missing player.
        Character* local = Person("Player", {50, 0, 50}, true);
        Character* shooter = c.local ? local : Person("Npc", {0, 0, 0});
        shooter->GetTransform().SetPosition({0, 0, 0});
        // A unit box centred at z 10 has its near face at z 9.5, which is the impact point
        // expected below. Its height of 0.02 matches the shot line.
        if (c.wall) Box({0, 0.02f, 10});
        GameObject* gun = Weapon("templates/weapons/AssaultRifle.json", shooter);
        auto* mechanic = gun->GetComponent<RifleGunMechanic>();
        auto* visual = gun->GetComponent<RifleGunVisual>();
        ASSERT_TRUE(mechanic && visual);
        mechanic->SetOwner(shooter->id);
        mechanic->AttackDist = 60;
        mechanic->AttackDirection = {0, 0, 1};
        // The weapon gets one frame before the shot, as in the other tests that fire it.
        StepFrames(1);
        const size_t shakesBefore = Shakes();
        mechanic->Attack();

        EXPECT_TRUE(visual->muzzleFlash->IsPlaying());
        EXPECT_EQ(Shakes() - shakesBefore, c.local ? 1u : 0u);
        std::vector<Heard> heard = Playing();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FLOAT_EQ(heard[0].volume, 0.6f);
        // The local player's own shot is half spatial, reaches 20 units and follows nothing. An
        // NPC's shot is fully spatial, reaches 50 units and follows the gun.
        EXPECT_FLOAT_EQ(heard[0].spatialBlend, c.local ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(heard[0].maxDistance, c.local ? 20.0f : 50.0f);
        EXPECT_FLOAT_EQ(heard[0].pitch, 1);
        EXPECT_EQ(heard[0].follows, c.local ? nullptr : &visual->GetTransform());

        // Hit or miss, the tracer runs 10 units from the muzzle along the shot line.
        BulletTracer* tracer = visual->targetTracer.Get();
        ASSERT_NE(tracer, nullptr);
        EXPECT_TRUE(tracer->IsActive());
        const glm::vec3 muzzle = visual->attackOrigin->GetPosition();
        ExpectNear(tracer->startPoint, muzzle);
        // The length is independent of both AttackDist (60) and the wall: from a muzzle at z 0.62
        // the tracer ends at z 10.62, past the wall face at 9.5.
        ExpectNear(tracer->endPoint, muzzle + glm::vec3(0, 0, 10));
        ExpectNear(tracer->GetTransform().GetPosition(), muzzle);

        engine::ParticleSystem* impact = visual->targetImpactHitFx.Get();
        ASSERT_NE(impact, nullptr);
        // The effect object exists after a miss as well; a miss shows as an inactive object, not
        // as a null reference.
        EXPECT_EQ(impact->GetGameObject().ActiveInHierarchy(), c.wall);
        if (c.wall) ExpectNear(impact->GetTransform().GetPosition(), {0, 0.02f, 9.5f});
    }
}

TEST_F(WeaponVisualTest, LocalShotRayStartsThreeUnitsAlongTheCameraRay) {
    // The camera is 10 units behind the muzzle line; a crate between the camera ray's start
    // (z -7) and the muzzle (z 0.62) is hit only by the local player's shot.
    GameObject* cam = CreateObject("MainCamera");
    cam->GetTransform().SetPosition({0, 0.02f, -10});
    CameraManager* cameras = CreateObject("Cameras")->AddComponent<CameraManager>();
    cameras->targetCamera = cam->AddComponent<engine::Camera>();
    Box({0, 0.02f, -5});
    Character* player = Person("Player", {0, 0, 0}, true);
    Character* npc = Person("Npc", {0, 0, 0});
    std::vector<glm::vec3> hits;
    // Both people stand at the same place with the same gun and settings, so being the local
    // player is the one difference between the two shots.
    for (Character* who : {player, npc}) {
        auto* m = Weapon("templates/weapons/AssaultRifle.json", who)->GetComponent<RifleGunMechanic>();
        m->SetOwner(who->id);
        m->AttackDist = 60;
        m->AttackDirection = {0, 0, 1};
        m->HitResultEvent.Add(m, [&hits](HitResult r) { hits.push_back(r.hitPos); });
    }
    StepFrames(1);
    glm::vec3 origin;
    // Confirms that the camera ray can be found before the shots depend on it; the returned origin
    // itself is not compared.
    ASSERT_TRUE(RifleGunMechanic::CameraRayOrigin(origin));
    std::vector<RifleGunMechanic*> rifles = World().FindObjectsOfType<RifleGunMechanic>();
    ASSERT_EQ(rifles.size(), 2u);
    for (RifleGunMechanic* m : rifles) m->Attack();
    // Two shots give one hit. The local ray starts at z -7 and meets the crate, which spans z -5.5
    // to -4.5, at its near face; the NPC's ray starts at the muzzle, beyond the crate, and finds
    // nothing ahead.
    ASSERT_EQ(hits.size(), 1u);
    ExpectNear(hits[0], {0, 0.02f, -5.5f});
}

TEST_F(WeaponVisualTest, ImpactOnlyForConcreteAndEachHitSwitchesItOffATenthLater) {
    Character* npc = Person("Npc", {0, 0, 0});
    auto* visual = Weapon("templates/weapons/AssaultRifle.json", npc)->GetComponent<RifleGunVisual>();
    auto* mechanic = visual->GetComponent<RifleGunMechanic>();
    StepFrames(1);
    engine::GameObject& impact = visual->targetImpactHitFx->GetGameObject();
    EXPECT_FALSE(impact.ActiveInHierarchy());
    // Raising the event directly tests the visual's reaction without a ray or a target. A flesh
    // hit must leave the impact effect off.
    mechanic->HitResultEvent.Raise(HitResult{npc->id, 5, {1, 1, 1}, HitType::FLESH});
    EXPECT_FALSE(impact.ActiveInHierarchy());

    mechanic->HitResultEvent.Raise(HitResult{npc->id, -1, {1, 2, 3}, HitType::CONCRETE});
    EXPECT_TRUE(impact.ActiveInHierarchy());
    EXPECT_TRUE(visual->targetImpactHitFx->IsPlaying());
    ExpectNear(impact.GetTransform().GetPosition(), {1, 2, 3});
    // Timeline: the first concrete hit is at 0 s and its switch-off is due at 0.1 s; the second
    // hit, at 0.06 s, has its own due at 0.16 s. The check after the next step falls at 0.12 s, so
    // the effect is already off although the second hit is just 0.06 s old.
    StepSeconds(0.06f);
    mechanic->HitResultEvent.Raise(HitResult{npc->id, -1, {4, 5, 6}, HitType::CONCRETE});
    ExpectNear(impact.GetTransform().GetPosition(), {4, 5, 6});
    // The first hit's switch-off still comes at its own time, the second one's later.
    StepSeconds(0.06f);
    EXPECT_FALSE(impact.ActiveInHierarchy());

    // The effect lives at the scene root and goes with its gun.
    engine::Ref<engine::GameObject> effect(&impact);
    engine::World::Destroy(&visual->GetGameObject());
    StepFrames(2);  // the gun goes at the end of one frame, the effect it destroys at the next
    EXPECT_EQ(effect.Get(), nullptr);
    EXPECT_EQ(World().FindObjectByName("ImpactHit", true), nullptr);
}

TEST_F(WeaponVisualTest, ReloadAndPunchSoundParameters) {
    struct Case {
        const char* name;
        const char* weapon;
        bool hit;
        float spatialBlend;
        bool follows;
    } cases[] = {
        {"reload", "templates/weapons/AssaultRifle.json", false, 0.5f, false},
        {"punch miss", "templates/weapons/Hands.json", false, 0.5f, false},
        {"punch hit", "templates/weapons/Hands.json", true, 1.0f, true},
        {"bat hit", "templates/weapons/BaseballBat.json", true, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameObject* weapon = Weapon(c.weapon, Person("Npc", {0, 0, 0}));
        StepFrames(1);
        if (auto* rifle = weapon->GetComponent<RifleGunMechanic>())
            rifle->Recharge();
        else
            weapon->GetComponent<HandWeaponMechanic>()->AttackEvent.Raise(
                {0, 1, 0}, glm::vec3(0), c.hit ? glm::vec3(0, 1, 1) : glm::vec3(0));
        std::vector<Heard> heard = Playing();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FLOAT_EQ(heard[0].volume, 1);
        EXPECT_FLOAT_EQ(heard[0].spatialBlend, c.spatialBlend);
        EXPECT_FLOAT_EQ(heard[0].maxDistance, 2);
        EXPECT_EQ(heard[0].follows, c.follows ? &weapon->GetTransform() : nullptr);
    }
}

// The character is resolved from the attacker's id first and from the victim's id if that fails.
// The fist belongs to the NPC in all four cases, so the ids in the hit result decide the shake,
// not the weapon's owner.
TEST_F(WeaponVisualTest, PunchShakesTheCameraWhenTheResolvedCharacterIsLocal) {
    Character* player = Person("Player", {0, 0, 0}, true);
    Character* npc = Person("Npc", {2, 0, 0});
    auto* fist = Weapon("templates/weapons/Hands.json", npc)->GetComponent<HandWeaponMechanic>();
    StepFrames(1);
    struct Case {
        const char* name;
        int attacker, victim;
        size_t shakes;
    } cases[] = {
        {"npc punches the player", npc->id, player->id, 0},
        {"player punches an npc", player->id, npc->id, 1},
        {"unknown attacker, player hit", 424242, player->id, 1},
        {"nobody resolves", 424242, 434343, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Shakes();
        fist->HitResultEvent.Raise(HitResult{c.attacker, c.victim, {0, 1, 1}, HitType::FLESH});
        EXPECT_EQ(Shakes() - before, c.shakes);
    }
}

// With 0.05 s frames the tracer's 0.1 s count down to exactly 0.
class TracerPoolTest : public WeaponVisualTest {
protected:
    // gtest constructs the fixture before it calls SetUp, so the frame length is already in place
    // when SetUp runs.
    TracerPoolTest() { config.fixedDeltaTime = 0.05f; }
};

// After one frame 0.05 s of 0.1 s remain and the threshold reads 0.5; after the second frame
// nothing remains and the tracer goes inactive. The next shot must reuse that tracer, so the group
// still counts one instance.
TEST_F(TracerPoolTest, TracerRunsOutAndIsHandedOutAgain) {
    AddTracerPool();
    Character* npc = Person("Npc", {0, 0, 0});
    auto* mechanic = Weapon("templates/weapons/AssaultRifle.json", npc)->GetComponent<RifleGunMechanic>();
    mechanic->SetOwner(npc->id);
    mechanic->AttackDist = 60;
    mechanic->AttackDirection = {0, 0, 1};
    StepFrames(1);
    auto* visual = mechanic->GetComponent<RifleGunVisual>();
    mechanic->Attack();
    BulletTracer* first = visual->targetTracer.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsAvailable());
    StepFrames(1);
    EXPECT_TRUE(first->IsActive());
    EXPECT_NEAR(first->animatedThreshold, 0.5f, 1e-4f);
    StepFrames(1);
    EXPECT_FALSE(first->IsActive());
    mechanic->Attack();
    EXPECT_EQ(visual->targetTracer.Get(), first);
    FXVisualManager::Group* group = nullptr;
    ASSERT_TRUE(pool->GetInstanceGroup(BulletTracer::kEffectId, group));
    EXPECT_EQ(group->Count(), 1);
}

TEST_F(WeaponVisualTest, WithoutTheTracerEffectAShotShowsNoTracerAndNothingElseChanges) {
    Character* npc = Person("Npc", {0, 0, 0});
    auto* mechanic = Weapon("templates/weapons/AssaultRifle.json", npc)->GetComponent<RifleGunMechanic>();
    mechanic->SetOwner(npc->id);
    mechanic->AttackDirection = {0, 0, 1};
    StepFrames(1);
    // Clears what set-up logged, so the error check at the end covers the shot alone.
    ClearLog();
    mechanic->Attack();
    auto* visual = mechanic->GetComponent<RifleGunVisual>();
    EXPECT_EQ(visual->targetTracer.Get(), nullptr);
    EXPECT_TRUE(visual->muzzleFlash->IsPlaying());
    EXPECT_EQ(Playing().size(), 1u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(WeaponVisualTest, GenericRigTakesTheHoldPose) {
    auto* visual = Weapon("templates/weapons/AssaultRifle.json", Person("Npc", {0, 0, 0}))
                       ->GetComponent<RifleGunVisual>();
    // Sets the non-generic pose first, with the gun at its parent's origin, so that the later
    // check shows the effect of switching to the profile pose.
    visual->SetIsGeneric(false);
    ExpectNear(visual->GetTransform().GetLocalPosition(), glm::vec3(0));
    visual->SetIsGeneric(true);
    EXPECT_TRUE(visual->IsGeneric());
    ExpectNear(visual->GetTransform().GetLocalPosition(), visual->genericProfile->GetLocalPosition());
    const glm::quat q = visual->GetTransform().GetLocalRotation(),
                    p = visual->genericProfile->GetLocalRotation();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(q, p)), 1, 1e-5f);
}

}  // namespace
