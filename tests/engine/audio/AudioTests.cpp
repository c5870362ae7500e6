/*
 * Tests playback, mixing, distance effects and WAV decoding, mostly without a sound device.
 * Sources play generated tones while frames advance, and the tests read back position, gain and
 * pitch instead of listening. A frame lasts 0.02 s, which is 441 samples at 22050 Hz, and most
 * expected positions follow from that. The final test uses a world that is not headless, to
 * exercise the device path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// A mono sine whose length is what most tests rely on: Tone(2) holds 2 * 22050 = 44100 samples.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 22050) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    return AudioClip::Create("tone", 1, rate, std::move(s));
}

// Headless: the null output. 0.02 s frames.
class AudioTest : public gridtown::testing::WorldFixture {
protected:
    AudioSource* Source(std::shared_ptr<AudioClip> clip, const char* name = "src") {
        auto* s = CreateObject(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(std::move(clip));
        return s;
    }
};

TEST_F(AudioTest, PositionAdvancesSampleAccuratelyWithPitch) {
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        AudioSource* s = Source(Tone(2));
        s->pitch = pitch;
        s->Play();
        // Ten frames are 0.2 s, or 4410 samples at pitch 1, 8820 at 2 and 2205 at 0.5. At half
        // pitch a frame is 220.5 samples, so dropping the fraction each frame would end at 2200
        // and fail the exact check.
        StepFrames(10);
        EXPECT_EQ(s->GetTimeSamples(), static_cast<int>(4410 * pitch)) << pitch;
        EXPECT_NEAR(s->GetTime(), 0.2f * pitch, 1e-6) << pitch;
        EXPECT_TRUE(s->IsPlaying());
    }
    ASSERT_NE(World().GetSystem<AudioSystem>(), nullptr);
    EXPECT_TRUE(World().GetSystem<AudioSystem>()->IsNullOutput());
}

TEST_F(AudioTest, ClipsEndOnTimeAndLoopsWrap) {
    AudioSource* once = Source(Tone(1));
    AudioSource* looped = Source(Tone(1));
    looped->loop = true;
    once->Play();
    looped->Play();
    // One second is 50 frames: the clip still plays after 49 and ends on the next, back at
    // position 0. The looped one reaches 1.5 s after 25 more and wraps to 0.5.
    StepFrames(49);
    EXPECT_TRUE(once->IsPlaying());
    StepFrames(1);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->GetTimeSamples(), 0);
    StepFrames(25);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->GetTime(), 0.5f, 1e-4);
}

TEST_F(AudioTest, PauseSeekAndTimeScale) {
    AudioSource* s = Source(Tone(2));
    AudioSource* menu = Source(Tone(2), "menu");
    menu->ignoreListenerPause = true;
    s->SetTime(0.5f);  // seek while stopped: Play starts there
    s->Play();
    menu->Play();
    Time::SetTimeScale(0);  // game time stops, audio does not
    StepFrames(5);
    EXPECT_NEAR(s->GetTime(), 0.6f, 1e-4);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    StepFrames(5);
    EXPECT_NEAR(s->GetTime(), 0.6f, 1e-4);
    s->UnPause();
    AudioListener::SetPause(true);
    StepFrames(5);
    EXPECT_NEAR(s->GetTime(), 0.6f, 1e-4);
    // The menu source ignores the listener pause and was not paused itself, so it ran through all
    // 15 frames: 15 * 0.02 = 0.3 s.
    EXPECT_NEAR(menu->GetTime(), 0.3f, 1e-4);
    AudioListener::SetPause(false);
    s->SetTime(99);  // clamps into the clip
    EXPECT_EQ(s->GetTimeSamples(), 2 * 22050 - 1);
    s->Stop();
    EXPECT_EQ(s->GetTime(), 0);
    // The time scale is set through a static call and is not tied to this world, so it is put back
    // for later tests.
    Time::SetTimeScale(1);
}

TEST_F(AudioTest, MixerParametersInDecibels) {
    auto mixer = std::make_shared<AudioMixer>();
    auto music = mixer->AddGroup("Music");
    ASSERT_TRUE(music);
    EXPECT_FALSE(mixer->AddGroup("Music"));          // taken
    EXPECT_FALSE(mixer->AddGroup("Radio", "Nope"));  // no parent
    ASSERT_TRUE(mixer->ExposeParameter("MusicVolume", "Music", AudioMixerParameter::Volume));
    // Master is not added here, so the mixer must come with it; Music, added without naming a
    // parent, ends up below it.
    ASSERT_TRUE(mixer->ExposeParameter("MasterVolume", "Master", AudioMixerParameter::Volume));
    AudioSource* s = Source(Tone(5));
    s->SetOutputAudioMixerGroup(music);
    s->volume = 0.8f;
    s->Play();

    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6.0206f));
    StepFrames(1);
    // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5, and 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(s->EffectiveGain(), 0.4f, 1e-4);
    float v = 0;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
    EXPECT_FLOAT_EQ(v, -6.0206f);
    EXPECT_FALSE(mixer->SetFloat("Missing", 0));
    EXPECT_FALSE(mixer->GetFloat("Missing", v));

    mixer->SetFloat("MasterVolume", -100);  // clamps to -80: silence down the chain
    EXPECT_TRUE(mixer->GetFloat("MasterVolume", v));
    EXPECT_EQ(v, -80);
    StepFrames(1);
    // Exactly zero: a plain conversion of -80 dB would leave a factor of 0.0001, so the lower
    // limit has to count as silence.
    EXPECT_EQ(s->EffectiveGain(), 0);
    EXPECT_TRUE(s->IsPlaying());  // silent, still playing

    EXPECT_TRUE(mixer->ClearFloat("MasterVolume"));
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    StepFrames(1);
    EXPECT_NEAR(s->EffectiveGain(), 0.8f, 1e-5);
    EXPECT_EQ(mixer->FindMatchingGroups("Master/Music").size(), 1u);
}

TEST_F(AudioTest, DistanceAttenuationFollowsBlendAndRolloff) {
    GameObject* ears = CreateObject("ears");
    ears->AddComponent<AudioListener>();
    ears->GetTransform().SetPosition({0, 0, 10});
    struct Case {
        float blend;
        AudioRolloffMode mode;
        float gain;
    };
    // The listener is 10 m from each source. Logarithmic rolloff gives minDistance / distance = 1
    // / 10 = 0.1, a half blend mixes that with the full 2D level, 0.5 * 1 + 0.5 * 0.1 = 0.55, and
    // linear rolloff from 0 to 20 m gives 0.5.
    for (const Case c :
         {Case{0, AudioRolloffMode::Logarithmic, 1}, Case{1, AudioRolloffMode::Logarithmic, 0.1f},
          Case{0.5f, AudioRolloffMode::Logarithmic, 0.55f}, Case{1, AudioRolloffMode::Linear, 0.5f}}) {
        AudioSource* s = Source(Tone(5));
        s->spatialBlend = c.blend;
        s->rolloffMode = c.mode;
        s->minDistance = c.mode == AudioRolloffMode::Linear ? 0 : 1;
        s->maxDistance = 20;
        s->Play();
        StepFrames(1);
        EXPECT_NEAR(s->EffectiveGain(), c.gain, 1e-5) << c.blend;
        s->GetGameObject().SetActive(false);
    }
    // Moving straight at the listener raises the pitch; 2D sounds ignore motion.
    AudioSource* car = Source(Tone(5), "car");
    car->spatialBlend = 1;
    car->Play();
    // This frame settles a previous position. The move that follows covers 0.686 m in 0.02 s,
    // which is the 34.3 m/s used below, for a pitch of about 1.11.
    StepFrames(1);
    car->GetTransform().SetPosition({0, 0, 0.686f});  // 34.3 m/s towards the listener
    StepFrames(1);
    EXPECT_NEAR(car->EffectivePitch(), 343.0f / (343.0f - 34.3f), 1e-3);
}

TEST_F(AudioTest, SourcesComeAndGoAtRunTime) {
    AudioSystem* system = InstallAudio(World());
    AudioSource* a = Source(Tone(1));
    a->Play();
    StepFrames(2);
    EXPECT_EQ(system->SourceCount(), 1u);
    World::Destroy(&a->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(system->SourceCount(), 0u);

    AudioSource* b = Source(Tone(1));
    b->PlayOneShot(Tone(0.1f));
    b->PlayOneShot(Tone(0.3f), 0.5f);
    // At 0.2 s the short one-shot is over but the 0.3 s one still counts as playing; at 0.32 s
    // both have ended.
    StepFrames(10);
    EXPECT_TRUE(b->IsPlaying());
    StepFrames(6);
    EXPECT_FALSE(b->IsPlaying());

    AudioSource::PlayClipAtPoint(Tone(0.2f), {1, 2, 3});
    StepFrames(5);
    EXPECT_NE(World().FindObjectByName("One shot audio"), nullptr);
    // Twelve frames are 0.24 s, past the 0.2 s clip, so the temporary object must have removed
    // itself.
    StepFrames(7);
    EXPECT_EQ(World().FindObjectByName("One shot audio"), nullptr);

    // Disabling stops; playOnAwake plays again on enable.
    AudioSource* c = Source(Tone(1));
    c->playOnAwake = true;
    c->SetEnabled(false);
    EXPECT_FALSE(c->IsPlaying());
    c->SetEnabled(true);
    EXPECT_TRUE(c->IsPlaying());
}

// Builds a WAV file in memory with a 44-byte header. Format 1 is integer PCM, 2 is ADPCM and 3 is
// float. A blockAlign of 0 or more replaces the computed value, which lets a test write a header
// that contradicts itself.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint16_t bits, const std::vector<uint8_t>& data,
                         int blockAlign = -1) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(s[k]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk header make 36.
    u32(36 + static_cast<uint32_t>(data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(8000);
    u32(8000 * channels * bits / 8);
    u16(static_cast<uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8));
    u16(bits);
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(AudioClipTest, DecodesFormatsAndRefusesBrokenFiles) {
    std::string error;
    auto u8 = AudioClip::FromWav("u8", Wav(1, 1, 8, {0, 128, 255}), error);
    ASSERT_TRUE(u8) << error;
    // 8-bit samples are unsigned around 128 and are scaled by 256, so 255 becomes 127 * 256 =
    // 32512.
    EXPECT_EQ(u8->Data(), (std::vector<int16_t>{-32768, 0, 32512}));
    float f[2] = {0.5f, -2.0f};
    std::vector<uint8_t> fb(8);
    std::memcpy(fb.data(), f, 8);
    auto fl = AudioClip::FromWav("f", Wav(3, 2, 32, fb), error);
    ASSERT_TRUE(fl) << error;
    EXPECT_EQ(fl->Channels(), 2);
    // Samples counts per channel, so two floats in stereo are one sample.
    EXPECT_EQ(fl->Samples(), 1);
    EXPECT_EQ(fl->Data(), (std::vector<int16_t>{16384, -32767}));  // clamped

    struct Bad {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    std::vector<uint8_t> truncated = Wav(1, 1, 16, {1, 2, 3, 4});
    // Cuts the 48-byte file inside its fmt chunk, so the data chunk is gone as well.
    truncated.resize(30);
    for (const Bad& b :
         {Bad{{}, "empty"}, Bad{std::vector<uint8_t>(64, 'x'), "not riff"},
          Bad{Wav(1, 3, 16, {0, 0, 0, 0, 0, 0}), "3 channels"}, Bad{Wav(2, 1, 16, {0, 0}), "adpcm"},
          Bad{Wav(1, 1, 16, {0, 0}, 3), "block align"}, Bad{truncated, "no data"}}) {
        // Cleared so that each row has to supply its own message.
        error.clear();
        EXPECT_FALSE(AudioClip::FromWav("bad", b.bytes, error)) << b.why;
        EXPECT_FALSE(error.empty()) << b.why;
    }
}

TEST_F(AudioTest, MissingClipLogsOnceAndPlaysSilence) {
    EXPECT_FALSE(AudioClip::Load("audio/does_not_exist.wav"));
    EXPECT_FALSE(AudioClip::Load("audio/does_not_exist.wav"));
    // Two loads of the same missing path give one error, so the failure must be remembered by
    // path.
    EXPECT_EQ(Errors().size(), 1u);
    AudioSource* s = Source(AudioClip::Load("audio/does_not_exist.wav"));
    s->Play();
    StepFrames(3);
    EXPECT_FALSE(s->IsPlaying());

    auto click = AudioClip::Load("audio/click.wav");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->Frequency(), 22050);
    EXPECT_EQ(click->Channels(), 1);
    auto music = AudioClip::Load("audio/music_loop_120bpm.wav");
    ASSERT_TRUE(music);
    EXPECT_NEAR(music->Length(), 8.0f, 1e-4);  // four bars at 120 BPM
}

// A window build: OpenAL opens (ALSOFT_DRIVERS=null in tests) or falls back with one line.
TEST(AudioDeviceTest, OpensOrFallsBackWithoutFailing) {
    engine::World world(WorldConfig{.headless = false});
    GameObject* go = world.CreateObject("src");
    go->AddComponent<AudioListener>();
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(Tone(0.5f));
    s->spatialBlend = 1;
    s->Play();
    s->PlayOneShot(Tone(0.1f));
    world.StepFrames(3);
    // Holds with a real device and with the fallback alike, so the test does not depend on the
    // machine.
    EXPECT_TRUE(s->IsPlaying());
    s->SetTime(0.25f);
    s->Pause();
    world.StepFrames(1);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    world.StepFrames(1);
    World::Destroy(go);
    world.StepFrames(1);
}

}  // namespace
