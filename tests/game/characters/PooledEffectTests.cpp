/*
 * Exercises the pool of visual effects: one group per effect id, handing out idle instances,
 * growing when none is idle, switching off by timer, and tying a pooled sound to the life of its
 * effect. Build makes the pool from content data, with or without sounds, and runs the frame after
 * which the groups exist. Spawn then does a caller's part by requesting, activating and playing. A
 * request does not reserve anything; an instance leaves the idle set only once it is active.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/AutoOffFXVisual.h"
#include "game/characters/FXVisualManager.h"
#include "game/framework/audio/SoundManager.h"
#include "tests/support/WorldFixture.h"

using engine::GameObject;

namespace {

class PooledEffectTest : public gridtown::testing::WorldFixture {
protected:
    FXVisualManager* manager = nullptr;
    SoundManager* sounds = nullptr;

    // The effect pool over the content's effect data, with the content's sound library.
    void Build(bool withSounds = true) {
        // Tests about the pool alone leave the sound manager out, so effects also have to work
        // without one.
        if (withSounds) {
            GameObject* s = CreateObject("Sounds");
            sounds = s->AddComponent<SoundManager>();
            sounds->_library = engine::LoadAsset<SoundLibraryData>("data/SoundLibraryData.json");
            GameObject* tmpl = CreateObject("AudioTemplate");
            tmpl->AddComponent<engine::AudioSource>();
            sounds->poolAudio.prefab = tmpl->AddComponent<AudioPoolObj>();
            sounds->poolAudio.amount = 1;  // a released source is the next one handed out
        }
        manager = CreateObject("FX")->AddComponent<FXVisualManager>();
        for (const char* name : {"BloodHit", "BulletImpact", "Explosion", "Smoke", "Fire", "Tracer"})
            manager->data.push_back(
                engine::LoadAsset<FXVisualData>(std::string("data/fx/") + name + ".json"));
        // The data list is filled after the component was added, so this frame has to come last.
        StepFrames(1);
    }
    FXVisualManager::Group* GroupOf(const std::string& id) {
        FXVisualManager::Group* g = nullptr;
        manager->GetInstanceGroup(id, g);
        return g;
    }
    // What a caller does with a handed-out instance.
    FXVisual* Spawn(const std::string& id, glm::vec3 at = {1, 2, 3}) {
        FXVisual* fx = nullptr;
        // An unknown id gives null, so a test has to check the result before using it.
        if (!manager->GetAvailableInstance(id, fx)) return nullptr;
        // Activation must come before Play, since an idle instance is handed out inactive. It also
        // makes the next request pass this instance over.
        fx->GetGameObject().SetActive(true);
        fx->Play(at, 1);
        return fx;
    }
};

TEST_F(PooledEffectTest, EveryIdStartsWithOneIdleInstanceUnderTheManager) {
    Build(false);
    // One group for each of the six data files that Build loads.
    ASSERT_EQ(manager->groupList.size(), 6u);
    for (const FXVisualManager::Group& g : manager->groupList) {
        ASSERT_EQ(g.Count(), 1) << g.ID();
        FXVisual* fx = g.Instance(0).Get();
        ASSERT_NE(fx, nullptr) << g.ID();
        EXPECT_FALSE(fx->IsActive()) << g.ID();
        EXPECT_EQ(fx->GetTransform().GetParent(), &manager->GetTransform()) << g.ID();
        EXPECT_NE(fx->particle.Get(), nullptr) << g.ID();
    }
    // The id comes from the data and not from the file name: this one is loaded from "Tracer".
    EXPECT_NE(GroupOf("visual_tracer_fx"), nullptr);
    FXVisual* none = nullptr;
    EXPECT_FALSE(manager->GetAvailableInstance("NOT_AN_EFFECT", none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(PooledEffectTest, FirstInactiveInstanceIsHandedOutAndThePoolGrows) {
    Build(false);
    FXVisual* first = nullptr;
    FXVisual* again = nullptr;
    ASSERT_TRUE(manager->GetAvailableInstance("BLOOD_HIT", first));
    ASSERT_TRUE(manager->GetAvailableInstance("BLOOD_HIT", again));
    EXPECT_EQ(first, again);  // not activated yet: still idle
    EXPECT_FALSE(first->IsActive());

    first->GetGameObject().SetActive(true);
    FXVisual* second = nullptr;
    ASSERT_TRUE(manager->GetAvailableInstance("BLOOD_HIT", second));
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsActive());  // made for the request, already on
    // An instance made on demand has no parent, unlike the first one of each group, which sits
    // under the manager.
    EXPECT_EQ(second->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(GroupOf("BLOOD_HIT")->Count(), 2);

    // Both idle again: group order decides.
    first->GetGameObject().SetActive(false);
    second->GetGameObject().SetActive(false);
    FXVisual* next = nullptr;
    ASSERT_TRUE(manager->GetAvailableInstance("BLOOD_HIT", next));
    EXPECT_EQ(next, first);

    // Destroyed behind the pool's back. The next request must skip the dead entry and drop it,
    // which takes the count from 2 to 1.
    engine::World::DestroyImmediate(&first->GetGameObject());
    ASSERT_TRUE(manager->GetAvailableInstance("BLOOD_HIT", next));
    EXPECT_EQ(next, second);
    EXPECT_EQ(GroupOf("BLOOD_HIT")->Count(), 1);
}

TEST_F(PooledEffectTest, AutoOffSwitchesOffTheFrameAfterItsTimeAndIsReused) {
    Build(false);
    FXVisual* fx = Spawn("BLOOD_HIT");
    auto* autoOff = dynamic_cast<AutoOffFXVisual*>(fx);
    ASSERT_NE(autoOff, nullptr);
    // Spawn has already played the effect with the time from its data, so Play is called again to
    // arm the timer with the new value.
    autoOff->offTime = 0.5f;
    autoOff->Play({0, 0, 0}, 1);
    EXPECT_FLOAT_EQ(autoOff->currentTime, 0.5f);
    StepFrames(24);  // 0.48 s
    EXPECT_TRUE(fx->IsActive());
    StepFrames(2);  // 0.52 s
    EXPECT_FALSE(fx->IsActive());
    // The timer is full again once the effect is off, so the next user gets the whole 0.5 s.
    EXPECT_FLOAT_EQ(autoOff->currentTime, 0.5f);
    FXVisual* next = nullptr;
    ASSERT_TRUE(manager->GetAvailableInstance("BLOOD_HIT", next));
    EXPECT_EQ(next, fx);

    // With offTime 0 it stays on until someone switches it off.
    autoOff->offTime = 0;
    fx->GetGameObject().SetActive(true);
    autoOff->Play({0, 0, 0}, 1);
    // 100 frames are 2 s, four times the limit used above.
    StepFrames(100);
    EXPECT_TRUE(fx->IsActive());
}

TEST_F(PooledEffectTest, PlayPlacesTheEffectWithItsSoundAndStopReleasesIt) {
    Build();
    FXVisual* fx = Spawn("EXPLOSION", {5, 0, 7});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetTransform().GetPosition(), glm::vec3(5, 0, 7));
    EXPECT_TRUE(fx->particle->IsPlaying());
    AudioPoolObj* audio = fx->Audio();
    ASSERT_NE(audio, nullptr);
    // The sound follows the effect's transform, so it moves along if the effect does.
    EXPECT_EQ(audio->ObjectToFollow(), &fx->GetTransform());
    EXPECT_FLOAT_EQ(audio->AudioSource()->spatialBlend, 1);
    EXPECT_FLOAT_EQ(audio->AudioSource()->maxDistance, 80);

    // The audio pointer was taken beforehand because the effect forgets its source here, and the
    // release flag must still be readable.
    fx->Stop();
    EXPECT_FALSE(fx->particle->IsPlaying());
    EXPECT_TRUE(audio->isRelease);
    EXPECT_EQ(fx->Audio(), nullptr);

    // An effect without a sound key plays no sound.
    EXPECT_EQ(Spawn("SMOKE")->Audio(), nullptr);
}

TEST_F(PooledEffectTest, StopNeverCutsASourceThatServesSomeoneElse) {
    Build();
    FXVisual* fx = Spawn("BLOOD_HIT");
    AudioPoolObj* audio = fx->Audio();
    ASSERT_NE(audio, nullptr);
    StepSeconds(1);  // the one-shot ends and its source goes back to the pool
    EXPECT_EQ(fx->Audio(), nullptr);
    AudioPoolObj* other = nullptr;
    sounds->PlaySound("siren", other, 1, 0, 50);
    // The pool holds a single source, so the siren gets the very object the effect used before. If
    // it did not, the checks below would prove nothing about Stop.
    ASSERT_EQ(other, audio);
    fx->Stop();
    EXPECT_FALSE(other->isRelease);
    EXPECT_TRUE(other->AudioSource()->IsPlaying());
}

TEST_F(PooledEffectTest, SwitchingOffReleasesALoopingSound) {
    Build();
    FXVisual* fire = Spawn("FIRE");
    AudioPoolObj* audio = fire->Audio();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->AudioSource()->loop);
    // A looping sound does not end by itself, and Stop is not called here. Deactivation alone has
    // to give the source back, or it would play on without its effect.
    fire->GetGameObject().SetActive(false);
    EXPECT_TRUE(audio->isRelease);
    EXPECT_EQ(fire->Audio(), nullptr);
}

}  // namespace
