/*
 * Checks vehicle sound as numbers: engine pitch and fades, audio sources made and removed with
 * distance, revs fed to a synthesiser, the cue picked for a collision and the repeat of a siren.
 * The tests call the update methods themselves with chosen positions, speeds and times, so
 * expected values can be worked out by hand. Frames are stepped where a result depends on them, as
 * with smoothing and deferred destroys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/vehicles/CustomVehicleAudio.h"
#include "game/vehicles/PoliceVehicleSirenAudioController.h"
#include "game/vehicles/TrafficVehicleEngineAudio.h"
#include "game/vehicles/VehicleCollisionAudioConfig.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {
std::shared_ptr<AudioClip> Loop() {
    return AudioClip::Create("loop", 1, 22050, std::vector<int16_t>(22050, 100));
}
}  // namespace

TEST(CustomVehicleAudioTables, PitchAndFades) {
    // Pitch runs straight from 1 to 6 and stops there: revs 0.4 give 1 + 0.4 * 5 = 3, and 1.5
    // still gives 6. The fades are eased and ignore the sign of the acceleration: -0.5 counts as
    // 0.5, and 1 - (1 - 0.5)^2 = 0.75 on both sides.
    struct Case {
        float revs, accel, pitch, accelFade, decelFade, highFade;
    } cases[] = {
        {0, 0, 1, 0, 1, 0},    {0.1f, 1, 1.5f, 1, 0, 0}, {0.4f, -0.5f, 3, 0.75f, 0.75f, 0.75f},
        {0.6f, 1, 4, 1, 0, 1}, {1, 0, 6, 0, 1, 1},       {1.5f, 0, 6, 0, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CustomVehicleAudio::Pitch(c.revs, 1, 6), c.pitch) << c.revs;
        EXPECT_FLOAT_EQ(CustomVehicleAudio::AccelFade(c.accel), c.accelFade) << c.accel;
        EXPECT_FLOAT_EQ(CustomVehicleAudio::DecelFade(c.accel), c.decelFade) << c.accel;
        EXPECT_NEAR(CustomVehicleAudio::HighFade(c.revs), c.highFade, 1e-6f) << c.revs;
    }
}

class EngineAudioTest : public gridtown::testing::WorldFixture {
protected:
    CustomVehicleAudio* Car() {
        auto* a = CreateObject("car")->AddComponent<CustomVehicleAudio>();
        a->lowAccelClip = a->lowDecelClip = a->highAccelClip = a->highDecelClip = Loop();
        return a;
    }
};

TEST_F(EngineAudioTest, RevolutionsRiseWithSpeedInFirstGearForwardOrBack) {
    StepFrames(1);  // the smoothing runs on the frame time
    for (float speed : {20.0f, -20.0f}) {
        CustomVehicleAudio* a = Car();
        a->SetInput(1, speed, 100);  // a fifth of top speed tops the first gear
        // Smoothing needs many updates to settle within 0.001. The position is out of range, so
        // revs must be tracked even while no sources exist.
        for (int i = 0; i < 200; ++i) a->UpdateSound(glm::vec3(1000));
        EXPECT_NEAR(a->_revs, 1, 1e-3f) << speed;
        // 10 / 100 is 0.1, half of the first gear's fifth, hence 0.5. Coming down from 1 also
        // covers falling revs.
        a->SetInput(0, 10, 100);
        for (int i = 0; i < 200; ++i) a->UpdateSound(glm::vec3(1000));
        EXPECT_NEAR(a->_revs, 0.5f, 1e-3f);
    }
}

TEST_F(EngineAudioTest, SourcesExistOnlyInRangeAndGetTheirMix) {
    CustomVehicleAudio* a = Car();
    a->UpdateSound(glm::vec3(100, 0, 0));
    EXPECT_FALSE(a->m_StartedSound);
    EXPECT_TRUE(a->GetGameObject().GetComponents<AudioSource>().empty());

    a->SetInput(1, 30, 100);
    a->UpdateSound(glm::vec3(10, 0, 0));
    ASSERT_TRUE(a->m_StartedSound);
    EXPECT_EQ(a->GetGameObject().GetComponents<AudioSource>().size(), 4u);
    AudioSource* high = a->m_HighAccel.Get();
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(high->loop);
    EXPECT_EQ(high->maxDistance, 40);
    EXPECT_EQ(high->minDistance, 5);
    // The high source plays at a quarter of the table pitch: revs of 0.4 would give 3 * 0.25 =
    // 0.75. Reading _revs keeps the check independent of how far the smoothing has got.
    EXPECT_FLOAT_EQ(high->pitch, CustomVehicleAudio::Pitch(a->_revs, 1, 6) * 0.25f);
    EXPECT_EQ(a->m_LowAccel->volume, 0);  // the low sources play silently

    // Any other source on the object goes with them.
    a->GetGameObject().AddComponent<AudioSource>();
    a->UpdateSound(glm::vec3(100, 0, 0));
    EXPECT_FALSE(a->m_StartedSound);
    StepFrames(1);  // destroys are deferred to the end of the frame
    EXPECT_TRUE(a->GetGameObject().GetComponents<AudioSource>().empty());
}

TEST_F(EngineAudioTest, TrafficCarFeedsTheSynthesiser) {
    GameObject* car = CreateObject("traffic car");
    GameObject* engineObj = CreateObject("engine");
    engineObj->GetTransform().SetParent(&car->GetTransform());
    auto* synth = engineObj->AddComponent<EngineSoundSynth>();
    auto* feed = car->AddComponent<TrafficVehicleEngineAudio>();
    feed->maxRPM = 6000;
    StepFrames(1);
    EXPECT_EQ(synth->rpmLimit, 6000);
    // Revs are 600 + v / 80 * 5400, sign included: 0.5 gives 633.75 and -2 gives 465. The pedal
    // goes down in reverse too, but not at 0.5.
    struct Case {
        float v;
        bool pedal;
        float rpm;
    } cases[] = {{0.5f, false, 600 + 0.5f / 80 * 5400}, {-2, true, 600 - 2.0f / 80 * 5400}, {80, true, 6000}};
    for (const Case& c : cases) {
        feed->Feed(c.v);
        EXPECT_EQ(synth->gasPedal, c.pedal) << c.v;
        EXPECT_FLOAT_EQ(synth->rpm, c.rpm) << c.v;
    }
    feed->rpmCurve = {{0, 0}, {0.5f, 1}};
    // 60 / 80 = 0.75 lies past the key at 0.5, so the curve stays at 1: 600 + 5400 = 6000.
    feed->Feed(60);
    EXPECT_FLOAT_EQ(synth->rpm, 6000);  // held beyond the last key
}

class CollisionAudioTest : public gridtown::testing::WorldFixture {
protected:
    Collision Hit(const char* material, glm::vec3 velocity, glm::vec3 normal = {0, 0, 1}) {
        GameObject* other = CreateObject("wall");
        other->SetLayer(3);
        auto* col = other->AddComponent<BoxCollider>();
        col->SetMaterial(material);
        Collision c;
        c.collider = col;
        c.gameObject = other;
        c.relativeVelocity = velocity;
        ContactPoint p;
        p.normal = normal;
        c.contacts.push_back(p);
        return c;
    }
};

TEST_F(CollisionAudioTest, CueTable) {
    VehicleCollisionAudioConfig cfg;
    cfg.colliderMask = 1u << 3;
    cfg.dynamicSoundKeyCrash = "crash";
    cfg.dynamicSoundKeyRamp = "ramp";
    cfg.dynamicSoundKeyBottom = "bottom";
    cfg.dynamicSoundPitch = 0.9f;
    VehicleCollisionAudioConfig::PhysMaterialElement metal;
    metal.phys = "Metal";
    metal.minVel = 2;
    metal.maxVel = 12;
    metal.minVolume = 0.2f;
    metal.maxVolume = 1;
    metal.minPitch = 0.8f;
    metal.maxPitch = 1.2f;
    metal.soundInterval = 0.5f;
    metal.index = 2;
    metal.soundKey = "metal";
    cfg.elements.push_back(metal);

    // Without a matching element, speed along the contact normal picks the key: 12 is a crash, 8 a
    // ramp, and 30 sideways has no normal part, so bottom. Metal scales between minVel and maxVel:
    // 7 is halfway, so volume is 0.2 + 0.5 * 0.8 = 0.6; speeds 1 and 40 stop at the ends.
    struct Case {
        const char* material;
        glm::vec3 velocity, normal;
        const char* key;
        float volume, pitch;
        int slot;
    } cases[] = {
        {"", {0, 0, 12}, {0, 0, 1}, "crash", 1, 0.9f, 0},
        {"", {0, 0, 8}, {0, 0, 1}, "ramp", 1, 0.9f, 0},
        {"", {30, 0, 0}, {0, 0, 1}, "bottom", 1, 0.9f, 0},
        {"Wood", {0, 0, 12}, {0, 0, 1}, "crash", 1, 0.9f, 0},
        {"Metal", {0, 0, 1}, {0, 0, 1}, "metal", 0.2f, 0.8f, 2},
        {"Metal", {0, 0, 7}, {0, 0, 1}, "metal", 0.6f, 1, 2},
        {"Metal", {0, 0, 40}, {0, 0, 1}, "metal", 1, 1.2f, 2},
    };
    for (const Case& c : cases) {
        const Collision hit = Hit(c.material, c.velocity, c.normal);
        // minVel does not silence a hit: Metal at speed 1, below 2, still plays.
        EXPECT_TRUE(cfg.CheckIfPlaySoundPossible(hit));
        const auto cue = cfg.CalculateAudioCue(hit, nullptr);
        EXPECT_EQ(cue.key, c.key) << c.material << " " << c.velocity.z;
        EXPECT_FLOAT_EQ(cue.volume, c.volume) << c.key;
        EXPECT_FLOAT_EQ(cue.pitch, c.pitch) << c.key;
        EXPECT_EQ(cfg.GetAudioId(hit), c.slot);
    }
    Collision other = Hit("", {0, 0, 12});
    other.gameObject->SetLayer(4);
    EXPECT_FALSE(cfg.CheckIfPlaySoundPossible(other));
}

TEST_F(CollisionAudioTest, SirenRepeatsAtItsIntervalWhileDriven) {
    GameObject* car = CreateObject("police car");
    auto* seat = car->AddComponent<VehicleInteractive>();
    auto* siren = car->AddComponent<PoliceVehicleSirenAudioController>();
    siren->baseInterval = 3;
    EXPECT_FALSE(siren->Step(0));  // no driver
    seat->_driverId = 7;
    // Step takes the current time, not a frame length. Playing at 0.02 sets the next time to 3.02,
    // so 3.0 is refused and 3.02 itself plays.
    EXPECT_TRUE(siren->Step(0.02));
    EXPECT_TRUE(Logged("Play police sound!"));
    EXPECT_FALSE(siren->Step(3.0));
    EXPECT_TRUE(siren->Step(3.02));
    EXPECT_DOUBLE_EQ(siren->nextAudioTimer, 6.02);
}
