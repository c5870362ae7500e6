/*
 * Plays the booted city through its controls and checks what a player would hear, see or keep:
 * shots and crashes, ammunition, death and respawn, camera, render size, hit bonuses, a scripted
 * drive and rewards. The tests press keys or call a game object directly, then step the world, and
 * nothing is expected to react before a step. Results come from the frame trace, the pooled audio
 * sources or the components themselves. Whatever fires or counts ammunition takes the rifle first,
 * because the trace describes the weapon in hand.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterEventController.h"
#include "game/characters/CharacterRagdollController.h"
#include "game/characters/DamageMultiplier.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/RifleGunMechanic.h"
#include "game/characters/RifleGunVisual.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/CameraManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/SettingManager.h"
#include "game/framework/UIEvent.h"
#include "game/framework/audio/SoundManager.h"
#include "game/player/FrameTrace.h"
#include "game/player/PlayerSpawner.h"
#include "game/render_tools/CustomRenderingFixedSize.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/vehicles/VehicleCollisionAudio.h"
#include "game/vehicles/VehicleCollisionAudioConfig.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

class CityPlay : public gridtown::testing::BootToCity {
protected:
    // The clips the sound manager's pooled sources are playing now.
    std::set<const engine::AudioClip*> PlayingClips() const {
        // The set holds plain pointers and owns nothing. It is a snapshot of one frame, to be
        // compared at once with what ClipOf returns.
        std::set<const engine::AudioClip*> clips;
        for (AudioPoolObj* pooled : world_->FindObjectsOfType<AudioPoolObj>())
            if (engine::AudioSource* source = pooled->AudioSource(); source && source->IsPlaying())
                clips.insert(source->GetClip().get());
        return clips;
    }
    static const engine::AudioClip* ClipOf(const std::string& id) {
        // No sound manager or an unknown id both give null, so callers test the clip before they
        // compare it.
        const SoundItem* item = SoundManager::Instance() ? SoundManager::Instance()->FindSound(id) : nullptr;
        return item ? item->AudioClip.get() : nullptr;
    }
    std::string Weapon() const {
        const engine::Value frame = FrameTrace::Sample(*world_);
        const engine::Value* w = frame.Find("weapon");
        return w && w->IsString() ? w->AsString() : "";
    }
    int TraceInt(const char* key) const {
        const engine::Value frame = FrameTrace::Sample(*world_);
        const engine::Value* v = frame.Find(key);
        // A missing or null entry becomes -1, which stays distinct from an empty magazine's 0.
        // Fractions are cut off.
        return v && !v->IsNull() ? static_cast<int>(v->AsDouble()) : -1;
    }
    void TakeRifle() {
        TouchControls::PressKey("Alpha1");
        Step();
        TouchControls::ReleaseKey("Alpha1");
        // The switch is not immediate, so the trace is polled for up to 60 frames. The half second
        // after it lets the draw settle before a test goes on.
        for (int frame = 0; frame < 60 && Weapon() != "ASSAULT_RIFLE"; ++frame) Step();
        ASSERT_EQ(Weapon(), "ASSAULT_RIFLE");
        StepSeconds(0.5f);
    }
    // Fires until the magazine has dropped by `shots`; true when the rifle's shot sound played.
    bool Fire(int shots) {
        // The function returns a value, so it can only use EXPECT; the shot pointer is therefore
        // tested again inside the loop.
        const engine::AudioClip* shot = nullptr;
        if (auto* visual = world_->FindObjectOfType<RifleGunVisual>()) shot = ClipOf(visual->shooting_key);
        EXPECT_NE(shot, nullptr) << "no rifle shot sound";
        const int start = TraceInt("magazine");
        bool heard = false;
        TouchControls::PressKey("Fire");
        // Counts rounds and not frames: from 30 with 3 shots, the loop runs while the magazine is
        // above 27. The frame limit ends it if the rifle does not fire.
        for (int frame = 0; frame < 600 && TraceInt("magazine") > start - shots; ++frame) {
            Step();
            // Sampled after every step and accumulated, because a short clip may already be over
            // when the last round is gone.
            heard |= shot && PlayingClips().count(shot) > 0;
        }
        // Released on the step that reaches the count, before any further step could spend another
        // round; the check below wants the exact number.
        TouchControls::ReleaseKey("Fire");
        EXPECT_EQ(TraceInt("magazine"), start - shots);
        StepSeconds(0.5f);
        return heard;
    }

    bool EnterCar(engine::GameObject& car) { return EnterVehicle(car); }
    // Takes the first object with collision audio that bears this name, or null if there is none.
    engine::GameObject* ParkedCar() const {
        for (VehicleCollisionAudio* audio : world_->FindObjectsOfType<VehicleCollisionAudio>())
            if (audio->GetGameObject().GetName() == "ParkedCar_Spawn") return &audio->GetGameObject();
        return nullptr;
    }
};

// The rifle's shots are heard through the sound manager the boot scene keeps.
TEST_F(CityPlay, RifleShotsAreHeard) {
    ASSERT_NE(SoundManager::Instance(), nullptr) << "no sound manager in the city";
    TakeRifle();
    EXPECT_TRUE(Fire(3)) << "the rifle shots played nothing";
}

// A car the player drives into a wall plays its collision sound.
TEST_F(CityPlay, ACrashIsHeard) {
    engine::GameObject* car = ParkedCar();
    ASSERT_NE(car, nullptr);
    engine::GameObject* wall = CreateObject("Wall");
    const engine::Transform& ct = car->GetTransform();
    // The wall stands 9 units ahead and shares the car's rotation, so its 8 wide face lies across
    // the way. Raised by 1 and 2 high, it reaches from the car's origin height to 2 above it.
    wall->GetTransform().SetPosition(ct.GetPosition() + ct.Forward() * 9.0f + glm::vec3(0, 1, 0));
    wall->GetTransform().SetRotation(ct.GetRotation());
    wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(8, 2, 0.5f));
    ASSERT_TRUE(EnterCar(*car));
    const VehicleCollisionAudioConfig* config = car->GetComponent<VehicleCollisionAudio>()->config.get();
    ASSERT_NE(config, nullptr);
    // A crash may play one of several sounds, so every clip the car's config can name counts. Keys
    // without a clip are left out, and the emptiness check below stops a test that could not hear
    // anything.
    std::set<const engine::AudioClip*> collisionClips;
    for (const std::string& key :
         {config->dynamicSoundKeyCrash, config->dynamicSoundKeyRamp, config->dynamicSoundKeyBottom})
        if (const engine::AudioClip* clip = ClipOf(key)) collisionClips.insert(clip);
    for (const auto& e : config->elements)
        if (const engine::AudioClip* clip = ClipOf(e.soundKey)) collisionClips.insert(clip);
    ASSERT_FALSE(collisionClips.empty());

    bool crashHeard = false;
    TouchControls::SetAxis("Throttle", 1);
    for (int frame = 0; frame < 300 && !crashHeard; ++frame) {
        Step();
        for (const engine::AudioClip* clip : PlayingClips()) crashHeard |= collisionClips.count(clip) > 0;
    }
    // The axis holds its value until it is set again, so it is put back to rest before the result
    // is judged.
    TouchControls::SetAxis("Throttle", 0);
    EXPECT_TRUE(crashHeard) << "driving into the wall played no collision sound";
}

// Ammunition spent is saved with the profile: the next run gives the rifle back as it was left.
TEST_F(CityPlay, AmmunitionSpentOutlivesARestart) {
    TakeRifle();
    Fire(4);
    // The profile follows reloads, not single shots.
    TouchControls::PressKey("Reload");
    // A full magazine of 30 is the sign that the reload is through; until then the spent rounds
    // are not in the profile.
    for (int frame = 0; frame < 300 && TraceInt("magazine") != 30; ++frame) Step();
    TouchControls::ReleaseKey("Reload");
    StepSeconds(0.5f);
    // A reload only moves rounds from reserve to magazine, so the sum is what must survive. Of 120
    // rounds 4 are fired, leaving 116: 30 in the magazine and 86 in reserve.
    const int total = TraceInt("magazine") + TraceInt("reserve");
    ASSERT_EQ(TraceInt("magazine"), 30);
    ASSERT_EQ(total, 120 - 4);

    Restart();
    ASSERT_NE(ProgressManager::Instance(), nullptr);
    ASSERT_FALSE(ProgressManager::Instance()->CurrentProfile().WeaponEquip.empty());
    // The restarted player has to draw the rifle again before the trace can tell its ammunition.
    TakeRifle();
    EXPECT_EQ(TraceInt("magazine") + TraceInt("reserve"), total);
}

// Death at the wheel: the player leaves the car before the respawn goes on, the body goes at 2 s,
// and the new character stands on foot at the spawn point nearest to where the player died.
TEST_F(CityPlay, DeathAtTheWheelRespawnsOnFoot) {
    engine::GameObject* car = ParkedCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterCar(*car));
    auto* seat = car->GetComponent<VehicleInteractive>();

    Character* dead = Local();
    // Id and position are copied before the kill, because the old character may be gone by the
    // time they are compared.
    const int deadId = dead->id;
    auto* ragdoll = dead->GetComponent<CharacterRagdollController>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_NE(ragdoll->ragdoll.Get(), nullptr);
    // A Ref can still be asked after its object is destroyed, and then tests false. The loop below
    // depends on that to notice when the body goes; a plain pointer would dangle.
    const engine::Ref<engine::GameObject> body(&ragdoll->ragdoll->GetGameObject());
    const glm::vec3 diedAt = dead->GetTransform().GetPosition();
    dead->CharacterHealth()->KillInstantly();

    const float dt = engine::Time::FixedDeltaTime();
    // A value of -1 means not seen yet, and each time is stored once only. Frames count from 1, so
    // a time is that at the end of its step: with steps of 0.02 seconds, frame 100 gives 2.0.
    float onFootAt = -1, bodyGoneAt = -1, newCharacterAt = -1;
    for (int frame = 1; frame <= 600 && newCharacterAt < 0; ++frame) {
        const Frame f = Step();
        const float t = frame * dt;
        if (onFootAt < 0 && f.input == "CHARACTER") onFootAt = t;
        if (bodyGoneAt < 0 && !body) bodyGoneAt = t;
        if (Local() && Local()->id != deadId) newCharacterAt = t;
    }
    ASSERT_GT(onFootAt, 0) << "the input never came back on foot";
    ASSERT_GT(newCharacterAt, 0) << "no new character";
    EXPECT_LT(onFootAt, newCharacterAt);
    EXPECT_NEAR(bodyGoneAt, 2.0f, 0.1f);
    EXPECT_NEAR(newCharacterAt, 7.0f, 0.2f);
    EXPECT_FALSE(seat->IsHavingDriver()) << "the car is still driven";

    const Frame f = Step();
    EXPECT_EQ(f.input, "CHARACTER");
    EXPECT_EQ(f.vehicleId, -1);
    PlayerSpawner* spawner = PlayerSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    // The expected point comes from the spawner's own search, started from the recorded place of
    // death. The distance of 1 leaves room for the character to settle.
    const glm::vec3 nearest = PlayerSpawner::FindNearPoint(diedAt, spawner->ListPoints);
    EXPECT_LT(glm::distance(f.position, nearest), 1.0f);
}

// While the player lies dead the orbit camera follows the ragdoll; the new character gets it back.
TEST_F(CityPlay, CameraFollowsThePlayersRagdollAndComesBack) {
    CameraManager* cameras = CameraManager::Instance();
    ASSERT_NE(cameras, nullptr);
    engine::FreeLookCamera* orbit = cameras->TPScamera.Get();
    ASSERT_NE(orbit, nullptr);
    Character* dead = Local();
    const int deadId = dead->id;
    auto* ragdoll = dead->GetComponent<CharacterRagdollController>();
    ASSERT_NE(ragdoll->Follow.Get(), nullptr);
    ASSERT_NE(ragdoll->LookAt.Get(), nullptr);

    dead->CharacterHealth()->KillInstantly();
    // One step is enough for the death to reach the camera, so both targets must already be the
    // ragdoll's.
    Step();
    EXPECT_EQ(orbit->follow.Get(), ragdoll->Follow.Get());
    EXPECT_EQ(orbit->lookAt.Get(), ragdoll->LookAt.Get());

    // There may be no local character for a while between death and respawn, so null is tested
    // before the id is read.
    for (int frame = 0; frame < 600 && (!Local() || Local()->id == deadId); ++frame) Step();
    ASSERT_TRUE(Local() && Local()->id != deadId);
    // The camera points are found by child order: the character's second child holds them, with
    // the look-at point first and the follow point second. Reordering those children breaks the
    // checks below.
    engine::Transform* points = Local()->GetTransform().GetChild(1);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(orbit->follow.Get(), points->GetChild(1));
    EXPECT_EQ(orbit->lookAt.Get(), points->GetChild(0));
}

// The city draws through the fixed-size texture: the main camera renders at the preset's short
// side, and a change of the resolution type in the settings changes that size.
TEST_F(CityPlay, TheResolutionSettingChangesTheRenderSize) {
    auto* fixed = world_->FindObjectOfType<CustomRenderingFixedSize>();
    ASSERT_NE(fixed, nullptr);
    engine::Camera* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(fixed->HasCamera(main));
    ASSERT_NE(main->targetTexture, nullptr);
    EXPECT_EQ(main->targetTexture->Height(), 480) << "the first run's preset is medium";
    EXPECT_NEAR(main->layerCullDistances[10], 150, 1e-3) << "props cull at their own distance";

    SettingManager* settings = SettingManager::Instance();
    ASSERT_NE(settings, nullptr);
    // The current preset is copied and one field changed, so the other settings stay as they are
    // and the new height can only come from the resolution type.
    SettingPreset high = settings->CurrentPreset();
    high.RenderResolutionType = 2;
    settings->ApplySetting(high);
    StepFrames(2);
    // The texture is read from the camera again, since a new size may bring a new texture object.
    // Comparing it with the component's own texture shows that the two agree after the change.
    ASSERT_NE(main->targetTexture, nullptr);
    EXPECT_EQ(main->targetTexture->Height(), 720);
    EXPECT_EQ(main->targetTexture, fixed->TargetTexture());
}

}  // namespace

// A rifle hit finds the body part inside the victim's capsule: the head adds the head-shot bonus
// and announces it, the chest its smaller bonus, a leg none.
TEST_F(CityPlay, RifleHitsFindTheBodyPartStruck) {
    TakeRifle();
    auto* rifle = world_->FindObjectOfType<RifleGunMechanic>();
    ASSERT_NE(rifle, nullptr);
    const engine::Transform& me = Local()->GetTransform();
    engine::GameObject* victim =
        engine::Instantiate(engine::TemplateRef{"templates/npc/TrafficPedestrian.json"},
                            me.GetPosition() + me.Forward() * 6.0f + glm::vec3(0, 0.1f, 0),
                            glm::quatLookAt(me.Forward(), glm::vec3(0, 1, 0)));
    ASSERT_NE(victim, nullptr);
    StepFrames(2);
    victim->GetComponent<Character>()->Initialize();  // as its spawner does: an id of its own
    StepSeconds(0.5f);
    auto* health = victim->GetComponent<EntityHealth>();
    ASSERT_NE(health, nullptr);
    engine::Transform* hitSkeleton = victim->GetTransform().Find("HitSkeleton");
    ASSERT_NE(hitSkeleton, nullptr) << "the character has no hit skeleton";
    std::vector<std::string> notices;
    const auto token = UIEvent::OnDropableNotif.Add([&](const std::string& text) { notices.push_back(text); });

    // The bonus is what the body part adds on top of the rifle's own AttackDmg.
    struct Case {
        const char* bone;
        float bonus;
        bool headshot;
    } cases[] = {{"Head", 120, true}, {"Chest", 20, false}, {"LeftLowerLeg", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bone);
        engine::Collider* part = nullptr;
        for (auto* m : hitSkeleton->GetGameObject().GetComponentsInChildren<DamageMultiplier>(true))
            if (m->GetGameObject().GetName() == c.bone) part = m->GetComponent<engine::Collider>();
        ASSERT_NE(part, nullptr);
        glm::vec3 origin;
        // The shot is aimed from the camera's ray and not from the muzzle, so the direction has to
        // be target minus this origin. It is fetched anew for each case.
        ASSERT_TRUE(RifleGunMechanic::CameraRayOrigin(origin));
        const glm::vec3 target = part->GetBounds().center;
        // Refilled before each shot, so that the loss measured below belongs to this hit alone. If
        // AttackDmg were 30, the head would leave 850, the chest 950 and the leg 970.
        health->SetCurrentHPUnclamped(1000);
        // Emptied for each case, or the head's notice would still be counted for the chest and the
        // leg.
        notices.clear();
        rifle->AttackDirection = target - origin;
        // Attack is called directly, without the fire key, so that exactly one shot is made in the
        // direction just set.
        rifle->Attack();
        EXPECT_FLOAT_EQ(1000 - health->currentHP(), rifle->AttackDmg + c.bonus);
        EXPECT_EQ(std::count(notices.begin(), notices.end(), "HEADSHOT"), c.headshot ? 1 : 0);
        StepSeconds(0.6f);
    }
    UIEvent::OnDropableNotif.Remove(token);
}

// The scripted drive in content/input plays in the real city: from the spawn the player walks to
// the parked car, drives it, brakes into reverse and gets out.
class CityScriptedDrive : public CityPlay {
protected:
    void SetUp() override {
        // The script has to be named before the base SetUp runs, because that is where the city is
        // booted.
        inputScript = "input/EnterDriveExit.json";
        CityPlay::SetUp();
    }
};

TEST_F(CityScriptedDrive, EnterDriveExitDrivesTheParkedCar) {
    const float dt = engine::Time::FixedDeltaTime();
    float enteredAt = -1, leftAt = -1, top = 0, lowest = 0;
    // Sixteen seconds are turned into frames, 800 at a step of 0.02; getting out of the car ends
    // the loop sooner.
    for (int frame = 0; frame < int(16.0f / dt) && leftAt < 0; ++frame) {
        const Frame f = Step();
        if (enteredAt < 0 && f.input == "CAR") enteredAt = frame * dt;
        if (enteredAt >= 0 && f.input == "CAR") {
            top = std::max(top, f.speed);
            // Starting from 0, the lowest speed only goes negative if the car really rolls
            // backwards.
            lowest = std::min(lowest, f.speed);
        }
        // The player also starts on foot, so this input counts as leaving only once a car has been
        // entered. If it never comes, leftAt stays -1 and the last check fails.
        if (enteredAt >= 0 && f.input == "CHARACTER") leftAt = frame * dt;
    }
    ASSERT_GE(enteredAt, 0) << "the script never got the player into a car";
    EXPECT_GT(top, 3.0f);
    EXPECT_LT(lowest, 0.0f) << "never reversed";
    EXPECT_GT(leftAt, enteredAt) << "never got out";
}

// A received weapon crate equips the player: the rifle already held gains 100 reserve shots and
// is drawn.
TEST_F(CityPlay, ReceivedWeaponRewardsAreEquipped) {
    ASSERT_NE(Local()->GetComponent<CharacterEventController>(), nullptr);
    TakeRifle();
    // Read while the rifle is still in hand, because the trace shows the drawn weapon's reserve
    // and the hands are bare after the switch.
    const int reserve = TraceInt("reserve");
    TouchControls::PressKey("SwitchWeapon");  // back to bare hands
    Step();
    TouchControls::ReleaseKey("SwitchWeapon");
    StepSeconds(0.5f);
    GameWorldEvent::OnReceivedItemEvt.Raise({"ASSAULT_RIFLE"});
    // A single step has to be enough both to add the rounds and to draw the rifle. A reserve of
    // 90, for example, must then read 190.
    Step();
    EXPECT_EQ(Weapon(), "ASSAULT_RIFLE");
    EXPECT_EQ(TraceInt("reserve"), reserve + 100);
}
