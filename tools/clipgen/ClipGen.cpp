// Generates content/anim: the mannequin skeleton, body masks, keyframed clips and mixers; and the
// pedestrians' skinned bodies (meshes/npc) with a palette texture per skin (textures/npc/palettes).
// Deterministic: the same program writes the same files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/DirectionalMixer.h"
#include "engine/anim/MannequinRenderer.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Value.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include "tools/common/OneLineJson.h"

namespace fs = std::filesystem;
using namespace engine;
using namespace engine::bones;

namespace {

// Set once by main before a generator runs. Addresses such as anim/masks/Hit.json are joined to it
// for writing, and Palettes also reads its input below it.
fs::path g_root;
// Files written so far, counted by Write, WriteText and Palettes and printed by main at the end. A
// new writer has to add to it as well, or the reported total falls short.
int g_written = 0;

// Snaps v to the nearest multiple of step, halves going away from zero. Adding 0.0f turns a
// negative zero into a plain one: -0.04 at step 0.1 rounds to -0, and the sum gives 0, so the sign
// of a vanishing angle never reaches the files.
float Round(float v, float step) {
    return std::round(v / step) * step + 0.0f;
}

// Numbers at 6 significant digits (keys were rounded already).
std::string Number(double v) {
    // The longest result, a sign, six digits, a point and an exponent, stays well below 32
    // characters. Six digits also hide the float's tail: 0.15f widened to double is 0.150000006,
    // yet prints as 0.15.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return std::string(buf) == "-0" ? "0" : buf;
}

// Puts a value on one line, with its numbers going through Number. Write uses it both for whole
// fields and for single records of a list.
std::string Text(const Value& v) {
    return gridtown::tools::OneLineJson(v, Number, ",");
}

// One field per line, and one line per element of a list of records, so diffs stay readable.
void Write(const std::string& address, const TypeInfo& type, const void* asset) {
    // Serialises an asset through its type description and lays out the outer levels by hand. With
    // vectors not written as objects, a list of them fails the IsObject test below and stays on
    // one line, while a list of records such as curves is spread out.
    WriteContext ctx;
    ctx.vectorsAsObjects = false;
    const Value fields = type.WriteFields(asset, ctx);
    std::string out = "{\"type\": " + Value(type.Name()).ToJson() + ", \"fields\": {\n";
    bool first = true;
    for (const auto& [k, m] : fields.Members()) {
        out += first ? "  " : ",\n  ";
        first = false;
        out += Value(k).ToJson() + ": ";
        // The size test comes first because At(0) needs an element, so an empty list takes the
        // one-line branch. Only the first element decides the layout, which assumes that a list
        // does not mix records with plain values.
        if (m.IsArray() && m.Size() > 0 && m.At(0).IsObject()) {
            out += "[\n";
            for (size_t i = 0; i < m.Size(); ++i)
                out += "    " + Text(m.At(i)) + (i + 1 < m.Size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += Text(m);
        }
    }
    out += "\n}}\n";
    const fs::path file = g_root / address;
    // Opening an output stream does not create missing folders, so the path has to exist first. An
    // existing file of the same name is replaced.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << out;
    ++g_written;
}

// A pose: local Euler rotations (degrees) of some bones, and optionally a hips offset.
struct Pose {
    // Keyed by bone name. A bone missing here is not left alone in a clip: if another key of the
    // clip turns it, MakeClip writes a zero rotation for this pose.
    std::map<std::string, glm::vec3> rot;
    // Tells a hips offset that was asked for from the default below. Without it in at least one
    // key, a clip gets no position track at all. The default height of 0.95 is the standing
    // height, repeated in MakeClip and Stride, so the three must change together.
    bool hasHips = false;
    glm::vec3 hips{0, 0.95f, 0};
    // Adds to what the bone already has, starting from zero for a new one, so poses can be built
    // in layers: Guard leans the spine by 8, and the kick's R(Spine, -15) leaves it at -7. To
    // replace an angle, assign to rot directly. Returns the pose for chaining.
    Pose& R(const char* bone, float x, float y = 0, float z = 0) {
        rot[bone] += glm::vec3(x, y, z);
        return *this;
    }
    // Unlike R, this replaces the offset instead of adding to it, so the last call wins. The
    // values are a position with y as height, not a distance from standing.
    Pose& H(float x, float y, float z) {
        hasHips = true;
        hips = {x, y, z};
        return *this;
    }
};

// A pose at a time in seconds from the clip's start. MakeClip keeps keys in the order given and
// does not sort them, so callers list them by rising time.
struct Key {
    float t;
    Pose pose;
};

// Turns whole-body keys into one curve per bone. It first collects every bone that any key
// mentions, then gives each of them a value at every key time, so all curves of a clip share the
// same times. Curves are appended, so the clip passed in should have none yet.
void MakeClip(AnimationClip& clip, float length, bool loop, const std::vector<Key>& keys) {
    clip.length = length;
    clip.loop = loop;
    std::vector<std::string> names;
    bool anyHips = false;
    for (const Key& k : keys) {
        anyHips |= k.pose.hasHips;
        for (const auto& [bone, _] : k.pose.rot)
            if (std::find(names.begin(), names.end(), bone) == names.end()) names.push_back(bone);
    }
    // A clip may move the hips without turning them. The position track lives in the hips' curve,
    // so that curve has to exist even when no key rotates the bone.
    if (anyHips && std::find(names.begin(), names.end(), Hips) == names.end()) names.push_back(Hips);
    // Bones in skeleton order, so files read top to bottom.
    const auto skeleton = Skeleton::Mannequin();
    // The names were gathered in order of first appearance, and alphabetically within a pose.
    // Sorting by skeleton index makes the curve order independent of which key mentions a bone
    // first.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return skeleton->Find(a) < skeleton->Find(b);
    });
    for (const std::string& bone : names) {
        BoneCurve c;
        c.bone = bone;
        for (const Key& k : keys) {
            c.times.push_back(Round(k.t, 0.001f));
            auto it = k.pose.rot.find(bone);
            // A bone this key does not mention goes to zero here, not to an interpolation of its
            // neighbours. In jump_launch the empty first pose therefore pins every bone of the
            // crouch to rest at time 0.
            glm::vec3 e = it == k.pose.rot.end() ? glm::vec3(0) : it->second;
            c.rotations.push_back({Round(e.x, 0.1f), Round(e.y, 0.1f), Round(e.z, 0.1f)});
            if (bone == Hips && anyHips) {
                // A key without its own offset stands at 0.95 when another key moves the hips. In
                // jump_launch this gives heights of 0.95, 0.75 and 0.95, although only the crouch
                // sets one.
                const glm::vec3 h = k.pose.hasHips ? k.pose.hips : glm::vec3(0, 0.95f, 0);
                c.positions.push_back({Round(h.x, 0.001f), Round(h.y, 0.001f), Round(h.z, 0.001f)});
            }
        }
        clip.curves.push_back(std::move(c));
    }
}

// The address carries no extension: ".json" is added here, and mixers and libraries name clips by
// the same bare address. Events are stored as given, without rounding or sorting.
void Clip(const std::string& address, float length, bool loop, const std::vector<Key>& keys,
          std::vector<ClipEvent> events = {}) {
    AnimationClip clip;
    MakeClip(clip, length, loop, keys);
    clip.events = std::move(events);
    Write(address + ".json", AnimationClip::StaticType(), &clip);
}

// A cycle sampled at n keys over one period; phase runs 0..2pi.
std::vector<Key> Cycle(float length, int n, const std::function<Pose(float phase)>& at) {
    // Includes both ends, so n steps give n + 1 keys: with n = 8 there are nine, 45 degrees of
    // phase apart. The last key has phase 2pi and so repeats the first pose, which is what lets
    // the loop close without a jump. The callback runs before this returns, so callers may capture
    // locals by reference.
    std::vector<Key> keys;
    for (int i = 0; i <= n; ++i) {
        const float f = static_cast<float>(i) / n;
        keys.push_back({f * length, at(f * 6.2831853f)});
    }
    return keys;
}

// Locomotion: stride (leg swing degrees), knee, arm swing, lean, bounce; dir: 0 fwd, 1 back,
// 2 left, 3 right.
Pose Stride(float ph, float stride, float knee, float arms, float lean, float bounce, int dir) {
    // Everything follows one sine and cosine of the phase, so the limbs stay in step. A negative x
    // angle swings a limb forward. For a forward walk at a quarter cycle, the left leg is at -25
    // and the right at 25, while the left arm is at 18 and the right at -18, opposite to the legs.
    // Walking backward flips the sign of the legs, arms and lean.
    Pose p;
    const float s = std::sin(ph), c = std::cos(ph);
    const float back = dir == 1 ? -1.0f : 1.0f;
    if (dir <= 1) {
        p.R(LeftUpperLeg, -stride * s * back).R(RightUpperLeg, stride * s * back);
    } else {
        // Sideways steps: legs open and close about Z, the body turned a little toward the step.
        const float side = dir == 2 ? -1.0f : 1.0f;
        // The max terms let one leg open at a time: the left in the first half of the cycle, the
        // right in the second. With a run's stride of 40 a leg opens by at most 20 degrees and
        // swings by at most 12.
        p.R(LeftUpperLeg, -stride * 0.3f * s, 0, side * stride * 0.5f * std::max(0.0f, s));
        p.R(RightUpperLeg, stride * 0.3f * s, 0, side * stride * 0.5f * std::max(0.0f, -s));
        p.R(Spine, 0, side * 10);
    }
    // The knees take turns, each bending during its own half of the cycle, and keep 5 degrees at
    // all times so a leg is never quite straight. For a walk, the left knee peaks at 35 + 5 = 40
    // at half a cycle while the right one is at 5.
    p.R(LeftLowerLeg, knee * std::max(0.0f, -c) + 5).R(RightLowerLeg, knee * std::max(0.0f, c) + 5);
    p.R(LeftUpperArm, arms * s * back, 0, -6).R(RightUpperArm, -arms * s * back, 0, 6);
    p.R(LeftLowerArm, -15 - arms * 0.5f).R(RightLowerArm, -15 - arms * 0.5f);
    // For sideways steps the spine already has its turn from above, and R adds the lean to it.
    p.R(Spine, lean * back).R(Chest, 0, 4 * s);
    // Doubling the phase gives two dips per cycle, one for each step. A walk with a bounce of 0.02
    // is at 0.93 at phase 0 and at 0.95 a quarter cycle later. The bounce only lowers the hips and
    // never lifts them above standing height.
    p.H(0, 0.95f - bounce * (0.5f + 0.5f * std::cos(2 * ph)), 0);
    return p;
}

// Standing with the arms slightly out, and a breathing swing that the head partly counters.
// Idle(0, 0) has no motion and serves throughout as the neutral standing pose. Idle(1.5, ...) is
// close to the peak of a breath, since sin(1.5) is about 0.997. No hips offset is set.
Pose Idle(float ph, float breathe) {
    Pose p;
    p.R(Spine, breathe * std::sin(ph)).R(Chest, breathe * 0.5f * std::sin(ph));
    p.R(LeftUpperArm, 0, 0, -5).R(RightUpperArm, 0, 0, 5).R(LeftLowerArm, -8).R(RightLowerArm, -8);
    p.R(Head, -breathe * 0.5f * std::sin(ph));
    return p;
}

// The fighting stance that the punches and the kick start from and return to. Its hips are at 0.9,
// below standing height, so variations on it should go through Sway or copy it, or they rise.
Pose Guard() {
    Pose p;
    p.R(LeftUpperArm, -50, 0, -15).R(LeftLowerArm, -110).R(RightUpperArm, -40, 0, 15).R(RightLowerArm, -120);
    p.R(Spine, 8).R(LeftUpperLeg, -15).R(LeftLowerLeg, 20).R(RightUpperLeg, 10).R(RightLowerLeg, 15);
    p.H(0, 0.9f, 0);
    return p;
}

Pose RifleHold() {
    Pose p;
    p.R(RightUpperArm, -60, 0, 20).R(RightLowerArm, -60).R(LeftUpperArm, -80, 30, -10).R(LeftLowerArm, -30);
    p.R(Spine, 4).R(Chest, 0, 10);
    return p;
}

// The thigh's -85 and the knee's 85 cancel, so the shins hang straight down. The hips height
// belongs to these angles: changing the legs means changing it too.
Pose Seated() {
    Pose p;
    p.R(LeftUpperLeg, -85).R(RightUpperLeg, -85).R(LeftLowerLeg, 85).R(RightLowerLeg, 85);
    p.R(LeftUpperArm, -55).R(RightUpperArm, -55).R(LeftLowerArm, -30).R(RightLowerArm, -30);
    p.H(0, 0.55f, 0);
    return p;
}

// Turning the hips lays the whole body down, because the other bones hang from them; the offset of
// 0.15 then brings it close to the ground. The clips dead and getup_back share this pose, so one
// ends where the other begins.
Pose LyingBack() {
    Pose p;
    p.R(Hips, -90).R(LeftUpperArm, 0, 0, -30).R(RightUpperArm, 0, 0, 30);
    p.H(0, 0.15f, 0);
    return p;
}

Pose LyingFace() {
    Pose p;
    p.R(Hips, 90).R(LeftUpperArm, -20, 0, -40).R(RightUpperArm, -20, 0, 40).R(Head, -30);
    p.H(0, 0.15f, 0);
    return p;
}

// Blends angle by angle, counting a bone missing from one pose as zero there: at t = 0.5, a bone
// only a turns keeps half its angle. Hips blend even when only one pose sets them, the other
// counting as 0.95, so standing mixed halfway with Seated gives (0.95 + 0.55) / 2 = 0.75.
Pose Mix(const Pose& a, const Pose& b, float t) {
    Pose out;
    for (const auto& [k, v] : a.rot) out.rot[k] = v * (1 - t);
    for (const auto& [k, v] : b.rot) out.rot[k] += v * t;
    out.hasHips = a.hasHips || b.hasHips;
    out.hips = glm::mix(a.hips, b.hips, t);
    return out;
}

// A held pose with a little motion blended in: the hips stay where the held pose has them, so a
// looping seated or guarded clip never rises toward standing height between its end keys.
Pose Sway(const Pose& held, const Pose& motion, float t) {
    // The rotations are a true blend, so the held pose gives up a share t. Guard's left forearm at
    // -110, swayed by 0.1 toward Idle's -8, becomes -99.8. A plain Mix would also lift the hips
    // from 0.9 to 0.905.
    Pose out = Mix(held, motion, t);
    out.hasHips = held.hasHips;
    out.hips = held.hips;
    return out;
}

// A held pose with small rotations added on top of it.
Pose Over(Pose held, const Pose& offsets) {
    // Works on its own copy, so the caller's pose stays as it was. Nothing is scaled down here,
    // unlike in Sway, and a hips offset in the second pose is ignored.
    for (const auto& [k, v] : offsets.rot) held.rot[k] += v;
    return held;
}

void Locomotion() {
    const char* dirs[] = {"forward", "backward", "left", "right"};
    // The index doubles as the dir argument of Stride, so the order of the names above has to
    // match its codes.
    for (int d = 0; d < 4; ++d) {
        const std::string n = dirs[d];
        Clip("anim/character/walk_" + n, 1.0f, true,
             Cycle(1.0f, 8, [&](float ph) { return Stride(ph, 25, 35, 18, 3, 0.02f, d); }));
        Clip("anim/character/run_" + n, 0.7f, true,
             Cycle(0.7f, 8, [&](float ph) { return Stride(ph, 40, 80, 35, 10, 0.05f, d); }));
    }
    Clip("anim/character/sprint", 0.55f, true,
         Cycle(0.55f, 8, [](float ph) { return Stride(ph, 55, 100, 50, 18, 0.06f, 0); }));
    Clip("anim/character/idle", 3.0f, true, Cycle(3.0f, 4, [](float ph) { return Idle(ph, 2); }));
    Clip("anim/character/flee", 0.6f, true, Cycle(0.6f, 8, [](float ph) {
             Pose p = Stride(ph, 50, 90, 0, 15, 0.05f, 0);
             // R adds, so the upper arms are cleared first and end at exactly -150. The forearms
             // are not cleared: Stride leaves them at -15, and the -60 below brings them to -75.
             p.rot.erase(LeftUpperArm);
             p.rot.erase(RightUpperArm);
             p.R(LeftUpperArm, -150, 0, -20)
                 .R(RightUpperArm, -150, 0, 20)
                 .R(LeftLowerArm, -60)
                 .R(RightLowerArm, -60);
             return p;
         }));

    // Pairs clips with fixed points purely by position, so each caller lists idle, forward, left,
    // right, backward in that order and gives no more than five. Clips are named by address only
    // and may be written before or after the mixer.
    auto mixer = [](const std::string& address, const std::vector<std::string>& clips) {
        DirectionalMixer m;
        const glm::vec2 points[] = {
            {0, 0}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}};  // idle, forward, left, right, backward
        for (size_t i = 0; i < clips.size(); ++i) m.children.push_back({clips[i], points[i]});
        Write(address + ".json", DirectionalMixer::StaticType(), &m);
    };
    mixer("anim/character/move_mixer",
          {"anim/character/idle", "anim/character/run_forward", "anim/character/run_left",
           "anim/character/run_right", "anim/character/run_backward"});
    mixer("anim/character/walk_mixer",
          {"anim/character/idle", "anim/character/walk_forward", "anim/character/walk_left",
           "anim/character/walk_right", "anim/character/walk_backward"});
    mixer("anim/character/melee_mixer",
          {"anim/hands/guard", "anim/character/walk_forward", "anim/character/walk_left",
           "anim/character/walk_right", "anim/character/walk_backward"});
}

// The clips of a jump share poses where they meet. The air loop begins and ends in the tuck from
// which both landings start, and the running launch begins with the same stride pose on which the
// running landing ends. Changing one side of such a pair opens a visible jump.
void Jumps() {
    Pose crouch;
    crouch.R(LeftUpperLeg, -40)
        .R(RightUpperLeg, -40)
        .R(LeftLowerLeg, 70)
        .R(RightLowerLeg, 70)
        .R(Spine, 20)
        .H(0, 0.75f, 0);
    Pose up;
    up.R(LeftUpperArm, -120, 0, -10).R(RightUpperArm, -120, 0, 10).R(LeftUpperLeg, 5).R(RightUpperLeg, 5);
    Pose tuck;
    tuck.R(LeftUpperLeg, -60).R(RightUpperLeg, -40).R(LeftLowerLeg, 80).R(RightLowerLeg, 60);
    tuck.R(LeftUpperArm, -60, 0, -30).R(RightUpperArm, -60, 0, 30);
    Pose flail;
    flail.R(LeftUpperArm, -20, 0, -70).R(RightUpperArm, -20, 0, 70).R(LeftUpperLeg, -20).R(RightUpperLeg, 10);
    flail.R(LeftLowerLeg, 30).R(RightLowerLeg, 40);
    Pose flail2 = flail;
    // The offsets swap the legs: the left goes from -20 to 10 and the right from 10 to -20. The
    // arms rise from 70 to 100 degrees out, so falling alternates between two mirrored leg
    // positions.
    flail2.R(LeftUpperArm, 0, 0, -30).R(RightUpperArm, 0, 0, 30).R(LeftUpperLeg, 30).R(RightUpperLeg, -30);
    Clip("anim/character/jump_launch", 0.4f, false, {{0, Pose()}, {0.2f, crouch}, {0.4f, up}});
    Clip("anim/character/run_jump_launch", 0.3f, false,
         {{0, Stride(0, 40, 80, 35, 10, 0, 0)},
          {0.15f, crouch},
          {0.3f, Mix(up, Stride(1.5f, 50, 60, 30, 10, 0, 0), 0.5f)}});
    Clip("anim/character/jump_air", 0.8f, true, {{0, tuck}, {0.4f, Mix(tuck, up, 0.3f)}, {0.8f, tuck}});
    Clip("anim/character/falling", 0.6f, true, {{0, flail}, {0.3f, flail2}, {0.6f, flail}});
    Clip("anim/character/jump_land", 0.4f, false, {{0, tuck}, {0.1f, crouch}, {0.4f, Pose()}});
    Clip("anim/character/run_jump_land", 0.3f, false,
         {{0, tuck}, {0.1f, crouch}, {0.3f, Stride(0, 40, 80, 35, 10, 0, 0)}});
}

void Melee() {
    Pose g = Guard();
    Pose jabL = g;
    // Assigned rather than added, because the punching arm must leave the guard's bent angles:
    // adding to the forearm's -110 would not straighten it. The chest turn below is added, as the
    // guard leaves the chest at zero.
    jabL.rot[LeftUpperArm] = {-90, 0, -5};
    jabL.rot[LeftLowerArm] = {-5, 0, 0};
    jabL.R(Chest, 0, 20);
    Pose jabR = g;
    jabR.rot[RightUpperArm] = {-90, 0, 5};
    jabR.rot[RightLowerArm] = {-5, 0, 0};
    jabR.R(Chest, 0, -30).R(Spine, 0, -10);
    Pose kick = g;
    kick.rot[RightUpperLeg] = {-95, 0, 0};
    kick.rot[RightLowerLeg] = {5, 0, 0};
    kick.R(Spine, -15);
    // One cue shared by both punches, the kick and the three bat swings; changing it moves the cue
    // in all of them.
    const std::vector<ClipEvent> hit = {{0.5f, "hit"}};
    Clip("anim/hands/guard", 1.5f, true, {{0, g}, {0.75f, Sway(g, Idle(1.5f, 3), 0.1f)}, {1.5f, g}});
    Clip("anim/hands/punch_left", 0.5f, false, {{0, g}, {0.2f, jabL}, {0.5f, g}}, hit);
    Clip("anim/hands/punch_right", 0.6f, false, {{0, g}, {0.25f, jabR}, {0.6f, g}}, hit);
    Clip("anim/hands/kick", 0.8f, false, {{0, g}, {0.35f, kick}, {0.8f, g}}, hit);

    // Sets only the arms and no hips, so the bat clips built from it alone carry no height track.
    // bat/walk_forward depends on this too, since it lays these bones over a walking stride.
    Pose bat;
    bat.R(RightUpperArm, -30, 0, 40).R(RightLowerArm, -90).R(LeftUpperArm, -40, 0, 10).R(LeftLowerArm, -80);
    Pose wind = bat;
    wind.R(Chest, 0, 50).R(RightUpperArm, -60, 0, 30);
    Pose through = bat;
    through.R(Chest, 0, -60).R(RightUpperArm, -70).R(LeftUpperArm, -70);
    Pose overhead = bat;
    overhead.R(RightUpperArm, -150).R(LeftUpperArm, -140);
    Pose chop = bat;
    chop.R(RightUpperArm, -60).R(LeftUpperArm, -60).R(Spine, 25);
    Clip("anim/bat/idle", 2.0f, true, {{0, bat}, {1.0f, Mix(bat, Idle(1.5f, 3), 0.2f)}, {2.0f, bat}});
    Clip("anim/bat/walk_forward", 1.0f, true, Cycle(1.0f, 8, [&](float ph) {
             Pose p = Stride(ph, 25, 35, 0, 3, 0.02f, 0);
             // Assignment replaces the arms of the stride with the bat grip, while the legs,
             // spine, chest and hips keep walking. With R the grip would be added to the stride's
             // own arm angles.
             for (const auto& [k, v] : bat.rot) p.rot[k] = v;
             return p;
         }));
    Clip("anim/bat/swing_1", 0.7f, false, {{0, bat}, {0.25f, wind}, {0.45f, through}, {0.7f, bat}}, hit);
    // A Mix at 1 is simply the second pose, so this swing goes through first and then back to the
    // wind-up: swing_1 in the opposite direction.
    Clip("anim/bat/swing_2", 0.7f, false,
         {{0, bat}, {0.25f, Mix(wind, through, 1)}, {0.45f, wind}, {0.7f, bat}}, hit);
    Clip("anim/bat/swing_3", 0.9f, false, {{0, bat}, {0.35f, overhead}, {0.55f, chop}, {0.9f, bat}}, hit);
}

// All poses derive from the hold. aim replaces both arms' angles, kick adds a small recoil to aim,
// and low adds to the hold, bringing both upper arms to -30 about x. A change to RifleHold
// therefore reaches low and reach fully, but aim only through the spine and chest.
void Rifle() {
    Pose hold = RifleHold();
    Pose aim = hold;
    aim.rot[RightUpperArm] = {-85, 0, 15};
    aim.rot[RightLowerArm] = {-40, 0, 0};
    aim.rot[LeftUpperArm] = {-90, 35, 0};
    aim.rot[LeftLowerArm] = {-15, 0, 0};
    aim.R(Head, 5, 0, 0);
    Pose kick = aim;
    kick.R(RightUpperArm, -8).R(Chest, -4).R(Head, -3);
    Pose low = hold;
    low.R(RightUpperArm, 30).R(LeftUpperArm, 50);
    Pose reach = low;
    reach.rot[LeftUpperArm] = {-20, 0, -10};
    reach.rot[LeftLowerArm] = {-100, 0, 0};
    reach.R(Head, 20);
    // Despite its name, this loop keeps the rifle in the lowered pose; the raised one is in the
    // clip after it.
    Clip("anim/rifle/aim_idle", 2.0f, true, {{0, low}, {1.0f, Mix(low, Idle(1.5f, 2), 0.2f)}, {2.0f, low}});
    Clip("anim/rifle/aim", 1.0f, true, {{0, aim}, {0.5f, Mix(aim, hold, 0.05f)}, {1.0f, aim}});
    // The recoil peaks after 0.05 s and takes four times as long to settle. The clip starts and
    // ends in aim, so repeated shots join up with the aiming loop.
    Clip("anim/rifle/shot", 0.25f, false, {{0, aim}, {0.05f, kick}, {0.25f, aim}}, {{0.0f, "fire"}});
    // The support hand leaves the rifle, and the clip ends in the hold, not in the lowered pose it
    // started from.
    Clip("anim/rifle/reload", 1.6f, false,
         {{0, low}, {0.4f, reach}, {0.9f, Mix(reach, low, 0.5f)}, {1.2f, low}, {1.6f, hold}},
         {{0.6f, "magazine"}});
}

void Reactions() {
    Pose hit;
    hit.R(Spine, -15, 10)
        .R(Chest, -10)
        .R(Head, -20, -10)
        .R(LeftUpperArm, -20, 0, -30)
        .R(RightUpperArm, -10, 0, 25);
    // The blow lands fast, in 0.12 s, and fades over the rest. The empty poses at the ends put
    // every bone used by the hit back at zero.
    Clip("anim/character/hit", 0.5f, false, {{0, Pose()}, {0.12f, hit}, {0.5f, Pose()}});
    Pose hitBack;
    hitBack.R(Spine, 20).R(Chest, 10).R(Head, 15);
    Clip("anim/character/hit_back", 0.5f, false, {{0, Pose()}, {0.12f, hitBack}, {0.5f, Pose()}});

    Pose kneel;
    kneel.R(LeftUpperLeg, -10)
        .R(LeftLowerLeg, 100)
        .R(RightUpperLeg, -80)
        .R(RightLowerLeg, 90)
        .R(Spine, 30)
        .H(0, 0.55f, 0);
    // The hips sink from 0.95 through 0.55 to 0.15 while they turn onto the back only in the last
    // stretch, after the kneel. The clip does not loop and ends in the lying pose.
    Clip("anim/character/dead", 1.2f, false, {{0, Pose()}, {0.5f, kneel}, {1.2f, LyingBack()}},
         {{1.0f, "ground"}});

    Pose sit;
    sit.R(LeftUpperLeg, -90).R(RightUpperLeg, -60).R(LeftLowerLeg, 90).R(RightLowerLeg, 120).R(Spine, 40);
    sit.R(LeftUpperArm, 30).R(RightUpperArm, 30).H(0, 0.25f, -0.1f);
    Pose squat;
    squat.R(LeftUpperLeg, -80).R(RightUpperLeg, -80).R(LeftLowerLeg, 110).R(RightLowerLeg, 110).R(Spine, 35);
    squat.R(LeftUpperArm, -40).R(RightUpperArm, -40).H(0, 0.55f, 0);
    Clip("anim/character/getup_back", 2.0f, false,
         {{0, LyingBack()}, {0.6f, sit}, {1.2f, squat}, {2.0f, Idle(0, 0)}});
    // Between lying face down and kneeling: the hips have turned back from 90 to 60 degrees and
    // risen from 0.15 to 0.4, so the body lifts and straightens together.
    Pose pushUp;
    pushUp.R(Hips, 60)
        .R(LeftUpperArm, -70, 0, -20)
        .R(RightUpperArm, -70, 0, 20)
        .R(LeftLowerLeg, 60)
        .R(RightLowerLeg, 60);
    pushUp.H(0, 0.4f, 0);
    Pose kneelUp;
    kneelUp.R(LeftUpperLeg, -90)
        .R(LeftLowerLeg, 90)
        .R(RightUpperLeg, 0)
        .R(RightLowerLeg, 90)
        .R(Spine, 20)
        .H(0, 0.5f, 0);
    Clip("anim/character/getup_face", 2.0f, false,
         {{0, LyingFace()}, {0.5f, pushUp}, {1.2f, kneelUp}, {2.0f, Idle(0, 0)}});
}

void Vehicles() {
    const Pose stand = Idle(0, 0);
    const Pose seat = Seated();
    Pose reach = stand;
    reach.R(LeftUpperArm, -70, 0, -10).R(LeftLowerArm, -20).R(Spine, 10).R(Head, 0, -20);
    // Halfway between standing and sitting, so the hips are at 0.75. The same pose serves for
    // entering and leaving, with the time order reversed.
    Pose step = Mix(stand, seat, 0.5f);
    step.R(Spine, 25).R(Head, 10);
    // The driving pose, on which entering ends and leaving starts, so both join the driving loop
    // without a jump. The arms are assigned because Seated has them placed differently.
    Pose wheel = seat;
    wheel.rot[LeftUpperArm] = {-60, 0, -10};
    wheel.rot[RightUpperArm] = {-60, 0, 10};
    wheel.rot[LeftLowerArm] = {-40, 0, 0};
    wheel.rot[RightLowerArm] = {-40, 0, 0};
    Pose lookBack = wheel;
    lookBack.R(Chest, 0, 50).R(Head, 0, 40).R(RightUpperArm, 0, 0, 50);
    // The entry plays these at 5.5 / (interaction time - 1) and the exit at 5.83 / (time - 1): with
    // the car's 2 s they fill the whole entry and exit. The door cues fall where the seat opens
    // (20% of the entry) and closes (60%) the door.
    Clip("anim/character/car_enter", 11.0f, false,
         {{0, stand}, {2.4f, reach}, {6.2f, step}, {11.0f, wheel}}, {{2.3f, "door_open"}, {6.7f, "door_close"}});
    // At the car's 2 s the speed is 5.83 / (2 - 1) = 5.83, and 11.66 / 5.83 = 2 s. Entering works
    // the same way: 11 / 5.5 = 2 s, with its cues at 2.3 / 5.5 = 0.42 s and 6.7 / 5.5 = 1.22 s. A
    // new clip length needs its speed and cues changed as well.
    Clip("anim/character/car_exit", 11.66f, false, {{0, wheel}, {2.5f, reach}, {6.66f, step}, {11.66f, stand}});
    Clip("anim/character/car_drive", 2.0f, true,
         {{0, wheel}, {1.0f, Over(wheel, Pose().R(Chest, 0, 5).R(LeftUpperArm, -8))}, {2.0f, wheel}});
    Clip("anim/character/car_reverse", 1.0f, true,
         {{0, lookBack}, {0.5f, Sway(lookBack, wheel, 0.1f)}, {1.0f, lookBack}});
    // Layered on the reach, so the left upper arm comes back from -70 to -30 while the forearm
    // folds to -98 and the body leans back from 10 to -5.
    Pose pull = reach;
    pull.R(LeftUpperArm, 40)
        .R(LeftLowerArm, -70)
        .R(Spine, -15)
        .R(RightUpperArm, -60, 0, 20)
        .R(RightLowerArm, -90);
    Clip("anim/character/hijack", 1.2f, false, {{0, reach}, {0.4f, pull}, {0.8f, reach}, {1.2f, pull}});

    Pose bikeSeat = seat;
    // The legs are assigned, spreading them to either side, while the arms below are added to the
    // seat's: -55 - 20 = -75. The height of 0.75 replaces the seat's 0.55.
    bikeSeat.rot[LeftUpperLeg] = {-50, 0, -20};
    bikeSeat.rot[RightUpperLeg] = {-50, 0, 20};
    bikeSeat.rot[LeftLowerLeg] = {70, 0, 0};
    bikeSeat.rot[RightLowerLeg] = {70, 0, 0};
    bikeSeat.R(Spine, 25).R(LeftUpperArm, -20, 0, -15).R(RightUpperArm, -20, 0, 15).H(0, 0.75f, 0);
    Pose legOver = stand;
    legOver.R(RightUpperLeg, -90, 0, 30).R(RightLowerLeg, 40).R(Spine, 20).H(0, 0.85f, 0);
    // Played at 1 / (interaction time - 1) getting on and at 1 getting off: the bike's 1.2 s.
    Clip("anim/character/bike_enter", 6.0f, false, {{0, stand}, {3.0f, legOver}, {6.0f, bikeSeat}});
    // Played at speed 1, so its length is its real duration. Getting on is stretched over 6 s
    // instead and, at 1.2 s, runs at 1 / (1.2 - 1) = 5, which again takes 6 / 5 = 1.2 s.
    Clip("anim/character/bike_exit", 1.2f, false, {{0, bikeSeat}, {0.6f, legOver}, {1.2f, stand}});
    Clip("anim/character/bike_drive", 2.0f, true,
         {{0, bikeSeat}, {1.0f, Over(bikeSeat, Pose().R(Spine, 5))}, {2.0f, bikeSeat}});
}

// Each looping clip here begins and ends in the same pose, either by repeating the first key or by
// sampling a full cycle. A clip added without this would snap at every repeat.
void Crowd() {
    Pose a = Idle(0, 0), b = Idle(0, 0);
    a.R(RightUpperArm, -60, 0, 30).R(RightLowerArm, -80).R(Head, 0, 15);
    b.R(LeftUpperArm, -70, 0, -30).R(LeftLowerArm, -60).R(Spine, 0, -15).R(Head, -10, -20);
    Clip("anim/character/argue", 2.0f, true, {{0, a}, {0.5f, b}, {1.0f, a}, {1.5f, b}, {2.0f, a}});
    Pose lookL = Idle(0, 0), lookR = Idle(0, 0);
    lookL.R(Head, 0, -45).R(Chest, 0, -10);
    lookR.R(Head, 0, 45).R(Chest, 0, 10);
    Clip("anim/character/crowd_idle_look", 4.0f, true,
         {{0, Idle(0, 0)}, {1.0f, lookL}, {2.0f, Idle(0, 0)}, {3.0f, lookR}, {4.0f, Idle(0, 0)}});
    Pose clapOpen = Idle(0, 0), clapShut = Idle(0, 0);
    clapOpen.R(LeftUpperArm, -50, 0, -20)
        .R(RightUpperArm, -50, 0, 20)
        .R(LeftLowerArm, -60)
        .R(RightLowerArm, -60);
    clapShut.R(LeftUpperArm, -60, 0, 10)
        .R(RightUpperArm, -60, 0, -10)
        .R(LeftLowerArm, -70)
        .R(RightLowerArm, -70);
    Clip("anim/character/crowd_idle_cheer", 0.5f, true, {{0, clapOpen}, {0.25f, clapShut}, {0.5f, clapOpen}});
    Clip("anim/character/dance_1", 1.0f, true, Cycle(1.0f, 8, [](float ph) {
             Pose p;
             const float s = std::sin(ph);
             // The spine turns against the hips and a little further, 20 degrees to their 15, so
             // the chest ends up facing slightly the other way. The height below uses the absolute
             // sine and so dips from 0.93 to 0.90 twice per cycle.
             p.R(Hips, 0, 15 * s)
                 .R(Spine, 0, -20 * s, 8 * s)
                 .R(LeftUpperArm, -90 - 40 * s, 0, -30)
                 .R(RightUpperArm, -90 + 40 * s, 0, 30);
             p.R(LeftLowerArm, -60)
                 .R(RightLowerArm, -60)
                 .R(LeftLowerLeg, 20 * std::max(0.0f, s))
                 .R(RightLowerLeg, 20 * std::max(0.0f, -s));
             p.H(0, 0.93f - 0.03f * std::abs(s), 0);
             return p;
         }));
    Clip("anim/character/dance_2", 1.2f, true, Cycle(1.2f, 8, [](float ph) {
             Pose p;
             const float s = std::sin(ph), c = std::cos(ph);
             p.R(LeftUpperArm, -170 * std::max(0.0f, s), 0, -20)
                 .R(RightUpperArm, -170 * std::max(0.0f, -s), 0, 20);
             p.R(Head, 10 * c)
                 .R(LeftUpperLeg, -30 * std::max(0.0f, c))
                 .R(LeftLowerLeg, 40 * std::max(0.0f, c));
             return p;
         }));
    // The head's -60 offsets most of the body's 80-degree pitch, so the face looks ahead. GymClips
    // builds the same pose for its resting plank, and the two must stay equal for push-ups and
    // rest to join.
    Pose plankUp;
    plankUp.R(Hips, 80).R(LeftUpperArm, -90).R(RightUpperArm, -90).R(Head, -60).H(0, 0.45f, 0);
    Pose plankDown = plankUp;
    plankDown.R(LeftUpperArm, 50)
        .R(RightUpperArm, 50)
        .R(LeftLowerArm, -100)
        .R(RightLowerArm, -100)
        .H(0, 0.22f, 0);
    Clip("anim/character/pushups", 1.4f, true, {{0, plankUp}, {0.7f, plankDown}, {1.4f, plankUp}});
}

// A female variant: narrower arms, a little more sway in the spine and head.
Pose Female(Pose p) {
    // Takes a copy and adds to it, so it can be laid over any pose: Idle's left arm goes from -5
    // to -1 about z. Apply it to every key of a clip, as the callers do, or the offsets would fade
    // in and out as motion.
    p.R(LeftUpperArm, 0, 0, 4).R(RightUpperArm, 0, 0, -4).R(Spine, 0, 0, 3).R(Head, 0, 0, -4);
    return p;
}

// For content already in its final text form. Nothing is checked or reformatted, so the caller has
// to supply valid JSON.
void WriteText(const std::string& address, const std::string& text) {
    const fs::path file = g_root / address;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    ++g_written;
}

// Builds a JSON array of strings: {"a", "b"} becomes ["a", "b"], and no clips give []. Nothing is
// escaped, so addresses must not contain quotes or backslashes.
std::string ClipList(const std::vector<std::string>& clips) {
    std::string out = "[";
    for (size_t i = 0; i < clips.size(); ++i) out += (i ? ", \"" : "\"") + clips[i] + "\"";
    return out + "]";
}

// Startled NPCs: a flinch (minor), a cower (mild) and a panicked duck (extreme), male and female,
// and the reaction asset naming them by level and sex.
void StressReactions() {
    Pose flinch = Idle(0, 0);
    flinch.R(Spine, -8, 12).R(Chest, -6).R(Head, -12, 20).R(LeftUpperArm, -35, 0, -20).R(LeftLowerArm, -70);
    flinch.R(RightUpperArm, -15, 0, 15);
    Pose cower = Idle(0, 0);
    cower.R(Spine, 25).R(Chest, 10).R(Head, 20).R(LeftUpperArm, -80, 0, -10).R(RightUpperArm, -80, 0, 10);
    cower.R(LeftLowerArm, -120).R(RightLowerArm, -120).R(LeftUpperLeg, -20).R(RightUpperLeg, -20);
    cower.R(LeftLowerLeg, 30).R(RightLowerLeg, 30).H(0, 0.85f, 0);
    Pose duck;
    duck.R(LeftUpperLeg, -95).R(RightUpperLeg, -95).R(LeftLowerLeg, 120).R(RightLowerLeg, 120).R(Spine, 45);
    duck.R(Head, 25).R(LeftUpperArm, -150, 0, -20).R(RightUpperArm, -150, 0, 20);
    duck.R(LeftLowerArm, -110).R(RightLowerArm, -110).H(0, 0.5f, 0);
    struct Level {
        const char* name;
        // Refers to the poses above instead of copying them, so those variables have to outlive
        // the table.
        const Pose& pose;
        float length;
    };
    // The position in this table becomes the Type number in the asset: 0 flinch, 1 cower, 2 duck.
    // Reordering the rows changes which reaction belongs to which level.
    const Level levels[] = {{"react_flinch", flinch, 0.8f}, {"react_cower", cower, 1.6f}, {"react_duck", duck, 2.2f}};
    std::string male, female;
    for (int i = 0; i < 3; ++i) {
        const Level& l = levels[i];
        const std::string base = std::string("anim/character/") + l.name;
        for (bool f : {false, true}) {
            const Pose held = f ? Female(l.pose) : l.pose;
            const Pose start = f ? Female(Idle(0, 0)) : Idle(0, 0);
            // The pose is reached after 0.15 s, held with a slight easing until 70% of the length,
            // then released: the duck lasts until 1.54 of 2.2 s. Sway keeps the hips down during
            // the hold. The keys stay in order only while 70% of the length exceeds 0.15 s.
            Clip(base + (f ? "_f" : ""), l.length, false,
                 {{0, start}, {0.15f, held}, {l.length * 0.7f, Sway(held, start, 0.15f)}, {l.length, start}});
        }
        const std::string row = "    {\"Type\": " + std::to_string(i) + ", \"clips\": ";
        // The last row gets no comma, as JSON allows none before the closing bracket. The limit of
        // 2 belongs to a table of three levels and has to grow with it.
        male += row + ClipList({base}) + "}" + (i < 2 ? ",\n" : "\n");
        female += row + ClipList({base + "_f"}) + "}" + (i < 2 ? ",\n" : "\n");
    }
    WriteText("data/npc/ReactionAnim.json", "{\"type\": \"ReactionAnimAsset\", \"fields\": {\n  \"MaleProfile\": [\n" +
                                                male + "  ],\n  \"FemaleProfile\": [\n" + female + "  ]\n}}\n");
}

// Crowd idles by crowd type: the look-around and cheer for random crowds, talking gestures for
// groups and a watchful stance for bodyguards; and the crowd asset naming them by type and sex.
void CrowdIdles() {
    Pose talkA = Idle(0, 0), talkB = Idle(0, 0);
    talkA.R(RightUpperArm, -45, 0, 25).R(RightLowerArm, -90).R(Head, 0, 10);
    talkB.R(LeftUpperArm, -40, 0, -25).R(LeftLowerArm, -85).R(RightUpperArm, -20, 0, 10).R(Head, -5, -10);
    Pose watch = Idle(0, 0);
    watch.R(LeftUpperArm, -20, 0, 15).R(RightUpperArm, -20, 0, -15).R(LeftLowerArm, -60).R(RightLowerArm, -60);
    watch.R(LeftUpperLeg, 0, 0, -6).R(RightUpperLeg, 0, 0, 6).R(Chest, -4);
    Pose watchL = watch, watchR = watch;
    watchL.R(Head, 0, -30);
    watchR.R(Head, 0, 30);
    for (bool f : {false, true}) {
        // Applied to each key, including the neutral one, so the female offsets stay constant
        // through the loop.
        auto v = [f](const Pose& p) { return f ? Female(p) : p; };
        const std::string tail = f ? "_f" : "";
        Clip("anim/character/crowd_talk" + tail, 3.0f, true,
             {{0, v(talkA)}, {0.75f, v(talkB)}, {1.5f, v(talkA)}, {2.25f, v(Idle(0, 0))}, {3.0f, v(talkA)}});
        Clip("anim/character/crowd_watch" + tail, 6.0f, true,
             {{0, v(watch)}, {1.5f, v(watchL)}, {3.0f, v(watch)}, {4.5f, v(watchR)}, {6.0f, v(watch)}});
    }
    // These two clips come from Crowd and have no female variant, so both lists name the same
    // ones. Only talking and watching take the "_f" suffix.
    const std::string idles = ClipList({"anim/character/crowd_idle_look", "anim/character/crowd_idle_cheer"});
    auto groups = [&](const std::string& tail) {
        return "    {\"Type\": 0, \"Clips\": " + idles + "},\n    {\"Type\": 1, \"Clips\": " +
               ClipList({"anim/character/crowd_talk" + tail}) + "},\n    {\"Type\": 2, \"Clips\": " +
               ClipList({"anim/character/crowd_watch" + tail}) + "}\n";
    };
    WriteText("data/npc/CrowdAnim.json", "{\"type\": \"CrowdAnimAsset\", \"fields\": {\n  \"Groups\": [\n" + groups("") +
                                             "  ],\n  \"FemaleGroups\": [\n" + groups("_f") + "  ]\n}}\n");
}

// The gym race: arm-swing warm-up, the held plank between push-ups, and the end-of-race win and
// loss poses of both racers.
void GymClips() {
    Pose swingA = Idle(0, 0), swingB = Idle(0, 0);
    swingA.R(LeftUpperArm, -160, 0, -10).R(RightUpperArm, -160, 0, 10);
    swingB.R(LeftUpperArm, 20, 0, -30).R(RightUpperArm, 20, 0, 30).R(Spine, 10);
    Clip("anim/character/gym_warmup", 1.6f, true, {{0, swingA}, {0.8f, swingB}, {1.6f, swingA}});
    // Equal to the raised pose of the push-ups, so resting can follow a push-up directly. The sag
    // only lowers the hips from 0.45 to 0.43 and bends the spine by 4 degrees.
    Pose plank;
    plank.R(Hips, 80).R(LeftUpperArm, -90).R(RightUpperArm, -90).R(Head, -60).H(0, 0.45f, 0);
    Pose plankSag = plank;
    plankSag.R(Spine, 4).H(0, 0.43f, 0);
    Clip("anim/character/gym_pushup_rest", 2.0f, true, {{0, plank}, {1.0f, plankSag}, {2.0f, plank}});
    Pose cheerUp = Idle(0, 0), cheerDown = Idle(0, 0);
    cheerUp.R(LeftUpperArm, -170, 0, -25).R(RightUpperArm, -170, 0, 25).R(Head, -15);
    cheerDown.R(LeftUpperArm, -140, 0, -35).R(RightUpperArm, -140, 0, 35).R(LeftLowerArm, -40).R(RightLowerArm, -40);
    Clip("anim/character/gym_victory", 1.2f, true, {{0, cheerDown}, {0.6f, cheerUp}, {1.2f, cheerDown}});
    Pose slump = Idle(0, 0);
    slump.R(Spine, 35).R(Chest, 10).R(Head, 30).R(LeftUpperArm, -30).R(RightUpperArm, -30);
    slump.R(LeftUpperLeg, -25).R(RightUpperLeg, -25).R(LeftLowerLeg, 35).R(RightLowerLeg, 35).H(0, 0.85f, 0);
    Clip("anim/character/gym_defeat", 2.4f, true,
         {{0, slump}, {1.2f, Sway(slump, Idle(0, 0), 0.1f)}, {2.4f, slump}});
}

void SkeletonAndMasks() {
    // The temporary returned by Mannequin lasts until the end of the full statement, so the raw
    // pointer stays valid throughout the call. The masks below rely on the same rule.
    Write("anim/Mannequin.json", Skeleton::StaticType(), Skeleton::Mannequin().get());
    Write("anim/masks/UpperBody.json", AvatarMask::StaticType(), AvatarMask::UpperBody().get());
    Write("anim/masks/Hit.json", AvatarMask::StaticType(), AvatarMask::Hit().get());
}

// Writes shapes of the mannequin as one skinned mesh baked in the rig root's space, each vertex
// bound to its shape's bone; uvOf picks the texture coordinate of a shape.
void WriteSkinned(const std::string& address, const std::vector<MannequinShape>& shapes, bool boxes,
                  const std::function<glm::vec2(const MannequinShape&)>& uvOf) {
    const auto skel = Skeleton::Mannequin();
    std::vector<glm::vec3> verts, norms;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> bonesOf, tris;
    for (const MannequinShape& shape : shapes) {
        // Each shape follows a single bone, with no blending between bones at the joints. The
        // index refers to the skeleton's order, in which the names and bind poses are written
        // further down.
        const int bone = skel->Find(shape.bone);
        const glm::vec2 uv = uvOf(shape);
        // Read from right to left: the unit primitive is scaled, turned and moved to its place
        // within the bone, and then carried by the bind pose into the rig root's space. Another
        // order would, for example, scale the offset as well.
        const glm::mat4 m = skel->BindPoseInRoot(bone) * glm::translate(glm::mat4(1), shape.center) *
                            glm::mat4_cast(shape.rotation) * glm::scale(glm::mat4(1), shape.scale);
        // Shapes are scaled unevenly, and multiplying normals by the same matrix would tilt them
        // off the surface. The inverse transpose keeps them perpendicular, though not of unit
        // length, hence the normalisation below.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        const auto prim = Mesh::CreatePrimitive(boxes ? PrimitiveType::Cube : shape.primitive);
        // The primitive's indices count from zero, so they are shifted by the vertices already
        // present. This has to be read before the shape's own vertices are appended.
        const auto base = static_cast<uint32_t>(verts.size());
        for (size_t i = 0; i < prim->Vertices().size(); ++i) {
            verts.push_back(glm::vec3(m * glm::vec4(prim->Vertices()[i], 1)));
            norms.push_back(glm::normalize(nm * prim->Normals()[i]));
            uvs.push_back(uv);
            bonesOf.push_back(static_cast<uint32_t>(bone));
        }
        for (uint32_t i : prim->Indices()) tris.push_back(base + i);
    }
    auto list = [](const auto& items, auto&& one) {
        std::string out = "[";
        for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + one(items[i]);
        return out + "]";
    };
    auto r = [](float v) { return Number(Round(v, 0.0001f)); };
    auto v3 = [&](const glm::vec3& v) { return "[" + r(v.x) + "," + r(v.y) + "," + r(v.z) + "]"; };
    auto v2 = [&](const glm::vec2& v) { return "[" + r(v.x) + "," + r(v.y) + "]"; };
    auto num = [](uint32_t v) { return std::to_string(v); };
    std::vector<std::string> names;
    std::vector<glm::mat4> binds;
    // Walks the skeleton by index so that entry b of both lists describes the bone that vertices
    // refer to as b. Bones without a shape are listed too, or the numbering would shift.
    for (size_t b = 0; b < skel->bones.size(); ++b) {
        names.push_back(skel->bones[b].name);
        binds.push_back(skel->BindPoseInRoot(static_cast<int>(b)));
    }
    auto mat = [&](const glm::mat4& x) {
        std::string out = "[";
        // glm indexes by column first, so the 16 numbers come out column by column: k = 13 is
        // x[3][1], the y part of the translation.
        for (int k = 0; k < 16; ++k) out += (k ? "," : "") + r(x[k / 4][k % 4]);
        return out + "]";
    };
    std::string text = "{\"boneNames\": " + list(names, [](const std::string& n) { return Value(n).ToJson(); }) +
                       ",\n \"bindPoses\": " + list(binds, mat) + ",\n \"bones\": " + list(bonesOf, num) +
                       ",\n \"vertices\": " + list(verts, v3) + ",\n \"normals\": " + list(norms, v3) +
                       ",\n \"uv\": " + list(uvs, v2) + ",\n \"triangles\": " + list(tris, num) + "}\n";
    WriteText(address, text);
}

// One skinned body per sex and level of detail: every mannequin shape, coloured through the
// palette's texel for its slot. The far body draws every shape as a box.
void Body(const std::string& address, bool female, bool far) {
    const auto skel = Skeleton::Mannequin();
    const auto& slots = MannequinRenderer::SlotNames();
    std::vector<MannequinShape> shapes;
    for (MannequinShape shape : MannequinShapes(*skel)) {
        if (female) {
            // A narrower chest, wider hips and longer hair.
            if (shape.bone == Chest) shape.scale.x *= 0.88f;
            if (shape.bone == Hips) shape.scale.x *= 1.12f;
            // Stretching works about the shape's centre, so longer hair would also grow upward;
            // moving the centre down and back lets the extra length hang behind the head. The loop
            // works on copies, leaving the mannequin's shapes unchanged.
            if (shape.slot == "hair") {
                shape.scale.y *= 1.6f;
                shape.center += glm::vec3(0, -0.05f, -0.02f);
            }
        }
        shapes.push_back(shape);
    }
    WriteSkinned(address, shapes, far, [&](const MannequinShape& shape) {
        // Aims at the middle of the slot's texel, so filtering does not pull in a neighbour's
        // colour. With five slots, the third gives (2 + 0.5) / 5 = 0.5. This requires the palette
        // images to have one texel per slot, in the order of SlotNames.
        const auto slot = std::find(slots.begin(), slots.end(), shape.slot) - slots.begin();
        return glm::vec2((static_cast<float>(slot) + 0.5f) / static_cast<float>(slots.size()), 0.5f);
    });
}

// Clothes and hair as skinned shells over the mannequin's own shapes, a little larger so they
// cover the body, each following its limbs. `keep` is the part of a limb's length covered from
// its joint (a short sleeve, shorts, a boot's shaft).
struct ShellPart {
    const char* bone;
    float keep = 1;
};

std::vector<MannequinShape> Shell(const std::vector<ShellPart>& parts, float grow, const char* hairOnly = nullptr) {
    const auto skel = Skeleton::Mannequin();
    std::vector<MannequinShape> out;
    for (MannequinShape shape : MannequinShapes(*skel)) {
        // Only whether hairOnly is null matters; its text is not compared. When set, everything
        // but the hair is skipped, otherwise just the hair is, so a garment on the head never
        // includes it.
        if (hairOnly ? shape.name != "Hair" : shape.name == "Hair") continue;
        for (const ShellPart& part : parts) {
            if (shape.bone != part.bone) continue;
            // Limbs run along their shape's y axis from the joint: shorten toward the joint.
            shape.center *= part.keep;
            // Together with the shortened centre this keeps the joint end in place. A limb from 0
            // to L has its centre at L/2; with keep 0.6 the centre is at 0.3L and the length 0.6L,
            // so it covers 0 to 0.6L.
            shape.scale.y *= part.keep;
            // Grows about the shape's centre in all directions, including along the limb, so a
            // part with keep 0.6 and grow 1.15 is 0.69 of the limb long and reaches slightly past
            // the joint.
            shape.scale *= grow;
            out.push_back(shape);
        }
    }
    return out;
}

void Clothes() {
    // Every vertex samples the same point, so a garment shows one flat colour from the middle of
    // its texture.
    const auto uv = [](const MannequinShape&) { return glm::vec2(0.5f, 0.5f); };
    auto write = [&](const std::string& name, const std::vector<MannequinShape>& shapes) {
        WriteSkinned("meshes/clothes/" + name + ".json", shapes, false, uv);
    };
    write("ShirtTorso", Shell({{Spine}, {Chest}}, 1.08f));
    write("SleeveShort", Shell({{LeftUpperArm, 0.6f}, {RightUpperArm, 0.6f}}, 1.15f));
    write("SleeveLong", Shell({{LeftUpperArm}, {RightUpperArm}, {LeftLowerArm, 0.85f}, {RightLowerArm, 0.85f}}, 1.15f));
    // The shop's shirts are one piece each: the torso with its sleeves.
    auto join = [](std::vector<MannequinShape> a, const std::vector<MannequinShape>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The pieces are simply appended into one mesh and keep their own growth factors. The separate
    // torso and sleeve files use the same numbers, so adjust both when changing the fit.
    write("ShirtShort", join(Shell({{Spine}, {Chest}}, 1.08f), Shell({{LeftUpperArm, 0.6f}, {RightUpperArm, 0.6f}}, 1.15f)));
    write("ShirtLong", join(Shell({{Spine}, {Chest}}, 1.08f),
                            Shell({{LeftUpperArm}, {RightUpperArm}, {LeftLowerArm, 0.85f}, {RightLowerArm, 0.85f}}, 1.15f)));
    write("Jeans", Shell({{Hips}, {LeftUpperLeg}, {RightUpperLeg}, {LeftLowerLeg}, {RightLowerLeg}}, 1.08f));
    write("Shorts", Shell({{Hips}, {LeftUpperLeg, 0.6f}, {RightUpperLeg, 0.6f}}, 1.1f));
    write("Trainers", Shell({{LeftFoot}, {RightFoot}}, 1.12f));
    write("Boots", Shell({{LeftFoot}, {RightFoot}, {LeftLowerLeg, 0.35f}, {RightLowerLeg, 0.35f}}, 1.15f));
    write("Overall", Shell({{Hips}, {Spine}, {Chest}, {LeftUpperArm}, {RightUpperArm}, {LeftUpperLeg},
                           {RightUpperLeg}, {LeftLowerLeg}, {RightLowerLeg}},
                          1.09f));
    // Starts from the mannequin's hair, slightly enlarged, and shapes each style by stretching and
    // moving it. The shift is added after scaling and is not scaled itself, so it is a plain
    // offset in the bone's space.
    auto hair = [&](const std::string& name, glm::vec3 scale, glm::vec3 shift) {
        std::vector<MannequinShape> shapes = Shell({{Head}}, 1.04f, "Hair");
        for (MannequinShape& s : shapes) {
            s.scale *= scale;
            s.center += shift;
        }
        write(name, shapes);
    };
    hair("HairShort", glm::vec3(1, 0.8f, 1), glm::vec3(0, 0.01f, 0));
    hair("HairLong", glm::vec3(1.05f, 1.7f, 1.1f), glm::vec3(0, -0.06f, -0.03f));
    hair("HairSpiky", glm::vec3(0.45f, 1.5f, 1.1f), glm::vec3(0, 0.05f, 0));
    hair("HairBun", glm::vec3(1, 1.1f, 1.25f), glm::vec3(0, 0.02f, -0.03f));
    hair("HairCurly", glm::vec3(1.25f, 1.2f, 1.25f), glm::vec3(0, 0.01f, 0));
}

// Falls back when the field is absent, is not a list or has fewer than three numbers. A fourth
// number is ignored: the result is always opaque.
Color ReadColor(const Value& fields, const char* key, const Color& fallback) {
    const Value* c = fields.Find(key);
    if (!c || !c->IsArray() || c->Size() < 3) return fallback;
    return Color(static_cast<float>(c->At(0).AsDouble()), static_cast<float>(c->At(1).AsDouble()),
                 static_cast<float>(c->At(2).AsDouble()), 1);
}

// A palette per skin of the NPC look library: one texel per colour slot, in slot order.
void Palettes() {
    // The look library and the skins it lists are input, so they have to be in the content folder
    // before this runs. A parse failure ends the whole program with status 1, leaving the files
    // written so far in place.
    std::ifstream lib(g_root / "data/NPCGraphicDataLibrary.json");
    std::string text((std::istreambuf_iterator<char>(lib)), std::istreambuf_iterator<char>());
    Value doc;
    std::string error;
    if (!Value::Parse(text, doc, error)) {
        std::fprintf(stderr, "clipgen: the NPC look library does not parse: %s\n", error.c_str());
        std::exit(1);
    }
    // The mannequin's default colours, for a skin that leaves one out; skins do not choose shoes.
    struct {
        Color skinColor{0.87f, 0.72f, 0.6f, 1}, shirtColor{0.2f, 0.35f, 0.7f, 1}, trousersColor{0.2f, 0.2f, 0.25f, 1},
            shoesColor{0.1f, 0.08f, 0.06f, 1}, hairColor{0.25f, 0.15f, 0.08f, 1};
    } defaults;
    // A library without a data list yields no palettes and no error. The loop below then runs over
    // an empty temporary, which lives until the loop ends.
    const Value* data = doc.Find("fields") ? doc.Find("fields")->Find("data") : nullptr;
    for (const Value& entry : data && data->IsArray() ? data->Items() : std::vector<Value>{}) {
        std::ifstream in(g_root / entry.AsString());
        std::string skinText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Value skin;
        if (!Value::Parse(skinText, skin, error) || !skin.Find("fields")) {
            std::fprintf(stderr, "clipgen: %s does not parse: %s\n", entry.AsString().c_str(), error.c_str());
            std::exit(1);
        }
        const Value& f = *skin.Find("fields");
        // The order is a contract with Body, which turns a slot's index into a texture coordinate.
        // Adding or moving a colour here without the same change in the slot names shifts the
        // colours on every body.
        const std::vector<Color> colours = {
            ReadColor(f, "skinColor", defaults.skinColor), ReadColor(f, "shirtColor", defaults.shirtColor),
            ReadColor(f, "trousersColor", defaults.trousersColor), defaults.shoesColor,
            ReadColor(f, "hairColor", defaults.hairColor)};
        std::vector<Color32> px;
        for (const Color& c : colours) px.push_back(Color32::From(c));
        // Only the file name without folder and extension is kept, so a skin called Foo.json gives
        // Foo.png. Two skins of the same name in different folders would write to one palette.
        const std::string address = "textures/npc/palettes/" + fs::path(entry.AsString()).stem().string() + ".png";
        fs::create_directories((g_root / address).parent_path());
        if (!WritePngFile((g_root / address).string(), static_cast<int>(px.size()), 1, px)) {
            std::fprintf(stderr, "clipgen: cannot write %s\n", address.c_str());
            std::exit(1);
        }
        ++g_written;
    }
}

void Bodies() {
    for (const bool female : {false, true})
        for (const bool far : {false, true})
            Body(std::string("meshes/npc/Body") + (female ? "Female" : "Male") + (far ? "Far" : "Near") + ".json",
                 female, far);
    Palettes();
    Clothes();
}

// The shooting range's targets: the board swings up from lying flat on its hinge and back down.
void RangeTargets() {
    // Fills in the clip directly, with one curve that turns about x. The times and rotations have
    // to stay equal in number, and the second time should match the length. The address includes
    // its extension, since Write does not add one as Clip does.
    auto hinge = [](const char* address, float from, float to) {
        AnimationClip clip;
        clip.length = 0.35f;
        clip.loop = false;
        BoneCurve c;
        c.bone = "Board";
        c.times = {0, 0.35f};
        c.rotations = {{from, 0, 0}, {to, 0, 0}};
        clip.curves.push_back(std::move(c));
        Write(address, AnimationClip::StaticType(), &clip);
    };
    hinge("anim/range/target_up.json", -90, 0);
    hinge("anim/range/target_down.json", 0, -90);
}

}  // namespace

// Pedestrians getting into and out of a car's rear seat, played at the progress of the scripted
// sequence (so their length is only their spacing); the door cues of the sequence fall at 20%
// and 60%. The reverse clips reach with the other hand for a door on the other side; the
// library asset names them by key.
void ActivityClips() {
    const Pose stand = Idle(0, 0);
    const Pose seat = Seated();
    for (bool reverse : {false, true}) {
        Pose reach = stand;
        // The side also decides the look: the head turns 20 degrees one way or the other along
        // with the reaching arm.
        if (reverse) reach.R(RightUpperArm, -70, 0, 10).R(RightLowerArm, -20).R(Head, 0, 20);
        else reach.R(LeftUpperArm, -70, 0, -10).R(LeftLowerArm, -20).R(Head, 0, -20);
        reach.R(Spine, 10);
        // Starts from halfway into the seat, which puts the hips at 0.75, then bends further
        // forward to clear the door frame. Entering and leaving pass through the same poses in
        // opposite order.
        Pose duck = Mix(stand, seat, 0.5f);
        duck.R(Spine, 30).R(Head, 15);
        const std::string tail = reverse ? "_reverse" : "";
        Clip("anim/character/npc_open_car" + tail, 2.0f, false,
             {{0, stand}, {0.4f, reach}, {1.2f, duck}, {2.0f, seat}});
        Clip("anim/character/npc_exit_car" + tail, 2.0f, false,
             {{0, seat}, {0.6f, duck}, {1.4f, reach}, {2.0f, stand}});
    }
    std::string rows;
    // These must equal the clip names made above from the base name and the "_reverse" suffix,
    // because each key is also used to build the clip's address. Nothing checks that the file
    // exists.
    const char* keys[] = {"npc_open_car", "npc_open_car_reverse", "npc_exit_car", "npc_exit_car_reverse"};
    for (size_t i = 0; i < 4; ++i)
        rows += std::string("    {\"Key\": \"") + keys[i] + "\", \"AnimationClip\": \"anim/character/" + keys[i] + "\"}" +
                (i < 3 ? ",\n" : "\n");
    WriteText("data/npc/NPCActivityAnimationLibrary.json",
              "{\"type\": \"NPCActivityAnimationLibrary\", \"fields\": {\n  \"Profiles\": [\n" + rows + "  ]\n}}\n");
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipgen <content dir>\n");
        return 2;
    }
    // Has to come before the first generator, since they build every path from it. The generators
    // do not pass data to each other and refer to clips only by address, so their order is
    // otherwise free.
    g_root = argv[1];
    SkeletonAndMasks();
    Locomotion();
    Jumps();
    Melee();
    Rifle();
    Reactions();
    Vehicles();
    Crowd();
    StressReactions();
    CrowdIdles();
    Bodies();
    RangeTargets();
    GymClips();
    ActivityClips();
    std::printf("clipgen: wrote %d files under %s\n", g_written, g_root.string().c_str());
    return 0;
}
