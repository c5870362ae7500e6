/*
 * Checks how a SoundManagerContext ties game events to a SoundManager: a raised ragdoll event
 * plays the fall sound of the matching look, and a spawned player becomes the context's current
 * player. SetUp builds a manager with one sound and a small audio pool, and AddContext then adds
 * the context with a library of looks. The tests raise OnSpawnRagDoll directly and inspect the
 * pooled audio sources that are playing. The order matters: the manager, and the spawner where one
 * is used, must exist before AddContext steps the frame in which the context connects to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/audio/SoundManager.h"
#include "game/player/PlayerSpawner.h"
#include "game/player/SoundManagerContext.h"
#include "tests/support/WorldFixture.h"

namespace {

// An empty fallKey stands for a look that exists but has no fall sound, which is a different case
// from an id the library does not hold.
std::shared_ptr<NPCGraphicData> Look(const std::string& id, const std::string& fallKey) {
    auto keys = std::make_shared<CharacterSoundKeyData>();
    keys->fallKey = fallKey;
    auto look = std::make_shared<NPCGraphicData>();
    look->AvatarID = id;
    look->characterSoundKey = keys;
    return look;
}

class SoundManagerContextTest : public gridtown::testing::WorldFixture {
protected:
    SoundManager* manager = nullptr;
    SoundManagerContext* context = nullptr;
    // OnSpawnRagDoll is shared beyond this fixture's world, so listener checks compare against
    // this baseline rather than against zero.
    size_t ragdollListeners = 0;

    void SetUp() override {
        WorldFixture::SetUp();
        ragdollListeners = GameWorldEvent::OnSpawnRagDoll.Count();
        engine::GameObject* go = CreateObject("SoundManager");
        manager = go->AddComponent<SoundManager>();
        auto fall = std::make_shared<SoundItem>();
        fall->Id = "pede_fall";
        fall->AudioClip = engine::AudioClip::Create("fall", 1, 1000, std::vector<int16_t>(3000, 1000));
        manager->sounds = {fall};
        engine::GameObject* tmpl = CreateObject("AudioTemplate");
        tmpl->GetTransform().SetParent(&go->GetTransform());
        tmpl->AddComponent<engine::AudioSource>();
        manager->poolAudio.prefab = tmpl->AddComponent<AudioPoolObj>();
        manager->poolAudio.amount = 2;
    }

    void AddContext() {
        context = CreateObject("SoundManagerContext")->AddComponent<SoundManagerContext>();
        auto library = std::make_shared<NPCGraphicDataLibrary>();
        // "Man" appears twice on purpose. The first entry carries "pede_fall" and the last an
        // empty key, so hearing a sound for "Man" shows that the first match wins.
        library->data = {Look("Man", "pede_fall"), Look("Quiet", ""), Look("Man", "")};
        context->nPCGraphicDataLibrary = library;
        // The library is assigned before this frame runs, so the context already has its data when
        // the frame updates it.
        StepFrames(1);
    }

    std::vector<AudioPoolObj*> Playing() {
        std::vector<AudioPoolObj*> out;
        for (AudioPoolObj* a : World().FindObjectsOfType<AudioPoolObj>())
            if (engine::AudioSource* s = a->AudioSource(); s && s->IsPlaying()) out.push_back(a);
        return out;
    }
};

TEST_F(SoundManagerContextTest, AFallenNPCsSoundPlaysPositionallyAndFollowsTheRagdoll) {
    AddContext();
    EXPECT_EQ(context->soundManager.Get(), manager);
    engine::GameObject* ragdoll = CreateObject("Ragdoll");
    ragdoll->GetTransform().SetPosition({4, 0, 7});
    GameWorldEvent::OnSpawnRagDoll.Raise(&ragdoll->GetTransform(), "Man");
    // No frame is stepped between the raise and this check, so the sound has to start inside the
    // event call itself.
    std::vector<AudioPoolObj*> playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    engine::AudioSource* source = playing[0]->AudioSource();
    EXPECT_FLOAT_EQ(source->volume, 1);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_FLOAT_EQ(source->maxDistance, 20);
    EXPECT_EQ(playing[0]->ObjectToFollow(), &ragdoll->GetTransform());

    // The sound follows by copying the position during a frame update, so the move shows up on the
    // pool object after one step.
    ragdoll->GetTransform().SetPosition({10, 1, -3});
    StepFrames(1);
    EXPECT_EQ(playing[0]->GetTransform().GetPosition(), glm::vec3(10, 1, -3));
}

TEST_F(SoundManagerContextTest, LooksWithoutAFallKeyAndUnknownLooksStaySilent) {
    AddContext();
    engine::GameObject* ragdoll = CreateObject("Ragdoll");
    // "Quiet" is found but has an empty key, while "Nobody" and the empty id match no entry. All
    // three must end without a playing source.
    for (const char* id : {"Quiet", "Nobody", ""}) {
        SCOPED_TRACE(id);
        GameWorldEvent::OnSpawnRagDoll.Raise(&ragdoll->GetTransform(), id);
        EXPECT_TRUE(Playing().empty());
    }
    // With no library at all, even "Man", which has a sound in the first test, must be ignored
    // without a crash.
    context->nPCGraphicDataLibrary = nullptr;
    GameWorldEvent::OnSpawnRagDoll.Raise(&ragdoll->GetTransform(), "Man");
    EXPECT_TRUE(Playing().empty());
}

TEST_F(SoundManagerContextTest, FollowsEachSpawnedPlayerAndLetsGoOfBothEventsWhenDestroyed) {
    CreateObject("Registry")->AddComponent<EntityManager>();
    PlayerSpawner* spawner = CreateObject("Spawner")->AddComponent<PlayerSpawner>();
    spawner->DefaultPlayer = engine::TemplateRef{"templates/Character.json"};
    // Taken before AddContext, so the later difference of one is the context's own subscription.
    const size_t spawnListeners = spawner->OnSpawnPlayer.Count();
    AddContext();
    EXPECT_EQ(GameWorldEvent::OnSpawnRagDoll.Count(), ragdollListeners + 1);
    EXPECT_EQ(spawner->OnSpawnPlayer.Count(), spawnListeners + 1);

    spawner->SpawnCharacterPlayer(0, 0, 0);
    ASSERT_TRUE(spawner->_player());
    EXPECT_EQ(context->player.Get(), spawner->_player());
    // A second spawn must move the reference on to the spawner's current player instead of leaving
    // it on the first.
    spawner->SpawnCharacterPlayer(3, 0, 0);
    EXPECT_EQ(context->player.Get(), spawner->_player());

    engine::World::Destroy(context);
    // Destruction takes effect with the frame, so the listener counts are read after this step.
    StepFrames(1);
    EXPECT_EQ(GameWorldEvent::OnSpawnRagDoll.Count(), ragdollListeners);
    EXPECT_EQ(spawner->OnSpawnPlayer.Count(), spawnListeners);
    engine::GameObject* ragdoll = CreateObject("Ragdoll");
    // A subscription left behind would call into the destroyed context here, so this raise backs
    // up the count checks.
    GameWorldEvent::OnSpawnRagDoll.Raise(&ragdoll->GetTransform(), "Man");
    EXPECT_TRUE(Playing().empty());
}

}  // namespace
