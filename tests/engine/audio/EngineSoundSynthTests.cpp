/*
 * Tests a generator that turns revolutions and throttle into an engine note, and the component
 * that streams it into an audio source. The generator tests judge the rendered samples by spectrum
 * and loudness as well as by reported values. Settings act as targets that the generator glides to
 * while frames are read or skipped, so its state carries over between calls and measurements
 * discard a warm-up first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/EngineSoundSynth.h"
#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

constexpr int kRate = 22050;

// Renders past the glide, then the measured block.
std::vector<float> Render(EngineSoundGenerator& g, int frames) {
    std::vector<int16_t> warm(kRate / 2);
    g.Read(warm.data(), static_cast<int>(warm.size()));
    std::vector<int16_t> pcm(frames);
    g.Read(pcm.data(), frames);
    std::vector<float> out(frames);
    for (int i = 0; i < frames; ++i) out[i] = pcm[i] / 32768.0f;
    return out;
}

// Needs at least one sample, because the sum is divided by the count.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v * v;
    return static_cast<float>(std::sqrt(sum / s.size()));
}

// The strongest frequency between lo and hi (1 Hz steps), by a direct Fourier sum.
float PeakFrequency(const std::vector<float>& s, int lo, int hi) {
    // Summing against both cosine and sine makes the result independent of phase. The squared
    // strength is enough to compare, so no root is taken, and silence returns 0. Half a second of
    // sound separates notes about 2 Hz apart, hence the 2.5 Hz tolerance in the tests.
    float best = 0, bestF = 0;
    for (int f = lo; f <= hi; ++f) {
        double re = 0, im = 0;
        const double w = 2 * std::numbers::pi * f / kRate;
        for (size_t i = 0; i < s.size(); ++i) {
            re += s[i] * std::cos(w * i);
            im += s[i] * std::sin(w * i);
        }
        const float m = static_cast<float>(re * re + im * im);
        if (m > best) {
            best = m;
            bestF = static_cast<float>(f);
        }
    }
    return bestF;
}

EngineSoundGenerator::Settings At(float rpm, float throttle = 0.5f, float limit = 7000) {
    EngineSoundGenerator::Settings s;
    s.rpm = rpm;
    s.throttle = throttle;
    s.rpmLimit = limit;
    return s;
}

}  // namespace

TEST(EngineSoundGenerator, FiringFrequencyFollowsRevolutions) {
    // A cylinder fires once in two revolutions, so the rate is rpm / 60 * cylinders / 2: 3000 rpm
    // with 4 cylinders gives 50 * 2 = 100 Hz.
    struct Case {
        float rpm;
        int cylinders;
        float hz;
    } cases[] = {{900, 4, 30}, {3000, 4, 100}, {6000, 4, 200}, {3000, 6, 150}, {2400, 2, 40}};
    for (const Case& c : cases) {
        EngineSoundGenerator g(kRate);
        auto s = At(c.rpm, 1);
        s.cylinders = c.cylinders;
        g.SetSettings(s);
        EXPECT_FLOAT_EQ(g.FiringFrequency(c.rpm), c.hz);
        const auto pcm = Render(g, kRate / 2);
        // The measured note, not just the formula: the spectrum peaks at the firing rate.
        EXPECT_NEAR(PeakFrequency(pcm, 10, 700), c.hz, 2.5f) << c.rpm << " rpm, " << c.cylinders;
    }
}

TEST(EngineSoundGenerator, RevolutionLimitCapsTheNote) {
    EngineSoundGenerator g(kRate);
    // Capped at 6000 rpm the note is 200 Hz. Uncapped it would be 300 Hz, which lies inside the
    // searched range and would be found.
    g.SetSettings(At(9000, 1, 6000));
    EXPECT_FLOAT_EQ(g.TargetRPM(), 6000);
    const auto pcm = Render(g, kRate / 2);
    EXPECT_NEAR(g.CurrentRPM(), 6000, 1);
    EXPECT_NEAR(PeakFrequency(pcm, 100, 400), 200, 2.5f);
}

TEST(EngineSoundGenerator, ThrottleAndGasPedalRaiseTheLevel) {
    EngineSoundGenerator idle(kRate), open(kRate), pedal(kRate);
    idle.SetSettings(At(3000, 0));
    open.SetSettings(At(3000, 1));
    auto s = At(3000, 0);
    // The pedal must count as full throttle even though throttle itself is 0.
    s.gasPedal = true;
    pedal.SetSettings(s);
    const float quiet = Rms(Render(idle, 8192));
    const float loud = Rms(Render(open, 8192));
    EXPECT_GT(quiet, 0.01f);  // a closed throttle still idles audibly
    EXPECT_GT(loud, 1.8f * quiet);
    EXPECT_NEAR(Rms(Render(pedal, 8192)), loud, 0.05f * loud);
    EXPECT_FLOAT_EQ(pedal.TargetLoad(), 1);
}

TEST(EngineSoundGenerator, RevolutionsGlideWithoutJumps) {
    EngineSoundGenerator g(kRate);
    g.SetSettings(At(1000, 1));
    Render(g, 1000);
    g.SetSettings(At(6000, 1));
    std::vector<int16_t> block(64);
    g.Read(block.data(), 64);
    EXPECT_LT(g.CurrentRPM(), 2000);  // 3 ms after the request
    // Render first discards half a second, so the glide has had time to finish despite the short
    // block.
    Render(g, 10);
    EXPECT_NEAR(g.CurrentRPM(), 6000, 5);
}

// Frames nobody hears are skipped, not made; what follows must sound as if they had been made,
// through a glide, the limiter and a settings change.
TEST(EngineSoundGenerator, SkippedFramesLeaveTheSameStateAsReadOnes) {
    // Both generators get the same arguments and are kept through all the steps, so a difference
    // left by one skip would also show in later comparisons.
    EngineSoundGenerator made(kRate, 7), skipped(kRate, 7);
    const EngineSoundGenerator::Settings steps[] = {At(900, 0), At(7000, 1), At(3000, 0.4f)};
    std::vector<int16_t> block(777), a(512), b(512);
    for (const auto& s : steps) {
        made.SetSettings(s);
        skipped.SetSettings(s);
        made.Read(block.data(), static_cast<int>(block.size()));
        skipped.Skip(static_cast<int>(block.size()));
        // Compared exactly, since even a small drift in the glide would change the samples read
        // next.
        EXPECT_EQ(skipped.CurrentRPM(), made.CurrentRPM());
        EXPECT_EQ(skipped.CurrentLoad(), made.CurrentLoad());
        EXPECT_EQ(skipped.FramesRendered(), made.FramesRendered());
        made.Read(a.data(), 512);
        skipped.Read(b.data(), 512);
        EXPECT_EQ(a, b);
    }
}

TEST(EngineSoundGenerator, BadInputFallsBackToSilenceOrLimits) {
    EngineSoundGenerator g(kRate);
    EngineSoundGenerator::Settings s;
    // NaN fails every ordered comparison, so an ordinary clamp could let it through; here it has
    // to become 0.
    s.rpm = NAN;
    s.throttle = -3;
    s.volume = 0;
    s.cylinders = 0;
    g.SetSettings(s);
    EXPECT_EQ(g.GetSettings().rpm, 0);
    EXPECT_EQ(g.GetSettings().throttle, 0);
    EXPECT_EQ(g.GetSettings().cylinders, 1);
    // Volume 0 must give samples of exactly zero, with no noise left in.
    EXPECT_EQ(Rms(Render(g, 2048)), 0);
}

class EngineSoundSynthTest : public gridtown::testing::WorldFixture {};

TEST_F(EngineSoundSynthTest, StreamsIntoItsSourceAndAdvancesOnTheNullOutput) {
    GameObject* car = CreateObject("car");
    auto* synth = car->AddComponent<EngineSoundSynth>();
    synth->rpm = 9000;
    synth->rpmLimit = 7000;
    ASSERT_NE(synth->Source(), nullptr);
    EXPECT_EQ(synth->Source()->GetStream(), synth->Generator());
    EXPECT_FLOAT_EQ(synth->CurrentRPM(), 7000);
    StepFrames(1);
    EXPECT_TRUE(synth->Source()->IsPlaying());
    EXPECT_TRUE(World().GetSystem<AudioSystem>()->IsNullOutput());
    const int64_t before = synth->Generator()->FramesRendered();
    StepFrames(50);  // one second of 0.02 s frames
    // Fifty frames of 441 samples make 22050; the margin of 2 allows for rounding.
    EXPECT_NEAR(synth->Generator()->FramesRendered() - before, kRate, 2);
    EXPECT_FLOAT_EQ(synth->Generator()->TargetRPM(), 7000);

    synth->SetEnabled(false);
    StepFrames(1);
    // Counted one frame after disabling, so that the stop has taken effect before the five frames
    // that must add nothing.
    const int64_t stopped = synth->Generator()->FramesRendered();
    StepFrames(5);
    EXPECT_EQ(synth->Generator()->FramesRendered(), stopped);
}
