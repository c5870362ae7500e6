/*
 * Tests ambience spots that start, fade and stop a sound by their distance to the listener. The
 * fixture builds the chain behind them: a sound table and audio pool, a walker whose pose the
 * listener copies, and items initialised with a key and the listener's transform. Tests move the
 * walker, step the world, then read an item's state and the volume of its pooled source. A move
 * reaches a spot only through the listener, so more than one frame is stepped before a spot is
 * expected to react.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/audio/SoundManager.h"
#include "game/world/AmbientSoundManager.h"
#include "game/world/AudioListenerFollow.h"
#include "game/world/AmbientSoundCommand.h"
#include "game/world/AudioListenerFollowCommand.h"
#include "game/world/rewards/AmbientSoundItem.h"
#include "game/world/rewards/AmbientSoundLandmark.h"
#include "tests/support/WorldFixture.h"

namespace {

// Builds a clip of constant samples. Its length follows from the sample count: 0.25 s at 1000 Hz
// is 250 samples.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    const int frequency = 1000;
    return engine::AudioClip::Create(name, 1, frequency,
                                     std::vector<int16_t>(static_cast<size_t>(seconds * frequency), 1000));
}

// No ids or a maxDistance of 0 are accepted here; one test uses both to make spots that cannot
// play.
std::shared_ptr<AmbientSoundKey> Key(std::vector<std::string> ids, glm::vec3 position, float volume,
                                     float maxDistance) {
    auto key = std::make_shared<AmbientSoundKey>();
    key->keys = std::move(ids);
    key->position = position;
    key->volume = volume;
    key->maxDistance = maxDistance;
    return key;
}

// A sound manager with two ambience clips ("hum" long, "blip" short), a listener that follows a
// walker, and spots made from keys.
class AmbientSound : public gridtown::testing::WorldFixture {
protected:
    SoundManager* sounds = nullptr;
    AudioListenerFollow* listener = nullptr;
    engine::Transform* walker = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* go = CreateObject("SoundManager");
        sounds = go->AddComponent<SoundManager>();
        // At 60 s the hum outlasts every wait in these tests, so it does not end by itself, while
        // the blip ends many times within one test.
        for (auto [id, seconds] : {std::pair{"hum", 60.0f}, std::pair{"blip", 0.25f}}) {
            auto item = std::make_shared<SoundItem>();
            item->Id = id;
            item->AudioClip = Clip(id, seconds);
            sounds->sounds.push_back(item);
        }
        engine::GameObject* tmpl = CreateObject("AudioTemplate");
        tmpl->GetTransform().SetParent(&go->GetTransform());
        tmpl->AddComponent<engine::AudioSource>();
        sounds->poolAudio.prefab = tmpl->AddComponent<AudioPoolObj>();
        // Enough for these tests, where at most two spots play at the same time.
        sounds->poolAudio.amount = 4;
        walker = CreateObject("Walker")->GetComponent<engine::Transform>();
        engine::GameObject* ears = CreateObject("Listener");
        ears->AddComponent<engine::AudioListener>();
        listener = ears->AddComponent<AudioListenerFollow>();
        listener->SetFollow(walker);
        StepFrames(1);
    }
    // Sets up an item directly, without a manager. It is given the listener's transform, not the
    // walker's, to measure from.
    AmbientSoundItem* Spot(std::shared_ptr<AmbientSoundKey> key) {
        auto* item = CreateObject("Spot")->AddComponent<AmbientSoundItem>();
        item->Init(std::move(key), &listener->GetTransform());
        return item;
    }
    // Returns -1 when the item holds no pooled source, which keeps that case apart from a source
    // held at volume 0.
    static float Volume(AmbientSoundItem* item) {
        return item->audio ? item->audio->AudioSource()->volume : -1;
    }
};

TEST_F(AmbientSound, TargetVolumeFollowsDistanceRangeAndEdgeLift) {
    AmbientSoundItem* item = Spot(Key({"hum"}, {0, 0, 0}, 0.8f, 20));
    // At these points the volume falls in a straight line with distance and scales with the master
    // volume: distance 10 of 20 with master 0.5 gives 0.8 * 0.5 * 0.5 = 0.2. At distance 0 with
    // master 3 the product is 2.4, hence the limit of 1.
    const struct {
        float minVolume, master, d, expected;
    } cases[] = {{0, 1, 10, 0.4f},   // half the range, volume 0.8
                 {0, 1, 20, 0},      // the edge falls silent
                 {1, 1, 20, 0.4f},   // minVolume 1: half the full volume at the edge
                 {0, 1, 0, 0.8f},    {0, 0.5f, 10, 0.2f},
                 {0, 1, 40, 0},      // past the edge: clamped, never negative
                 {0, 3, 0, 1}};      // clamped to full
    for (const auto& c : cases) {
        // The distance is passed in, so neither the walker's place nor any stepping affects this
        // test.
        item->minVolume = c.minVolume;
        item->masterVolumeAmbient = c.master;
        EXPECT_NEAR(item->TargetVolume(c.d), c.expected, 1e-5f) << c.minVolume << " " << c.master << " " << c.d;
    }
}

TEST_F(AmbientSound, StartsInRangeFadesAndNoticesLeavingAtTheNextCheck) {
    AmbientSoundItem* item = Spot(Key({"hum"}, {0, 0, 0}, 0.8f, 20));
    // Outside the key's range of 20; the move to 10 further down brings the walker inside it.
    walker->SetPosition({30, 0, 0});
    StepFrames(3);
    EXPECT_EQ(item->state, SoundState::Stop);
    EXPECT_FALSE(item->IsPlaying());

    walker->SetPosition({10, 0, 0});
    StepFrames(2);  // the listener copies the walker after the frame's updates
    ASSERT_TRUE(item->IsPlaying());
    EXPECT_EQ(item->state, SoundState::Continue);
    // A blend of 0 leaves out the engine's own 3D falloff. The item already lowers the volume with
    // distance, which would otherwise count twice.
    EXPECT_EQ(item->audio->AudioSource()->spatialBlend, 0);
    StepSeconds(1);
    // Half the range at volume 0.8 gives 0.4, and a second is long enough for the fade to finish.
    EXPECT_NEAR(Volume(item), 0.4f, 1e-4f);

    // Gone out of range just after a check: still playing until the next one, 3 s later.
    StepSeconds(2.2f);
    // The sound has now played for about 3.2 s, so the next check is due at about 6 s. The first
    // look, at 3.7 s, comes before it and the second, at 6.7 s, after it.
    walker->SetPosition({50, 0, 0});
    StepSeconds(0.5f);
    EXPECT_TRUE(item->IsPlaying()) << "not noticed at once";
    StepSeconds(3);
    EXPECT_FALSE(item->IsPlaying());
    EXPECT_EQ(item->state, SoundState::Stop);
}

TEST_F(AmbientSound, PauseHoldsSourcesAtZeroAndResumeFadesBackAtTenPerSecond) {
    auto* manager = CreateObject("Ambient")->AddComponent<AmbientSoundManager>();
    AmbientSoundItem* item = Spot(Key({"hum"}, {0, 0, 0}, 1, 20));
    // The command names no item, so the spot is put in the manager's list by hand to be reached.
    manager->ambientSoundParents.push_back(item);
    walker->SetPosition({0, 0, 0});
    StepSeconds(1);
    ASSERT_NEAR(Volume(item), 1, 1e-4f);

    auto pause = std::make_shared<AmbientSoundCommand>();
    // In this command true pauses and false resumes, as the states checked below show.
    pause->activeAmbientSound = true;
    pause->Start();
    StepSeconds(2);
    EXPECT_EQ(item->state, SoundState::Pause);
    ASSERT_TRUE(item->IsPlaying()) << "the source keeps playing";
    // Volume() would give -1 if the source had been released, so 0 also shows that it is still
    // held.
    EXPECT_EQ(Volume(item), 0);
    EXPECT_TRUE(item->audio->AudioSource()->IsPlaying());

    auto resume = std::make_shared<AmbientSoundCommand>();
    resume->activeAmbientSound = false;
    resume->Start();
    StepFrames(1);
    EXPECT_EQ(item->state, SoundState::Continue);
    const float step = Volume(item);
    EXPECT_GT(step, 0);
    // At 10 per second one fixed step adds at most 10 * fixedDeltaTime, so a jump straight to full
    // volume fails here. The whole way from 0 to 1 takes 0.1 s, which the next 0.2 s covers.
    EXPECT_LE(step, 10 * World().Config().fixedDeltaTime + 1e-5f);
    StepSeconds(0.2f);
    EXPECT_NEAR(Volume(item), 1, 1e-4f);
}

TEST_F(AmbientSound, AClipEndingStartsAFreshDrawWhileInRange) {
    AmbientSoundItem* item = Spot(Key({"blip"}, {0, 0, 0}, 1, 20));
    int plays = 0;
    AudioPoolObj* last = nullptr;
    for (int frame = 0; frame < 120; ++frame) {
        StepFrames(1);
        AudioPoolObj* now = item->audio.Get();
        // A play is counted when the item holds another pooled object than a frame ago, also after
        // a frame with none. The same object reused without a gap is not counted, so the total can
        // be too low but not too high.
        if (now && (now != last || plays == 0)) ++plays;
        last = now;
        if (now) EXPECT_EQ(now->AudioSource()->GetClip()->GetName(), "blip");
    }
    // Eight such clips would fit into 2 s; asking for three leaves room for delays between plays.
    EXPECT_GE(plays, 3) << "a 0.25 s clip over 2 s restarts again and again";
}

TEST_F(AmbientSound, SpotsThatCannotPlayStaySilentAndAMissingIdIsTriedAgain) {
    AmbientSoundItem* noIds = Spot(Key({}, {0, 0, 0}, 1, 20));
    AmbientSoundItem* noRange = Spot(Key({"hum"}, {0, 0, 0}, 1, 0));
    // No frame has been stepped yet, so both messages come from setting the spot up, not from an
    // attempt to play.
    EXPECT_TRUE(Logged("no sound ids"));
    EXPECT_TRUE(Logged("no range"));
    AmbientSoundItem* missing = Spot(Key({"not_in_table"}, {0, 0, 0}, 1, 20));
    StepFrames(10);
    EXPECT_FALSE(noIds->IsPlaying());
    EXPECT_FALSE(noRange->IsPlaying());
    EXPECT_FALSE(missing->IsPlaying());
    // Once the spot names an id the table holds, the next try plays it.
    missing->soundKey->keys = {"hum"};
    // No second Init is needed: the item reads its key again on the next try.
    StepFrames(3);
    EXPECT_TRUE(missing->IsPlaying());
}

TEST_F(AmbientSound, TheManagerMakesItsItemsOnceTheListenerExistsAndTheListenerCopiesPose) {
    auto* go = CreateObject("Ambient");
    auto* manager = go->AddComponent<AmbientSoundManager>();
    manager->ambientSoundLibrary = std::make_shared<AmbientSoundLibrary>();
    // Set before the first step, because the manager makes its items while the world is stepped,
    // one for each key.
    manager->ambientSoundLibrary->ambientSounds = {Key({"hum"}, {5, 0, 0}, 1, 20), Key({"hum"}, {-5, 0, 0}, 1, 20)};
    manager->itemTemplate.address = "templates/world/AmbientSoundItem.json";
    StepFrames(2);
    EXPECT_EQ(AmbientSoundManager::Instance(), manager);
    ASSERT_EQ(manager->ambientSoundParents.size(), 2u);
    // Items keep the library's order and take their position from the key, so index 1 is the one
    // at -5.
    EXPECT_EQ(manager->ambientSoundParents[1]->GetTransform().GetPosition(), glm::vec3(-5, 0, 0));
    EXPECT_EQ(manager->ambientSoundParents[0]->GetTransform().GetParent(), &go->GetTransform());

    walker->SetPosition({1, 2, 3});
    walker->SetForward({1, 0, 0});
    StepFrames(1);
    EXPECT_EQ(listener->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(listener->GetTransform().Forward().x, 1, 1e-5f);
    EXPECT_NE(listener->GetListener(), nullptr);

    auto* target = CreateObject("IntroCamera")->GetComponent<engine::Transform>();
    target->SetPosition({9, 9, 9});
    auto follow = std::make_shared<AudioListenerFollowCommand>();
    // The command is given only a target and redirects the existing follower. The walker stays at
    // (1, 2, 3), so (9, 9, 9) can only come from the new target.
    follow->tfs = target;
    follow->Start();
    StepFrames(1);
    EXPECT_EQ(listener->GetTransform().GetPosition(), glm::vec3(9, 9, 9));
}

TEST_F(AmbientSound, ALandmarkDrivesItsOwnItem) {
    auto* go = CreateObject("Landmark");
    auto* item = go->AddComponent<AmbientSoundItem>();
    auto* landmark = go->AddComponent<AmbientSoundLandmark>();
    landmark->ambientSounds = Key({"hum"}, {2, 0, 0}, 1, 10);
    // The landmark passes its own key to the item, so the test makes no Init call. Both sit on one
    // object, so the landmark moves to the key's position as well.
    landmark->soundItem = item;
    walker->SetPosition({0, 0, 0});
    StepFrames(3);
    EXPECT_EQ(landmark->AmbientSound(), item);
    EXPECT_EQ(item->GetTransform().GetPosition(), glm::vec3(2, 0, 0));
    EXPECT_TRUE(item->IsPlaying());
}

}  // namespace
