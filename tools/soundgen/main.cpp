// Deterministic procedural sounds for content/audio: mono, 22050 Hz, 16-bit PCM WAV.
// Every sound has its own seeded generator, so output is byte-identical run to run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Synthesises a fixed set of sound effects, loops and wordless voices as arrays of samples, and
// writes each as a WAV file. Make calls a sound's function once per sample in time order, so
// oscillator phases, filters and noise can carry state from one sample to the next. The looping
// sounds set their own level through Finish and skip the fades, since their ends must meet; main
// finishes the others just before writing. WriteWav then turns the samples into 16-bit values
// behind a header.
constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

class Noise {
public:
    // A zero state would stay zero under the shifts and XORs in Next, so seed 0 is replaced by 1.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    // Uniform in [-1, 1].
    double Next() {
        // A xorshift step: a nonzero state never becomes zero, and the same seed gives the same
        // sequence.
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The state runs from 1 to 4294967295, so the quotient spans just above 0 up to 2, and
        // subtracting 1 centres it.
        return static_cast<double>(s_) / 2147483647.5 - 1.0;
    }

private:
    uint32_t s_;
};

// One-pole filters: enough to shape noise into thuds, hiss and scrapes.
struct LowPass {
    double a, y = 0;
    // a is the share of the gap to the input that is closed per sample. A 900 Hz cutoff gives
    // about 0.23; a higher cutoff brings it nearer 1 and lets more treble through.
    explicit LowPass(double cutoff) : a(1 - std::exp(-kTau * cutoff / kRate)) {}
    // Changes y, so each instance belongs to one signal and must be called once per sample.
    double operator()(double x) { return y += a * (x - y); }
};
struct HighPass {
    LowPass lp;
    explicit HighPass(double cutoff) : lp(cutoff) {}
    // What remains after the low part is taken away is the high part. The inner filter's state
    // advances with each call.
    double operator()(double x) { return x - lp(x); }
};

using Buffer = std::vector<double>;

Buffer Make(double seconds, const std::function<double(double t, int i)>& fn) {
    // Rounds to whole samples: 0.25 s is 5512.5 and becomes 5513.
    Buffer b(static_cast<size_t>(std::lround(seconds * kRate)));
    // Rising order matters, because many of the functions passed in advance a phase or a filter on
    // each call.
    for (size_t i = 0; i < b.size(); ++i) b[i] = fn(static_cast<double>(i) / kRate, static_cast<int>(i));
    return b;
}

// Peak-normalises to the given level, with a short fade at both ends unless it loops.
void Finish(Buffer& b, double peak, bool loops) {
    // The small floor keeps the division below defined for an all-silent buffer.
    double m = 1e-9;
    for (double v : b) m = std::max(m, std::abs(v));
    for (double& v : b) v *= peak / m;
    // Fading a loop would leave a dip in the sound at each repeat.
    if (loops) return;
    // 64 samples are about 3 ms. The quarter limit keeps the two fades apart in very short
    // buffers, and under four samples there is no fade.
    const size_t fade = std::min<size_t>(b.size() / 4, 64);
    for (size_t i = 0; i < fade; ++i) {
        // The gain runs from 0 at the outermost sample towards 1, so the clip starts and ends at
        // silence and does not click.
        const double g = static_cast<double>(i) / fade;
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    // Two bytes per sample, as there is one channel of 16 bits.
    const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    // Bytes are pushed lowest first, the order WAV uses, whatever the machine's own byte order.
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(s[k]));
    };
    tag("RIFF");
    // This size leaves out the tag and the size field themselves: the 44-byte header less 8, plus
    // the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM, and the 1 after it is the channel count.
    u16(1);
    u16(1);
    u32(kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // mono 16-bit and must change together with the sample writing below.
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // Clamping before the conversion keeps a sample beyond full scale from wrapping round to the
    // opposite sign. A sample of 0.8 becomes 26214.
    for (double v : b)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// A straight rise to 1 over attack, then an exponential fall to about 37% after each further decay
// seconds. t must not be negative, so callers with delayed hits test the time first.
double Env(double t, double attack, double decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

Buffer Click() {
    return Make(0.03, [](double t, int) { return std::sin(kTau * 2200 * t) * std::exp(-t / 0.006); });
}

Buffer Punch() {
    Noise n(11);
    LowPass lp(900);
    double phase = 0;
    // Capturing by reference works because Make runs the function to completion before these
    // locals go away.
    return Make(0.25, [&](double t, int) {
        // The pitch drops from 155 Hz towards 45 Hz. Adding up phase sample by sample keeps the
        // wave continuous while the frequency changes.
        phase += kTau * (45 + 110 * std::exp(-t / 0.03)) / kRate;
        return 0.9 * std::sin(phase) * Env(t, 0.002, 0.07) + 0.6 * lp(n.Next()) * Env(t, 0.001, 0.02);
    });
}

Buffer Shot() {
    Noise n(23);
    LowPass body(2500);
    double phase = 0;
    return Make(0.4, [&](double t, int) {
        phase += kTau * (60 + 90 * std::exp(-t / 0.02)) / kRate;
        // Filtered noise gives the crack and the falling sine the boom. The boom decays more
        // slowly, 0.09 against 0.06, so it outlasts the crack.
        return 0.8 * body(n.Next()) * Env(t, 0.0005, 0.06) + 0.7 * std::sin(phase) * Env(t, 0.001, 0.09);
    });
}

Buffer Footstep(uint32_t seed, double tone) {
    Noise n(seed);
    LowPass lp(tone);
    HighPass hp(80);
    return Make(0.15, [&](double t, int) {
        const double heel = Env(t, 0.002, 0.018);
        // A second, weaker contact 50 ms after the heel. Before that time it must be zero, as Env
        // would go negative.
        const double toe = t > 0.05 ? 0.6 * Env(t - 0.05, 0.002, 0.02) : 0;
        // The two filters keep a band from 80 Hz up to tone, so a higher tone gives a brighter
        // step.
        return hp(lp(n.Next())) * (heel + toe);
    });
}

Buffer DoorOpen() {
    Noise n(41);
    LowPass lp(1800);
    double phase = 0;
    return Make(0.8, [&](double t, int) {
        // A creak: a rough buzz whose pitch wanders upward.
        const double f = 180 + 120 * t + 25 * std::sin(kTau * 3.1 * t);
        phase += kTau * f / kRate;
        // A sawtooth from -1 to 1, taken from the fractional part of the phase counted in cycles.
        const double saw = 2 * (phase / kTau - std::floor(phase / kTau + 0.5));
        // Swells the buzz 31 times a second, which makes it rough instead of smooth.
        const double grain = 0.5 + 0.5 * std::sin(kTau * 31 * t);
        // Half a sine spans the clip, rising from silence and returning to it. Its 0.8 must match
        // the length passed to Make.
        return lp(saw * grain + 0.15 * n.Next()) * std::sin(std::numbers::pi * t / 0.8);
    });
}

Buffer DoorClose() {
    Noise n(43);
    LowPass lp(400);
    double phase = 0;
    return Make(0.35, [&](double t, int) {
        phase += kTau * (70 + 40 * std::exp(-t / 0.02)) / kRate;
        // The latch clicks 60 ms after the thud. It is added outside the thud's envelope, which by
        // then is down to about 0.38.
        const double latch = t > 0.06 ? 0.4 * std::sin(kTau * 1900 * t) * Env(t - 0.06, 0.0005, 0.01) : 0;
        return (0.8 * std::sin(phase) + 0.5 * lp(n.Next())) * Env(t, 0.002, 0.06) + latch;
    });
}

Buffer Crash() {
    Noise n(59);
    LowPass lp(3000);
    const double hits[] = {0.0, 0.07, 0.16, 0.31};
    return Make(1.2, [&](double t, int) {
        double e = 0;
        // Each impact adds its own burst, the first at full strength and the later ones at half.
        // Tails overlap: when the second starts at 0.07 s, the first still stands at about 0.56.
        for (double h : hits)
            if (t >= h) e += Env(t - h, 0.001, 0.12) * (h == 0 ? 1.0 : 0.5);
        double metal = 0;
        // The frequencies are not whole multiples of one another, so they ring like struck metal
        // instead of merging into one note.
        for (double f : {523.0, 811.0, 1307.0, 1933.0}) metal += std::sin(kTau * f * t) * std::exp(-t / 0.5);
        return lp(n.Next()) * e + 0.12 * metal;
    });
}

// One second of a four-cylinder idle at 1500 rpm: 50 Hz firing, whole cycles, so it loops.
Buffer EngineLoop() {
    Noise n(67);
    LowPass lp(600);
    Buffer b = Make(1.0, [&](double t, int) {
        double v = 0;
        // Harmonics of 25 Hz, the turning rate at 1500 rpm; each completes whole cycles in the one
        // second. Adding h to the phase keeps their peaks from lining up.
        for (int h = 1; h <= 6; ++h) v += std::sin(kTau * 25 * h * t + h) / h;
        // The sixth power narrows the swell into a short thump: midway between peak and trough,
        // 0.5 drops to about 0.016.
        const double pulse = std::pow(0.5 + 0.5 * std::cos(kTau * 50 * t), 6);
        return v * (0.6 + 0.4 * pulse) + 0.25 * lp(n.Next()) * pulse;
    });
    Finish(b, 0.7, true);
    return b;
}

// Two seconds, one wail: the carrier averages 900 Hz, so the phase closes and it loops.
Buffer Siren() {
    double phase = 0;
    Buffer b = Make(2.0, [&](double t, int) {
        // Sweeps from 600 Hz up to 1200 Hz and back over the two seconds. Both the sweep length
        // and the average must suit the clip length: 900 Hz for 2 s is 1800 whole cycles.
        const double f = 900 - 300 * std::cos(kTau * 0.5 * t);
        const double v = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        phase += kTau * f / kRate;
        return v;
    });
    Finish(b, 0.6, true);
    return b;
}

// Blends the last `fade` seconds into the first, so a clip of `seconds` plays back to back
// without a click. The buffer is made `fade` longer than it ends up.
Buffer Seamless(double seconds, double fade, const std::function<double(double t, int i)>& fn) {
    Buffer b = Make(seconds + fade, fn);
    const size_t n = static_cast<size_t>(std::lround(seconds * kRate));
    // The surplus samples form the tail to blend: 5 s plus 0.5 s leaves 11025. The fade must not
    // be longer than the clip.
    const size_t f = b.size() - n;
    for (size_t i = 0; i < f; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(f);
        // At i = 0 this is wholly b[n], the sample that followed b[n - 1] when the sound was
        // generated, so the jump from the end back to the start is continuous. The weight then
        // shifts to the original opening.
        b[i] = b[i] * w + b[n + i] * (1 - w);
    }
    // The tail now lives in the opening, so it is cut off.
    b.resize(n);
    return b;
}

// Distant traffic: rumbling low noise under a slowly wandering engine drone.
Buffer TrafficHum(uint32_t seed, double drone) {
    Noise n(seed);
    LowPass rumble(180), body(420);
    double phase = 0;
    Buffer b = Seamless(5, 0.5, [&](double t, int) {
        // The drone drifts by 6% either way: 62 Hz moves between about 58 and 66 Hz.
        const double f = drone * (1 + 0.06 * std::sin(kTau * 0.21 * t));
        phase += kTau * f / kRate;
        // The volume moves between 0.5 and 1. Using the seed as a phase offset makes clips with
        // different seeds swell at different moments.
        const double swell = 0.75 + 0.25 * std::sin(kTau * 0.13 * t + seed);
        return swell * (0.8 * rumble(n.Next()) + 0.35 * body(n.Next())) + 0.12 * std::sin(phase);
    });
    Finish(b, 0.6, true);
    return b;
}

// A crowd in the park: voice-band noise with syllable-rate swells from several talkers.
Buffer CrowdMurmur() {
    Noise n(53);
    LowPass lo(1400);
    HighPass hi(250);
    Buffer b = Seamless(5, 0.5, [&](double t, int) {
        double talk = 0;
        const double rates[] = {3.1, 4.3, 5.2, 3.7};
        // Keeping only the positive half of each sine gives every talker pauses. The unequal rates
        // and offsets stop them from speaking in step.
        for (int k = 0; k < 4; ++k) talk += std::max(0.0, std::sin(kTau * rates[k] * t + k * 1.7));
        return (0.4 + 0.25 * talk) * lo(hi(n.Next()));
    });
    Finish(b, 0.5, true);
    return b;
}

// The park fountain: bright splashing water.
Buffer Fountain() {
    Noise n(61);
    HighPass hi(900);
    LowPass lo(5000);
    Buffer b = Seamless(4, 0.4, [&](double t, int) {
        // Two slow waves multiplied give an uneven ripple, with the gain staying between 0.6 and
        // 1.
        const double ripple = 0.8 + 0.2 * std::sin(kTau * 1.3 * t) * std::sin(kTau * 0.7 * t);
        return ripple * lo(hi(n.Next()));
    });
    Finish(b, 0.5, true);
    return b;
}

// 120 BPM, four bars of 4/4 (8 s): kick on the beats, hats on the off-beats, a bass line.
constexpr double kBpm = 120;
Buffer MusicLoop() {
    const double beat = 60 / kBpm;
    const int beats = 16;
    Buffer b(static_cast<size_t>(std::lround(beats * beat * kRate)), 0.0);
    // Mixes a note into the buffer on top of what is there. Samples past the end are dropped, not
    // wrapped to the start.
    auto add = [&](double start, double length, const std::function<double(double)>& fn) {
        const size_t s = static_cast<size_t>(std::lround(start * kRate));
        const size_t n = static_cast<size_t>(length * kRate);
        for (size_t i = 0; i < n && s + i < b.size(); ++i) b[s + i] += fn(static_cast<double>(i) / kRate);
    };
    Noise n(71);
    const double bass[] = {55.0, 55.0, 65.41, 49.0};  // A1 A1 C2 G1, a bar each
    for (int k = 0; k < beats; ++k) {
        const double at = k * beat;
        add(at, 0.3, [](double t) {
            return std::sin(kTau * (50 + 80 * std::exp(-t / 0.03)) * t) * std::exp(-t / 0.12);
        });
        add(at + beat / 2, 0.05, [&](double t) { return 0.25 * n.Next() * std::exp(-t / 0.012); });
        // One bass note per four beats. The index stays within the four entries only while beats
        // is at most 16.
        const double f = bass[k / 4];
        add(at, beat * 0.9, [f](double t) {
            const double saw = 2 * (f * t - std::floor(f * t + 0.5));
            // The 10 ms ramp avoids a click at the note's start, and the 0.9 beat length leaves a
            // small gap before the next one.
            return 0.35 * saw * std::min(1.0, t / 0.01) * std::exp(-t / 0.4);
        });
    }
    Finish(b, 0.8, true);
    return b;
}


// Two-pole resonator: one vocal formant.
struct Resonator {
    double b0, a1, a2, y1 = 0, y2 = 0;
    Resonator(double freq, double bandwidth) {
        // The bandwidth sets the pole radius, always below 1 for a positive bandwidth, so the
        // ringing dies away. At 90 Hz r is about 0.987; a narrower band brings it closer to 1 and
        // rings longer.
        const double r = std::exp(-std::numbers::pi * bandwidth / kRate);
        a1 = 2 * r * std::cos(kTau * freq / kRate);
        a2 = -r * r;
        b0 = 1 - r;
    }
    double operator()(double x) {
        const double y = b0 * x + a1 * y1 + a2 * y2;
        // y2 must take the old y1 before y1 is overwritten.
        y2 = y1;
        y1 = y;
        return y;
    }
};

// How a voice line is spoken: syllable count and rate, pitch (Hz) and its glide over the line,
// breath noise and how hard the voice is pushed.
struct Speech {
    // Drives both the choice of vowels and the breath noise, so changing it alters the whole line.
    uint32_t seed;
    int syllables;
    double rate;
    double pitch;
    // A fraction of pitch reached by the end of the line: -0.1 ends 10% lower, 0.1 ends 10%
    // higher.
    double glide;
    double breath;
    double effort;
};

// A wordless voiced line: a glottal buzz through vowel formants, one vowel per syllable, so it
// reads as talk without any language in it.
Buffer Voice(const Speech& sp) {
    static const double kVowels[][3] = {{800, 1200, 2500}, {500, 1800, 2500}, {300, 2300, 3000},
                                        {500, 900, 2400},  {350, 800, 2300}};
    Noise n(sp.seed);
    const double syllable = 1.0 / sp.rate;
    // The extra 0.1 s is a silent tail, since env is zero once the last syllable is over. Four
    // syllables at 4.5 per second last about 0.99 s.
    const double length = sp.syllables * syllable + 0.1;
    std::vector<int> vowels;
    // Maps -1..1 to the indices 0 to 4: the top value gives 4.998, which truncates to 4. A sixth
    // vowel would need a new factor.
    for (int k = 0; k < sp.syllables; ++k) vowels.push_back(static_cast<int>((n.Next() + 1) * 2.499));
    std::vector<Resonator> f;
    int current = -1;
    double phase = 0;
    HighPass hp(120);
    return Make(length, [&](double t, int) {
        // In the tail t / syllable runs past the last syllable, so k is held there.
        const int k = std::min(sp.syllables - 1, static_cast<int>(t / syllable));
        // current starts at -1, so the resonators are filled on the first sample, before they are
        // used. Later refills clear their ringing at a syllable boundary, where env is near zero.
        if (k != current) {
            current = k;
            const double* v = kVowels[vowels[static_cast<size_t>(k)]];
            f = {Resonator(v[0], 90), Resonator(v[1], 110), Resonator(v[2], 160)};
        }
        const double local = (t - k * syllable) / syllable;
        // The power of 0.6 broadens the half sine, so a syllable stays loud for longer between its
        // quiet ends.
        const double env = local < 1 ? std::pow(std::sin(std::numbers::pi * std::min(1.0, local)), 0.6) : 0;
        const double pitch = sp.pitch * (1 + sp.glide * t / length) * (1 + 0.02 * std::sin(kTau * 5.5 * t));
        // Phase is counted in cycles here, not radians, so its fractional part is the position
        // within one glottal pulse.
        phase += pitch / kRate;
        const double frac = phase - std::floor(phase);
        // A pushed voice has a sharper pulse: more of its energy in the upper formants.
        const double pulse = std::pow(1 - frac, 1 + 2 * sp.effort) * 2 - 1;
        const double source = pulse + sp.breath * n.Next();
        double v = 0;
        // Effort also raises the upper formants: the gains are 1, 0.63 and 0.34 at effort 0.1, and
        // 1, 0.9 and 0.7 at effort 1.
        const double gains[] = {1.0, 0.6 + 0.3 * sp.effort, 0.3 + 0.4 * sp.effort};
        // The three resonators run side by side on the same source and their outputs are summed.
        for (int i = 0; i < 3; ++i) v += gains[i] * f[static_cast<size_t>(i)](source);
        return hp(v) * env;
    });
}

// A dance-floor song: kick on every beat, off-beat hats and a four-bar bassline, `beats` long
// so it outlasts the notes placed on it.
Buffer DanceSong(double bpm, int beats, uint32_t seed, double root) {
    const double beat = 60 / bpm;
    Buffer b(static_cast<size_t>(std::lround(beats * beat * kRate)), 0.0);
    auto add = [&](double start, double length, const std::function<double(double)>& fn) {
        const size_t s = static_cast<size_t>(std::lround(start * kRate));
        const size_t n = static_cast<size_t>(length * kRate);
        for (size_t i = 0; i < n && s + i < b.size(); ++i) b[s + i] += fn(static_cast<double>(i) / kRate);
    };
    Noise n(seed);
    const double steps[] = {1.0, 1.0, 1.189, 0.891};  // root, root, minor third up, a tone down
    for (int k = 0; k < beats; ++k) {
        const double at = k * beat;
        add(at, 0.25, [](double t) { return std::sin(kTau * (50 + 90 * std::exp(-t / 0.025)) * t) * std::exp(-t / 0.1); });
        add(at + beat / 2, 0.05, [&](double t) { return 0.25 * n.Next() * std::exp(-t / 0.01); });
        // Wraps after 16 beats, so songs longer than four bars return to the root. With 18 beats,
        // the last two play the root again.
        const double f = root * steps[(k / 4) % 4];
        add(at, beat * 0.8, [f](double t) {
            const double saw = 2 * (f * t - std::floor(f * t + 0.5));
            return 0.3 * saw * std::min(1.0, t / 0.01) * std::exp(-t / 0.3);
        });
        // A soft pluck two octaves above the bass on every second beat: 220 Hz over a 55 Hz root.
        if (k % 2 == 1) add(at, 0.15, [&, f](double t) { return 0.15 * std::sin(kTau * f * 4 * t) * std::exp(-t / 0.05); });
    }
    Finish(b, 0.8, false);
    return b;
}

// A short tone: the count-in beeps and the note hit.
Buffer Beep(double freq, double seconds, double decay) {
    return Make(seconds, [=](double t, int) { return std::sin(kTau * freq * t) * std::exp(-t / decay); });
}

// A falling buzz for a missed note.
Buffer MissBuzz() {
    return Make(0.25, [](double t, int) {
        // Because f is multiplied by t again in the sine, the pitch heard falls twice as fast as
        // f, from 220 Hz to about 70 Hz at the end.
        const double f = 220 - 300 * t;
        // Taking only the sine's sign makes a square wave, which gives the buzz.
        return (std::sin(kTau * f * t) > 0 ? 0.6 : -0.6) * std::exp(-t / 0.1);
    });
}

// A rising three-note fanfare for the song's end.
Buffer Fanfare() {
    return Make(0.9, [](double t, int) {
        const double f = t < 0.3 ? 523.25 : t < 0.6 ? 659.25 : 783.99;
        // Restarts the decay every 0.3 s so each note is struck afresh. It has to match the note
        // boundaries in the line above.
        const double local = std::fmod(t, 0.3);
        return 0.6 * std::sin(kTau * f * t) * std::exp(-local / 0.2);
    });
}

// An arcade blast: filtered noise over a falling square, longer for bigger explosions.
Buffer ArcadeBlast(uint32_t seed, double seconds, double cutoff) {
    Noise n(seed);
    LowPass lp(cutoff);
    return Make(seconds, [&](double t, int) {
        // The fall of the square and the decay of the envelope both scale with seconds, so a
        // longer blast is stretched and not just followed by silence.
        const double f = 180 * std::exp(-t / (seconds * 0.4));
        const double square = std::sin(kTau * f * t) > 0 ? 0.35 : -0.35;
        return (lp(n.Next()) + square) * Env(t, 0.002, seconds * 0.3);
    });
}

// A rising two-note chime for a caught coin.
Buffer CoinChime() {
    return Make(0.25, [](double t, int) {
        // The pitch steps up after 70 ms while the decay runs on through both notes, unlike
        // Fanfare, where it restarts.
        const double f = t < 0.07 ? 988 : 1319;
        return (std::sin(kTau * f * t) > 0 ? 0.5 : -0.5) * std::exp(-t / 0.1);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "content/audio";
    std::error_code ec;
    // With ec this does not throw. If the folder cannot be made, the writes below fail and are
    // reported one by one.
    std::filesystem::create_directories(dir, ec);
    struct Sound {
        const char* name;
        Buffer buffer;
        // Tells main that the buffer is already at its final level; it is not stored in the WAV
        // file.
        bool loops;
    };
    std::vector<Sound> sounds = {
        {"click.wav", Click(), false},
        {"punch.wav", Punch(), false},
        {"shot.wav", Shot(), false},
        {"footstep_1.wav", Footstep(31, 700), false},
        {"footstep_2.wav", Footstep(37, 900), false},
        {"door_open.wav", DoorOpen(), false},
        {"door_close.wav", DoorClose(), false},
        {"crash.wav", Crash(), false},
        {"engine_loop.wav", EngineLoop(), true},
        {"siren_loop.wav", Siren(), true},
        {"music_loop_120bpm.wav", MusicLoop(), true},
        {"ambience_traffic_1.wav", TrafficHum(41, 62), true},
        {"ambience_traffic_2.wav", TrafficHum(43, 71), true},
        {"ambience_crowd.wav", CrowdMurmur(), true},
        {"ambience_fountain.wav", Fountain(), true},
        {"talk_calm_1.wav", Voice({101, 4, 4.5, 120, -0.1, 0.05, 0.1}), false},
        {"talk_calm_2.wav", Voice({103, 5, 5.0, 135, -0.15, 0.05, 0.1}), false},
        {"talk_calm_3.wav", Voice({107, 3, 4.0, 210, 0.1, 0.08, 0.1}), false},
        {"talk_calm_4.wav", Voice({109, 6, 5.5, 190, -0.05, 0.06, 0.15}), false},
        {"talk_shout_1.wav", Voice({113, 2, 3.0, 230, -0.2, 0.2, 0.9}), false},
        {"talk_shout_2.wav", Voice({127, 3, 3.5, 260, -0.25, 0.25, 0.9}), false},
        {"talk_shout_3.wav", Voice({131, 2, 2.5, 320, -0.15, 0.2, 1.0}), false},
        {"talk_pain_1.wav", Voice({137, 1, 1.6, 340, -0.45, 0.3, 1.0}), false},
        {"talk_pain_2.wav", Voice({139, 1, 1.3, 280, -0.4, 0.35, 1.0}), false},
        {"dance_song_100bpm.wav", DanceSong(100, 18, 101, 55.0), false},
        {"dance_song_120bpm.wav", DanceSong(120, 20, 102, 49.0), false},
        {"dance_song_128bpm.wav", DanceSong(128, 22, 103, 61.74), false},
        {"dance_count.wav", Beep(660, 0.2, 0.06), false},
        {"dance_go.wav", Beep(990, 0.4, 0.12), false},
        {"dance_hit.wav", Beep(1320, 0.12, 0.03), false},
        {"dance_miss.wav", MissBuzz(), false},
        {"dance_complete.wav", Fanfare(), false},
        {"flappy_jump.wav", Beep(880, 0.1, 0.03), false},
        {"flappy_score.wav", Beep(1560, 0.15, 0.04), false},
        {"flappy_gameover.wav", Beep(220, 0.5, 0.2), false},
        {"plane_shot.wav", Beep(1760, 0.06, 0.015), false},
        {"plane_enemy_hit.wav", Beep(440, 0.08, 0.02), false},
        {"plane_enemy_explode.wav", ArcadeBlast(211, 0.45, 1800), false},
        {"plane_damage.wav", MissBuzz(), false},
        {"plane_explode.wav", ArcadeBlast(223, 1.0, 1200), false},
        {"plane_coin.wav", CoinChime(), false},
        {"plane_button.wav", Beep(1175, 0.08, 0.03), false},
    };
    int failed = 0;
    for (auto& s : sounds) {
        // Looping buffers were finished by their own functions at levels from 0.5 to 0.8, and a
        // second pass here would fade their ends.
        if (!s.loops) Finish(s.buffer, 0.8, false);
        // One failed write does not stop the others; it only lowers the count printed and makes
        // the exit code 1.
        if (!WriteWav(dir / s.name, s.buffer)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (dir / s.name).string().c_str());
            ++failed;
        }
    }
    std::printf("soundgen: wrote %zu sounds to %s\n", sounds.size() - failed, dir.string().c_str());
    return failed ? 1 : 0;
}
