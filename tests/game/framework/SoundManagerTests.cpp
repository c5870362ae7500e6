/*
 * Tests the sound manager together with its pool of audio sources: looking up sounds by id,
 * setting up a source, mixer routing, following a target, pausing, and returning finished sources
 * to the pool. Most tests call Build, which assembles a manager from code and runs one frame to
 * start it, then Play, which takes a source from the pool. Releasing and being free again are
 * separate moments, so tests step time in between before they count free sources. The last two
 * tests use the real library, mixer and template from content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/framework/audio/SoundManager.h"
#include "tests/support/WorldFixture.h"

using engine::AudioClip;
using engine::GameObject;
using engine::Time;

namespace {

// At 1000 samples per second in one channel, the sample count is the length in milliseconds: 0.1 s
// gives 100 samples and 5 s gives 5000.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    const int frequency = 1000;
    return AudioClip::Create(name, 1, frequency,
                             std::vector<int16_t>(static_cast<size_t>(seconds * frequency), 1000));
}

std::shared_ptr<SoundItem> Item(const std::string& id, std::shared_ptr<AudioClip> clip,
                                SoundType type = SoundType::Normal, bool loop = false) {
    auto item = std::make_shared<SoundItem>();
    item->Id = id;
    item->AudioClip = std::move(clip);
    item->Loop = loop;
    item->soundType = type;
    return item;
}

class SoundManagerTest : public gridtown::testing::WorldFixture {
protected:
    SoundManager* manager = nullptr;
    // A new mixer for each test, so volume changes can't reach the next one.
    std::shared_ptr<engine::AudioMixer> mixer = std::make_shared<engine::AudioMixer>();
    std::shared_ptr<AudioClip> shortClip = Clip("short", 0.1f);
    std::shared_ptr<AudioClip> longClip = Clip("long", 5);

    // A manager with the given editor entries and library, a pool of `amount`, started.
    void Build(std::vector<std::shared_ptr<SoundItem>> own, std::vector<std::shared_ptr<SoundItem>> library,
               int amount = 2) {
        // No creation batch is used here, so the fields are filled after AddComponent returns.
        // They must all be set before the frame step at the end, where the manager starts.
        GameObject* go = CreateObject("SoundManager");
        manager = go->AddComponent<SoundManager>();
        manager->sounds = std::move(own);
        manager->_library = std::make_shared<SoundLibraryData>();
        manager->_library->ItemList = std::move(library);
        GameObject* tmpl = CreateObject("AudioTemplate");
        // The template is a child of the manager, so it counts among the manager's children beside
        // the pooled sources.
        tmpl->GetTransform().SetParent(&go->GetTransform());
        tmpl->AddComponent<engine::AudioSource>();
        manager->poolAudio.prefab = tmpl->AddComponent<AudioPoolObj>();
        manager->poolAudio.amount = amount;
        mixer->AddGroup("Normal");
        mixer->AddGroup("Pedestrian");
        mixer->ExposeParameter("SoundPede", "Pedestrian", engine::AudioMixerParameter::Volume);
        // Only the pedestrian type is mapped. The mixer does have a "Normal" group, but without an
        // entry in mixerGroups normal sounds get no output group.
        MixerGroup pede;
        pede.soundType = SoundType::Pedestrian;
        pede.mixer = mixer->FindGroup("Pedestrian");
        pede.audioMixer = mixer;
        manager->mixerGroups.push_back(pede);
        // The manager's start work happens in this frame: it appends the library to sounds and
        // fills the pool.
        StepFrames(1);
    }
    // Counts sources ready to be taken, so it drops by one for a playing sound and stays down
    // until that source is returned.
    size_t FreeCount() const { return manager->poolAudio.ListObjects->size(); }
    // PlaySound reports its source through the reference. Starting from null lets a test tell that
    // nothing was played.
    AudioPoolObj* Play(const std::string& id, engine::Transform* follow = nullptr) {
        AudioPoolObj* audio = nullptr;
        manager->PlaySound(id, audio, 0.7f, 0.5f, 33, follow, 1.25f);
        return audio;
    }
};

TEST_F(SoundManagerTest, FirstEntryForAnIdWinsAndEditorEntriesComeFirst) {
    auto own = Item("shot", shortClip);
    auto lib1 = Item("shot", longClip);
    auto lib2 = Item("door", longClip);
    auto lib3 = Item("door", shortClip);
    Build({own}, {lib1, lib2, lib3});
    // Comparing entry addresses, not ids, shows which of the entries sharing an id was found.
    EXPECT_EQ(manager->FindSound("shot"), own.get());
    EXPECT_EQ(manager->FindSound("door"), lib2.get());
    // Duplicates stay in the list, 1 own + 3 library = 4. They are passed over by the lookup, not
    // removed.
    EXPECT_EQ(manager->sounds.size(), 4u);                                // the library is appended at start
    EXPECT_EQ(manager->GetGameObject().GetTransform().ChildCount(), 3u);  // template + 2 sources
}

TEST_F(SoundManagerTest, PlayConfiguresTheSourceAndRoutesByType) {
    // The long clips keep both sources playing through the whole test.
    Build({}, {Item("shot", longClip), Item("scream", longClip, SoundType::Pedestrian, true)});
    GameObject* target = CreateObject("Target");
    target->GetTransform().SetPosition({4, 5, 6});

    AudioPoolObj* shot = Play("shot", &target->GetTransform());
    ASSERT_NE(shot, nullptr);
    engine::AudioSource* src = shot->AudioSource();
    EXPECT_TRUE(shot->GetGameObject().ActiveSelf());
    EXPECT_FALSE(shot->isRelease);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(src->GetClip(), longClip);
    EXPECT_EQ(src->GetOutputAudioMixerGroup(), nullptr);  // no group listed for Normal
    EXPECT_FLOAT_EQ(src->volume, 0.7f);
    EXPECT_FLOAT_EQ(src->spatialBlend, 0.5f);
    EXPECT_FLOAT_EQ(src->maxDistance, 33);
    EXPECT_FLOAT_EQ(src->pitch, 1.25f);
    // Unlike the values above, the minimum distance isn't an argument of PlaySound.
    EXPECT_FLOAT_EQ(src->minDistance, 0.3f);
    EXPECT_FALSE(src->loop);
    // No frame has passed since Play, so the source is placed on its target at once and not first
    // heard somewhere else.
    EXPECT_EQ(shot->GetTransform().GetPosition(), glm::vec3(4, 5, 6));

    target->GetTransform().SetPosition({7, 0, 0});
    // Following is done in the frame step, so the new position shows only after it.
    StepFrames(1);
    EXPECT_EQ(shot->GetTransform().GetPosition(), glm::vec3(7, 0, 0));

    AudioPoolObj* scream = Play("scream");
    ASSERT_NE(scream, nullptr);
    EXPECT_EQ(scream->AudioSource()->GetOutputAudioMixerGroup(), mixer->FindGroup("Pedestrian"));
    EXPECT_TRUE(scream->AudioSource()->loop);

    std::shared_ptr<engine::AudioMixerGroup> group;
    // A failed lookup returns false and leaves the group null, which is the same as having no
    // routing.
    EXPECT_FALSE(manager->TrygetMixerGroup(SoundType::Normal, group));
    EXPECT_EQ(group, nullptr);
}

TEST_F(SoundManagerTest, UnknownIdPlaysNothingAndTakesNoSource) {
    Build({}, {Item("shot", longClip)});
    // Taking a source before checking the id would lose one from the pool for each unknown sound,
    // so the count must not change.
    const size_t free = FreeCount();
    EXPECT_EQ(Play("nope"), nullptr);
    manager->PlayRagdollSound(&manager->GetTransform(), "");
    EXPECT_EQ(FreeCount(), free);
}

TEST_F(SoundManagerTest, RagdollSoundIsPositionalAndFollows) {
    Build({}, {Item("fall", longClip)});
    GameObject* ragdoll = CreateObject("Ragdoll");
    manager->PlayRagdollSound(&ragdoll->GetTransform(), "fall");
    // One of the pool's two sources is in use. PlayRagdollSound returns no source, so the test
    // finds it by its cleared isRelease flag.
    ASSERT_EQ(FreeCount(), 1u);
    AudioPoolObj* used = nullptr;
    for (AudioPoolObj* a : World().FindObjectsOfType<AudioPoolObj>())
        if (!a->isRelease) used = a;
    ASSERT_NE(used, nullptr);
    EXPECT_FLOAT_EQ(used->AudioSource()->spatialBlend, 1);
    EXPECT_FLOAT_EQ(used->AudioSource()->maxDistance, 20);
    EXPECT_EQ(used->ObjectToFollow(), &ragdoll->GetTransform());
}

// A paused source must not be taken for a finished one: it keeps its position, is not released,
// and goes on from there when time runs again.
TEST_F(SoundManagerTest, TimeScaleZeroPausesAndResumeContinues) {
    Build({}, {Item("long", longClip), Item("short", shortClip)});
    AudioPoolObj* before = Play("long");
    StepFrames(1);
    Time::SetTimeScale(0);
    StepFrames(1);
    EXPECT_TRUE(before->AudioSource()->IsPaused());
    const float pausedAt = before->AudioSource()->GetTime();

    // Started on a pause screen: paused by its next frame step.
    AudioPoolObj* during = Play("long");
    // Play starts the source even at time scale 0. The pause comes from the source's own frame
    // step, so it is still playing here.
    EXPECT_TRUE(during->AudioSource()->IsPlaying());
    StepFrames(3);
    EXPECT_TRUE(during->AudioSource()->IsPaused());
    EXPECT_FLOAT_EQ(before->AudioSource()->GetTime(), pausedAt);
    EXPECT_FALSE(before->isRelease);

    Time::SetTimeScale(1);
    StepFrames(1);
    EXPECT_TRUE(before->AudioSource()->IsPlaying());
    EXPECT_TRUE(during->AudioSource()->IsPlaying());
    // The first frame after the scale returns resumes the sources; a second one lets the playback
    // time move on.
    StepFrames(1);
    EXPECT_GT(before->AudioSource()->GetTime(), pausedAt);
}

// With a pool of one, the same source must come back for the next Play. After the clip ends, the
// source is released and cleared first, and is listed as free and switched off later.
TEST_F(SoundManagerTest, FinishedSoundIsReleasedAndBackInTheFreeListLater) {
    Build({}, {Item("short", shortClip)}, 1);
    AudioPoolObj* audio = Play("short");
    int released = 0;
    audio->OnRelease.Add([&] { ++released; });
    EXPECT_EQ(FreeCount(), 0u);
    // Twice the clip's 0.1 s, so the end is certain to have been noticed.
    StepSeconds(0.2f);  // the clip ends
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(audio->isRelease);
    EXPECT_EQ(audio->AudioSource()->GetClip(), nullptr);
    EXPECT_FLOAT_EQ(audio->AudioSource()->volume, 0);
    StepSeconds(0.14f);
    EXPECT_EQ(FreeCount(), 1u);
    EXPECT_FALSE(audio->GetGameObject().ActiveSelf());
    // Reused: the callbacks of the last holder are gone.
    EXPECT_EQ(Play("short"), audio);
    // If the old callback had survived the reuse, this release would raise the count to 2.
    audio->Release();
    EXPECT_EQ(released, 1);
}

// Release is repeated while the source waits to return and again when it is back in the free list.
// Neither repeat may run the callbacks or list the source twice.
TEST_F(SoundManagerTest, DoubleReleaseRunsCallbacksOnceAndClearsTheSource) {
    Build({}, {Item("long", longClip, SoundType::Pedestrian)});
    GameObject* target = CreateObject("Target");
    AudioPoolObj* audio = Play("long", &target->GetTransform());
    int released = 0;
    audio->OnRelease.Add([&] { ++released; });
    audio->Release();
    audio->Release();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(audio->AudioSource()->IsPlaying());
    EXPECT_EQ(audio->AudioSource()->GetOutputAudioMixerGroup(), nullptr);
    EXPECT_EQ(audio->ObjectToFollow(), nullptr);
    StepSeconds(0.2f);
    audio->Release();
    EXPECT_EQ(released, 1);
    // The pool began with two sources. A second listing would make this 3 and let two sounds share
    // one source.
    EXPECT_EQ(FreeCount(), 2u);  // listed once
}

TEST_F(SoundManagerTest, ThirtySoundsOnAPoolOfTenLeaveThirtySources) {
    Build({}, {Item("short", shortClip)}, 10);
    EXPECT_EQ(FreeCount(), 10u);
    std::vector<AudioPoolObj*> played;
    // All thirty start without a frame in between, so none can finish and be reused. The pool has
    // to create 20 more sources, and it keeps them afterwards.
    for (int i = 0; i < 30; ++i) played.push_back(Play("short"));
    for (AudioPoolObj* a : played) ASSERT_NE(a, nullptr);
    EXPECT_EQ(FreeCount(), 0u);
    StepSeconds(0.5f);
    EXPECT_EQ(FreeCount(), 30u);
    // The argument includes inactive objects, which the returned sources and the template need to
    // be counted.
    EXPECT_EQ(World().FindObjectsOfType<AudioPoolObj>(true).size(), 31u);  // with the template
}

TEST_F(SoundManagerTest, PlayerInCarLowersThePedestrianParameter) {
    Build({}, {});
    // Starts at a value that is neither -20 nor 0, so a read that writes nothing can't pass.
    float db = 1;
    manager->OnPlayerInCarEvt(true);
    ASSERT_TRUE(mixer->GetFloat("SoundPede", db));
    EXPECT_FLOAT_EQ(db, -20);
    manager->OnPlayerInCarEvt(false);
    ASSERT_TRUE(mixer->GetFloat("SoundPede", db));
    EXPECT_FLOAT_EQ(db, 0);

    // The manager reaches the mixer through the pedestrian entry. With the list empty, the call
    // must do nothing, and the parameter keeps the 0 set above.
    manager->mixerGroups.clear();  // no group for pedestrians: nothing to set
    manager->OnPlayerInCarEvt(true);
    ASSERT_TRUE(mixer->GetFloat("SoundPede", db));
    EXPECT_FLOAT_EQ(db, 0);
}

TEST_F(SoundManagerTest, ContentLibraryAndMixerLoad) {
    auto library = engine::LoadAsset<SoundLibraryData>("data/SoundLibraryData.json");
    ASSERT_TRUE(library);
    ASSERT_FALSE(library->ItemList.empty());
    for (const auto& item : library->ItemList) {
        ASSERT_TRUE(item);
        // Prints the entry's id on failure, so a missing clip can be found in the library data.
        EXPECT_TRUE(item->AudioClip) << item->Id;
    }
    auto contentMixer = engine::LoadAsset<engine::AudioMixer>("audio/Mixer.json");
    ASSERT_TRUE(contentMixer);
    float db = 1;
    EXPECT_TRUE(contentMixer->GetFloat("SoundPede", db));
    EXPECT_TRUE(contentMixer->FindGroup("Normal"));
}

TEST_F(SoundManagerTest, ContentManagerRoutesByTypeAndPlays) {
    GameObject* go = engine::Instantiate(engine::TemplateRef{"templates/SoundManager.json"});
    ASSERT_NE(go, nullptr);
    StepFrames(1);
    // Assigned to the fixture's field because FreeCount and Play work on it; Build isn't used
    // here.
    manager = go->GetComponent<SoundManager>();
    ASSERT_NE(manager, nullptr);
    // The size comes from the template's own pool settings, not from Build's default of 2.
    EXPECT_EQ(FreeCount(), 10u);
    AudioPoolObj* shot = Play("shot");
    ASSERT_NE(shot, nullptr);
    // Unlike the manager made by Build, the content maps the normal type too. The group must exist
    // before its name is read.
    ASSERT_NE(shot->AudioSource()->GetOutputAudioMixerGroup(), nullptr);
    EXPECT_EQ(shot->AudioSource()->GetOutputAudioMixerGroup()->GetName(), "Normal");
    AudioPoolObj* pede = Play("pede_hit");
    ASSERT_NE(pede, nullptr);
    EXPECT_EQ(pede->AudioSource()->GetOutputAudioMixerGroup()->GetName(), "Pedestrian");
    manager->OnPlayerInCarEvt(true);
    // Reads the volume from the group the playing source is routed to, which shows that the
    // parameter controls that very group.
    EXPECT_FLOAT_EQ(pede->AudioSource()->GetOutputAudioMixerGroup()->volumeDb, -20);
    manager->OnPlayerInCarEvt(false);  // the mixer asset is shared by later tests
}

}  // namespace
