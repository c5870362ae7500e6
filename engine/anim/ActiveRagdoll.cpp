/*
 * Gives a character a second, physical skeleton of rigid bodies and joints, and passes the pose
 * back and forth between the two. While the bodies are kinematic they copy the bones; once let go,
 * the physics step pushes them and steers them towards the captured animation, and the frame
 * update mixes their pose back into the bones. The frame update has to run after the animation has
 * written the bones, because it captures them as the target for the next physics steps. Muscle
 * power (how hard bodies chase the animation) and blend (how much of the bodies shows) are
 * separate weights, each with its own fade. Most public actions build the bodies on demand, and
 * the per-bone arrays share one index order with parents before children.
 */
#include "engine/anim/ActiveRagdoll.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

GT_DEFINE_TYPE(RagdollBodyInfo, "RagdollBodyInfo") {
    t.Field("bone", &RagdollBodyInfo::bone)
        .Field("parent", &RagdollBodyInfo::parent)
        .Field("shape", &RagdollBodyInfo::shape)
        .Field("massShare", &RagdollBodyInfo::massShare)
        .Field("extraLength", &RagdollBodyInfo::extraLength)
        .Field("lowTwist", &RagdollBodyInfo::lowTwist)
        .Field("highTwist", &RagdollBodyInfo::highTwist)
        .Field("swing1", &RagdollBodyInfo::swing1)
        .Field("swing2", &RagdollBodyInfo::swing2)
        .Field("spine", &RagdollBodyInfo::spine);
}

GT_DEFINE_TYPE(ActiveRagdoll, "ActiveRagdoll") {
    t.Field("root", &ActiveRagdoll::root)
        .Field("animator", &ActiveRagdoll::animator)
        .Field("skeleton", &ActiveRagdoll::skeleton)
        .Field("bodies", &ActiveRagdoll::bodies)
        .Field("totalMass", &ActiveRagdoll::totalMass)
        .Field("layer", &ActiveRagdoll::layer)
        .Field("manualUpdate", &ActiveRagdoll::manualUpdate)
        .Field("muscleSpring", &ActiveRagdoll::muscleSpring);
}

namespace {

// One key for both Invoke and CancelInvoke, so a new request or StopAll can drop a delayed switch
// that is still pending.
constexpr const char* kAnimatorInvoke = "ActiveRagdoll.animator";

// The angular velocity that turns from onto to in dt.
glm::vec3 RotationRate(const glm::quat& from, const glm::quat& to, float dt) {
    // The difference is taken on the left (to = d * from), so the resulting axis is in world
    // space. Turning 90 degrees about X in 0.02 s gives w = s = 0.707, an angle of 1.571 and a
    // rate of about 78.5 rad/s.
    glm::quat d = to * glm::inverse(from);
    // d and -d are the same rotation; a non-negative w picks the shorter way round, at most 180
    // degrees.
    if (d.w < 0) d = -d;
    const float s = std::sqrt(std::max(0.0f, 1.0f - d.w * d.w));
    // With almost no rotation the axis is undefined and dividing by s would blow up, so the rate
    // is zero.
    if (s < 1e-5f || dt <= 0) return glm::vec3(0);
    const float angle = 2.0f * std::acos(std::clamp(d.w, -1.0f, 1.0f));
    return glm::vec3(d.x, d.y, d.z) / s * (angle / dt);
}

// Index of the component with the largest magnitude; ties go to the lower index. (0, -1, 0) gives
// 1.
int MainAxis(const glm::vec3& d) {
    const glm::vec3 a = glm::abs(d);
    return a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
}

}  // namespace

// Moves the fade on by dt and returns the new value, which the caller stores and passes back as
// current. A fade from 1 to 0 with delay 0.2 and duration 0.5 gives t = 0.2 and so 0.8 at elapsed
// 0.3.
float ActiveRagdoll::Fade::Advance(float dt, float current) {
    if (!active) return current;
    elapsed += dt;
    if (elapsed < delay) {
        // While waiting, the start follows the live value, so a change made during the delay does
        // not cause a jump when the fade begins.
        from = current;
        return current;
    }
    float t = duration > 0 ? (elapsed - delay) / duration : 1.0f;
    // The small tolerance absorbs rounding from summed time steps, and the exact end value is
    // returned. A zero duration lands here as soon as the delay is over.
    if (t >= 1.0f - 1e-4f) {
        active = false;
        return to;
    }
    return from + (to - from) * t;
}

ActiveRagdoll::ActiveRagdoll() = default;
ActiveRagdoll::~ActiveRagdoll() = default;

// The default body list, used when none is given. Parents stand before their children, as Build
// requires. The mass shares add up to 0.99, which does no harm because Build divides by their sum.
// The spine flag marks the bodies averaged by the SpineLimbs velocity methods.
std::vector<RagdollBodyInfo> ActiveRagdoll::MannequinBodies() {
    using namespace bones;
    using S = RagdollShape;
    auto b = [](const char* bone, const char* parent, S shape, float mass, float extra, float lo, float hi,
                float s1, float s2, bool spine = false) {
        RagdollBodyInfo i;
        i.bone = bone;
        i.parent = parent;
        i.shape = shape;
        i.massShare = mass;
        i.extraLength = extra;
        i.lowTwist = lo;
        i.highTwist = hi;
        i.swing1 = s1;
        i.swing2 = s2;
        i.spine = spine;
        return i;
    };
    // Twist is about X: negative swings a limb forward, a knee bends positive, an elbow negative.
    return {
        b(Hips, "", S::Box, 0.16f, 0, 0, 0, 0, 0, true),
        b(Spine, Hips, S::Box, 0.14f, 0, -30, 30, 20, 20, true),
        b(Chest, Spine, S::Box, 0.16f, 0, -30, 30, 20, 20),
        b(Head, Chest, S::Sphere, 0.07f, 0, -40, 40, 45, 30),
        b(LeftUpperArm, Chest, S::Capsule, 0.035f, 0, -100, 60, 40, 80),
        b(LeftLowerArm, LeftUpperArm, S::Capsule, 0.025f, 0.1f, -140, 0, 10, 5),
        b(RightUpperArm, Chest, S::Capsule, 0.035f, 0, -100, 60, 40, 80),
        b(RightLowerArm, RightUpperArm, S::Capsule, 0.025f, 0.1f, -140, 0, 10, 5),
        b(LeftUpperLeg, Hips, S::Capsule, 0.11f, 0, -100, 30, 20, 35),
        b(LeftLowerLeg, LeftUpperLeg, S::Capsule, 0.06f, 0, 0, 140, 5, 5),
        b(RightUpperLeg, Hips, S::Capsule, 0.11f, 0, -100, 30, 20, 35),
        b(RightLowerLeg, RightUpperLeg, S::Capsule, 0.06f, 0, 0, 140, 5, 5),
    };
}

Transform* ActiveRagdoll::Top() const {
    return root ? root.Get() : &GetTransform();
}

// An explicitly assigned animator wins; otherwise the first kind found on this object is used, in
// this order. The result can be null, so callers check it.
Component* ActiveRagdoll::Animator() const {
    if (animator) return animator.Get();
    if (auto* p = GetComponent<AnimationPlayer>()) return p;
    if (auto* a = GetComponent<engine::Animator>()) return a;
    return GetComponent<LegacyAnimation>();
}

// Lists the bones below the top transform depth first and resets the arrays that run parallel to
// them. A parent gets a lower index than its children, and later passes over the bones depend on
// that. For a top with children A (holding B) and C, the order is A, B, C with parents -1, 0, -1.
// The top itself is not in the list.
void ActiveRagdoll::CollectBones() {
    bones_.clear();
    boneParent_.clear();
    std::vector<std::pair<Transform*, int>> stack;
    Transform* top = Top();
    // Children are pushed in reverse because the stack pops the last one first; this keeps their
    // original order.
    for (auto it = top->Children().rbegin(); it != top->Children().rend(); ++it) stack.push_back({*it, -1});
    while (!stack.empty()) {
        auto [t, parent] = stack.back();
        stack.pop_back();
        const int index = static_cast<int>(bones_.size());
        bones_.emplace_back(t);
        boneParent_.push_back(parent);
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it)
            stack.push_back({*it, index});
    }
    hipsBone_ = -1;
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i]->GetGameObject().GetName() == bones::Hips) hipsBone_ = static_cast<int>(i);
    // -1 marks a bone without a body of its own; Build fills in the others.
    bonePart_.assign(bones_.size(), -1);
    animRot_.assign(bones_.size(), glm::quat(1, 0, 0, 0));
    animPos_.assign(bones_.size(), glm::vec3(0));
}

// Creates the bodies once and returns true at once on later calls. A bad body list is remembered
// as a failure and not tried again, while a missing scene is not, so a later call can still
// succeed.
bool ActiveRagdoll::Build() {
    if (built_) return true;
    if (buildFailed_) return false;
    Scene* scene = GetGameObject().GetScene();
    if (!scene) return false;
    CollectBones();
    if (bodies.empty()) bodies = MannequinBodies();
    const std::shared_ptr<Skeleton> skel = skeleton ? skeleton : Skeleton::Mannequin();
    auto boneIndex = [&](const std::string& name) {
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i] && bones_[i]->GetGameObject().GetName() == name) return static_cast<int>(i);
        return -1;
    };
    // Validate before creating anything.
    for (size_t i = 0; i < bodies.size(); ++i) {
        const RagdollBodyInfo& info = bodies[i];
        std::string why;
        // A body needs its bone both in the character and in the skeleton data, which supplies the
        // sizes. Its parent has to be earlier in the list, since parts are linked while they are
        // created; an empty parent makes it a root body.
        if (boneIndex(info.bone) < 0)
            why = "no bone " + info.bone;
        else if (skel->Find(info.bone) < 0)
            why = "the skeleton has no bone " + info.bone;
        else if (!info.parent.empty() &&
                 std::none_of(bodies.begin(), bodies.begin() + static_cast<long>(i),
                              [&](const RagdollBodyInfo& o) { return o.bone == info.parent; }))
            why = "body " + info.bone + ": parent " + info.parent + " is not listed before it";
        if (!why.empty()) {
            GT_CLOG_ERROR("" << why);
            buildFailed_ = true;
            return false;
        }
    }

    GameObject* dummy = scene->CreateObject(GetGameObject().GetName() + " Ragdoll");
    dummy_ = Ref<GameObject>(dummy);
    // A negative layer means the character's own. Otherwise the low five bits are kept, so 35
    // becomes 3.
    const int bodyLayer = layer >= 0 ? (layer & 31) : GetGameObject().GetLayer();
    dummy->SetLayer(bodyLayer);

    // The bind pose (identity local rotations) frames the joints.
    const Transform* top = Top();
    // World positions the bones would have if their local rotations were all identity, whatever
    // pose the character is in now. Each bone then shares the top's rotation, so a child is its
    // parent's position plus its rotated local offset. The parent's entry is already filled thanks
    // to the bone order.
    std::vector<glm::vec3> bindPos(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int p = boneParent_[i];
        const glm::vec3 local = bones_[i]->GetLocalPosition();
        bindPos[i] = p < 0 ? top->TransformPoint(local) : bindPos[p] + top->GetRotation() * local;
    }
    const glm::quat bindRot = top->GetRotation();

    parts_.clear();
    float shareSum = 0;
    for (const RagdollBodyInfo& info : bodies) shareSum += std::max(info.massShare, 0.0f);
    // If no share is positive, this avoids dividing by zero; the minimum share used for the mass
    // below still gives each body some weight.
    if (shareSum <= 0) shareSum = 1;
    for (const RagdollBodyInfo& info : bodies) {
        Part part;
        part.bone = info.bone;
        part.boneIndex = boneIndex(info.bone);
        part.boneTransform = bones_[part.boneIndex];
        part.spine = info.spine;
        for (size_t j = 0; j < parts_.size(); ++j)
            if (parts_[j].bone == info.parent) part.parentPart = static_cast<int>(j);
        bonePart_[part.boneIndex] = static_cast<int>(parts_.size());

        const BoneInfo& bi = skel->bones[static_cast<size_t>(skel->Find(info.bone))];
        // The shape extends towards the first child bone that has a real offset, or straight down
        // if there is none, as for the end of a limb.
        glm::vec3 dir(0, -1, 0);
        float childDistance = 0;
        for (const BoneInfo& c : skel->bones)
            if (c.parent == info.bone && glm::length(c.position) > 1e-4f) {
                dir = glm::normalize(c.position);
                childDistance = glm::length(c.position);
                break;
            }
        const float r = std::max(bi.radius, 0.01f);
        const float len = std::max(bi.length, 0.02f) + std::max(info.extraLength, 0.0f);
        const int axisIndex = MainAxis(dir);

        GameObject* go = scene->CreateObject(info.bone);
        go->SetLayer(bodyLayer);
        go->GetTransform().SetParent(&dummy->GetTransform(), false);
        // The body's origin sits on the bone's origin, so its position and rotation can later be
        // copied to and from the bone directly.
        go->GetTransform().SetPositionAndRotation(bindPos[part.boneIndex], bindRot);
        switch (info.shape) {
            case RagdollShape::Box: {
                auto* box = go->AddComponent<BoxCollider>();
                const float along = std::max(len, childDistance) + 0.1f;
                // The box is thinner on one side across the bone, and the component along the bone
                // is then replaced by its length. With r = 0.1, a length of 0.2 and a bone along Y
                // the size is (0.2, 0.3, 0.14). For a bone along Z the thin side moves to Y, as Z
                // is taken by the length.
                glm::vec3 size(2 * r, 2 * r, 1.4f * r);
                if (axisIndex == 2) size = glm::vec3(2 * r, 1.4f * r, 2 * r);
                size[axisIndex] = along;
                box->SetSize(size);
                box->SetCenter(dir * (std::max(len, childDistance) * 0.5f));
                break;
            }
            case RagdollShape::Sphere: {
                auto* sphere = go->AddComponent<SphereCollider>();
                sphere->SetRadius(r);
                sphere->SetCenter(dir * (len * 0.5f));
                break;
            }
            default: {
                auto* capsule = go->AddComponent<CapsuleCollider>();
                capsule->SetRadius(r);
                // The height is kept at two radii or more. A length of 0.3 with r = 0.05 gives
                // 0.35; a length of 0.04 would give 0.09 and is raised to 0.1.
                capsule->SetHeight(std::max(len + r, 2 * r));
                capsule->SetDirection(axisIndex);
                capsule->SetCenter(dir * (len * 0.5f));
                break;
            }
        }
        auto* rb = go->AddComponent<Rigidbody>();
        // The share is normalised by the sum: a total of 70 and a share of 0.16 out of 0.99 give
        // about 11.3. The lower limits keep the mass above zero.
        rb->SetMass(std::max(totalMass, 1.0f) * std::max(info.massShare, 0.001f) / shareSum);
        rb->SetAngularDrag(0.5f);
        // Bodies start out carried by the animation until SetAllKinematic(false) lets them go.
        rb->SetKinematic(true);
        part.body = Ref<Rigidbody>(rb);
        parts_.push_back(std::move(part));
    }
    // Joints, framed in the bind pose.
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& part = parts_[i];
        if (part.parentPart < 0) continue;
        // The same index serves both lists because the loop above added one part per body entry,
        // in order.
        const RagdollBodyInfo& info = bodies[i];
        auto* joint = part.body->GetGameObject().AddComponent<CharacterJoint>();
        joint->connectedBody = parts_[static_cast<size_t>(part.parentPart)].body;
        // X is the twist axis, matching the sign convention of the limits in MannequinBodies.
        joint->axis = {1, 0, 0};
        joint->swingAxis = {0, 1, 0};
        joint->lowTwistLimit = info.lowTwist;
        joint->highTwistLimit = info.highTwist;
        joint->swing1Limit = info.swing1;
        joint->swing2Limit = info.swing2;
        // Called after the connected body, axes and limits have been assigned, so the joint is
        // made from the final values.
        joint->Rebuild();
        part.joint = Ref<CharacterJoint>(joint);
    }
    // Overlapping shapes of the body, and the character's own colliders, never collide with it.
    const std::vector<Collider*> own = Colliders();
    for (size_t i = 0; i < own.size(); ++i)
        for (size_t j = i + 1; j < own.size(); ++j) {
            // Bounds are compared in the bind pose, and touching counts as overlapping. Parts that
            // are apart there, such as ones on opposite limbs, can still hit each other later.
            const Bounds a = own[i]->GetBounds(), b = own[j]->GetBounds();
            const bool overlap = glm::all(glm::lessThanEqual(a.Min(), b.Max())) &&
                                 glm::all(glm::lessThanEqual(b.Min(), a.Max()));
            if (overlap) Physics::IgnoreCollision(*own[i], *own[j]);
        }
    for (Collider* c : GetGameObject().GetComponentsInChildren<Collider>(true))
        for (Collider* r : own) Physics::IgnoreCollision(*c, *r);

    built_ = true;
    kinematic_ = true;
    shownRot_.assign(bones_.size(), glm::quat(1, 0, 0, 0));
    CaptureAnimated();
    // A zero dt gives the bodies their first pose without leaving a movement from an unset
    // position, which would turn into a false speed on release.
    FollowKinematic(0);
    return true;
}

GameObject* ActiveRagdoll::DummySkeleton() const {
    return dummy_.Get();
}

std::vector<Rigidbody*> ActiveRagdoll::Bodies() const {
    std::vector<Rigidbody*> out;
    for (const Part& p : parts_)
        if (Rigidbody* rb = p.body.Get()) out.push_back(rb);
    return out;
}

std::vector<Collider*> ActiveRagdoll::Colliders() const {
    std::vector<Collider*> out;
    if (GameObject* d = dummy_.Get()) d->GetComponentsInChildren<Collider>(out, true);
    return out;
}

Rigidbody* ActiveRagdoll::BodyOf(const std::string& bone) const {
    for (const Part& p : parts_)
        if (p.bone == bone) return p.body.Get();
    return nullptr;
}

CharacterJoint* ActiveRagdoll::JointOf(const std::string& bone) const {
    for (const Part& p : parts_)
        if (p.bone == bone) return p.joint.Get();
    return nullptr;
}

// The root body is found by having no parent, not by its name, and must still exist. Its bone is
// the one bone whose position the ragdoll writes.
const ActiveRagdoll::Part* ActiveRagdoll::HipsPart() const {
    for (const Part& p : parts_)
        if (p.parentPart < 0 && p.body) return &p;
    return nullptr;
}

// Stores world-space rotations and positions. A bone that has gone keeps its last stored values.
void ActiveRagdoll::CaptureAnimated() {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (Transform* t = bones_[i].Get()) {
            animRot_[i] = t->GetRotation();
            animPos_[i] = t->GetPosition();
        }
    hasAnim_ = true;
}

// Works out world rotations for the bones from the bodies, plus the root body's position. Needs
// parents before children, because a bone without a body builds on its parent's result.
void ActiveRagdoll::ComputeBodyPose(std::vector<glm::quat>& rot, glm::vec3& hips) const {
    rot.resize(bones_.size());
    const glm::quat topRot = Top()->GetRotation();
    hips = glm::vec3(0);
    const Part* hp = HipsPart();
    if (hp) hips = hp->body->GetTransform().GetPosition();
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int part = bonePart_[i];
        if (part >= 0 && parts_[static_cast<size_t>(part)].body) {
            rot[i] = parts_[static_cast<size_t>(part)].body->GetTransform().GetRotation();
            continue;
        }
        const int p = boneParent_[i];
        const glm::quat animParent = p < 0 ? topRot : animRot_[static_cast<size_t>(p)];
        const glm::quat physParent = p < 0 ? topRot : rot[static_cast<size_t>(p)];
        // A bone without a body keeps its animated rotation relative to its parent, carried over
        // to the parent's physical rotation. A hand bent 20 degrees from the forearm in the
        // animation ends at 110 degrees when the forearm body is at 90 about the same axis.
        rot[i] = physParent * (glm::inverse(animParent) * animRot_[i]);
    }
}

// Sets world rotations from parent to child, so that turning a parent does not disturb children
// already placed. Apart from the hips, bones get no position, which keeps their local offsets and
// so the limb lengths. The pose is remembered as the starting point for BlendToAnimation.
void ActiveRagdoll::WritePose(const std::vector<glm::quat>& rot, const glm::vec3& hips) {
    const Part* hp = HipsPart();
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* t = bones_[i].Get();
        if (!t) continue;
        if (hp && static_cast<int>(i) == hp->boneIndex)
            t->SetPositionAndRotation(hips, rot[i]);
        else
            t->SetRotation(rot[i]);
    }
    shownRot_ = rot;
    shownHips_ = hips;
    posedByUs_ = true;
}

// Moves the bodies onto the bones and keeps the last two samples with the time between them.
// SetAllKinematic turns the difference into a speed when the bodies are released.
void ActiveRagdoll::FollowKinematic(float dt) {
    for (Part& p : parts_) {
        Transform* bone = p.boneTransform.Get();
        Rigidbody* rb = p.body.Get();
        if (!bone || !rb) continue;
        p.prevPos = p.lastPos;
        p.prevRot = p.lastRot;
        p.lastPos = bone->GetPosition();
        p.lastRot = bone->GetRotation();
        if (dt <= 0) {
            p.prevPos = p.lastPos;
            p.prevRot = p.lastRot;
        }
        rb->GetTransform().SetPositionAndRotation(p.lastPos, p.lastRot);
    }
    trackDt_ = dt;
}

void ActiveRagdoll::SetAllKinematic(bool k) {
    if (!Build()) return;
    // The former state is kept because speed is handed over only on the change from kinematic to
    // dynamic; a repeated call must not overwrite the motion physics has produced since.
    const bool was = kinematic_;
    kinematic_ = k;
    if (k) freeFall_ = false;
    for (Part& p : parts_) {
        Rigidbody* rb = p.body.Get();
        if (!rb) continue;
        rb->SetKinematic(k);
        // Bodies let go carry on at the speed the animation moved them.
        if (!k && was && trackDt_ > 0) {
            // Comes after SetKinematic(false), so it applies to a dynamic body. A bone that moved
            // 0.05 in the last 0.02 s starts with a speed of 2.5.
            rb->SetVelocity((p.lastPos - p.prevPos) / trackDt_);
            rb->SetAngularVelocity(RotationRate(p.prevRot, p.lastRot, trackDt_));
        }
    }
}

// Switching on releases the bodies and fades their share of the shown pose up to blend. Switching
// off fades that share to zero but leaves the bodies dynamic; SetAllKinematic(true) is what ties
// them to the bones again.
void ActiveRagdoll::SetFreeFall(bool on, float blend, float transitionTime) {
    if (!Build()) return;
    freeFall_ = on;
    if (on && kinematic_) SetAllKinematic(false);
    blendFade_ = Fade{true, blend_, on ? math::Clamp01(blend) : 0.0f, std::max(transitionTime, 0.0f), 0, 0};
    // With no transition time the fade is finished here, so the new blend counts before the next
    // frame update.
    if (transitionTime <= 0) blend_ = blendFade_.Advance(0, blend_);
}

void ActiveRagdoll::SetAnimatorEnabled(bool enabled, float delay) {
    // Dropped first, so an older delayed switch cannot undo this newer one.
    CancelInvoke(kAnimatorInvoke);
    Ref<Component> target(Animator());
    if (!target) return;
    if (delay <= 0) {
        target->SetEnabled(enabled);
        return;
    }
    // The callback holds a Ref and tests it again, because the component may be destroyed during
    // the delay.
    Invoke(kAnimatorInvoke, delay, [target, enabled] {
        if (target) target->SetEnabled(enabled);
    });
}

// Lets the body fall, fades the muscles to power and pushes for duration. The impulse goes to each
// body on each physics step in that time, so its total effect grows with both. A duration of zero
// still gives one step of push, since -1 and not 0 means off.
void ActiveRagdoll::FallWithImpact(float power, const glm::vec3& impulse, float duration, ForceMode mode) {
    if (!Build()) return;
    if (!freeFall_) SetFreeFall(true);
    FadeMuscles(power, duration);
    impulse_ = impulse;
    impulseMode_ = mode;
    impulseTime_ = std::max(duration, 0.0f);
}

void ActiveRagdoll::FadeMuscles(float target, float duration, float delay) {
    muscleFade_ =
        Fade{true, musclePower_, math::Clamp01(target), std::max(duration, 0.0f), std::max(delay, 0.0f), 0};
    // With neither duration nor delay the value applies at once. With a delay but no duration it
    // jumps when the delay has passed.
    if (duration <= 0 && delay <= 0) musclePower_ = muscleFade_.Advance(0, musclePower_);
}

void ActiveRagdoll::SetMusclePower(float power) {
    // A fade left running would overwrite the new value on the next physics step.
    muscleFade_.active = false;
    musclePower_ = math::Clamp01(power);
}

// Judges how the hips lie from their axes against up, using the root body if there is one, then
// the hips bone, then the top.
RagdollLyingPose ActiveRagdoll::LyingPose(const glm::vec3& upIn, bool allowNone, bool includeSides,
                                          float tolerance) const {
    const glm::vec3 up = glm::length(upIn) > 1e-6f ? glm::normalize(upIn) : glm::vec3(0, 1, 0);
    glm::quat rot = Top()->GetRotation();
    if (const Part* hp = HipsPart())
        rot = hp->body->GetTransform().GetRotation();
    else if (hipsBone_ >= 0 && bones_[static_cast<size_t>(hipsBone_)])
        rot = bones_[static_cast<size_t>(hipsBone_)]->GetRotation();
    const float forwardUp = glm::dot(rot * glm::vec3(0, 0, 1), up);
    // Tested before the sides, because upright hips also have a level forward axis and would pass
    // for lying on a side. The absolute value makes upside down count as None too. A tolerance of
    // 0.2 accepts up to about 37 degrees from vertical.
    if (allowNone && std::abs(glm::dot(rot * glm::vec3(0, 1, 0), up)) > 1.0f - tolerance)
        return RagdollLyingPose::None;
    if (includeSides && std::abs(forwardUp) < tolerance)
        return glm::dot(rot * glm::vec3(1, 0, 0), up) > 0 ? RagdollLyingPose::OnLeftSide
                                                          : RagdollLyingPose::OnRightSide;
    return forwardUp >= 0 ? RagdollLyingPose::OnBack : RagdollLyingPose::OnFace;
}

// Mean velocity of the bodies flagged as spine, or zero when there are none.
glm::vec3 ActiveRagdoll::SpineLimbsVelocity() const {
    glm::vec3 sum(0);
    int n = 0;
    for (const Part& p : parts_)
        if (p.spine && p.body) {
            sum += p.body->GetVelocity();
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

glm::vec3 ActiveRagdoll::SpineLimbsAngularVelocity() const {
    glm::vec3 sum(0);
    int n = 0;
    for (const Part& p : parts_)
        if (p.spine && p.body) {
            sum += p.body->GetAngularVelocity();
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

// A level facing for the root that suits the way the body lies. Positions come from the bodies
// where they exist, otherwise from the bones.
glm::quat ActiveRagdoll::HipsToHeadRotation(const glm::vec3& upIn) const {
    const glm::vec3 up = glm::length(upIn) > 1e-6f ? glm::normalize(upIn) : glm::vec3(0, 1, 0);
    auto where = [&](const char* bone) -> std::pair<bool, glm::vec3> {
        for (const Part& p : parts_)
            if (p.bone == bone && p.body) return {true, p.body->GetTransform().GetPosition()};
        for (const auto& b : bones_)
            if (b && b->GetGameObject().GetName() == bone) return {true, b->GetPosition()};
        return {false, glm::vec3(0)};
    };
    auto [hasHips, hips] = where(bones::Hips);
    auto [hasHead, head] = where(bones::Head);
    glm::vec3 dir(0);
    if (hasHips && hasHead) dir = math::ProjectOnPlane(head - hips, up);
    // Someone on their back faces towards their feet when sitting up, and someone on their front
    // towards their head, so the direction is reversed for the back.
    if (LyingPose(up) == RagdollLyingPose::OnBack) dir = -dir;
    // Hips and head one above the other leave no level direction, so the top's forward is used; if
    // that is vertical as well, the rotation stays as it is.
    if (glm::length(dir) < 1e-4f) dir = math::ProjectOnPlane(Top()->Forward(), up);
    if (glm::length(dir) < 1e-4f) return Top()->GetRotation();
    return math::LookRotation(glm::normalize(dir), up);
}

// Records the starting pose for a move back to the animation; AfterFrameUpdate then carries it
// out. The bodies are not made kinematic here, so a ragdollBlend above zero can still show through
// at the end.
void ActiveRagdoll::BlendToAnimation(float ragdollBlend, float power, float duration) {
    if (!Build()) return;
    getUp_.active = true;
    getUp_.duration = std::max(duration, 0.0f);
    getUp_.elapsed = 0;
    getUp_.targetBlend = math::Clamp01(ragdollBlend);
    // If the ragdoll wrote the last pose, the move starts from exactly what was shown; otherwise
    // the bones were showing the captured animation.
    if (posedByUs_) {
        getUp_.fromRot = shownRot_;
        getUp_.fromHips = shownHips_;
    } else {
        getUp_.fromRot = animRot_;
        const Part* hp = HipsPart();
        getUp_.fromHips = hp ? animPos_[static_cast<size_t>(hp->boneIndex)] : glm::vec3(0);
    }
    // The move sets the blend itself when it ends, so a blend fade running alongside would compete
    // with it.
    blendFade_.active = false;
    freeFall_ = false;
    FadeMuscles(power, duration);
}

// Pulls the bodies towards the animated world pose for duration. The delay is a ramp and not a
// wait: with duration 1 and delay 0.4 the pull is half strength at 0.2 and full for the last 0.6.
void ActiveRagdoll::ForceFollowAnimation(float duration, float delay) {
    followTime_ = std::max(duration, 0.0f);
    followDelay_ = std::max(delay, 0.0f);
    followElapsed_ = 0;
}

// Moves the top to the ground under the hips while the bones keep their place in the world, so
// getting up can start where the body lies. A pose of None changes the position but keeps the
// top's rotation.
void ActiveRagdoll::RepositionRoot(RagdollLyingPose pose, uint32_t groundLayers) {
    if (!Build()) return;
    Transform* top = Top();
    const Part* hp = HipsPart();
    if (!hp || !hp->boneTransform) return;
    const glm::vec3 hips =
        kinematic_ ? hp->boneTransform->GetPosition() : hp->body->GetTransform().GetPosition();
    const std::vector<Collider*> own = Colliders();
    const std::vector<Collider*> mine = GetGameObject().GetComponentsInChildren<Collider>(true);
    float groundY = top->GetPosition().y;
    // The ray starts 0.5 above the hips in case they have sunk into the ground. Hits on the
    // ragdoll or the character are skipped, and with no ground within reach the top keeps its
    // height.
    for (const RaycastHit& hit : Physics::RaycastAll(hips + glm::vec3(0, 0.5f, 0), glm::vec3(0, -1, 0), 10.0f,
                                                     groundLayers, QueryTriggerInteraction::Ignore)) {
        if (std::find(own.begin(), own.end(), hit.collider) != own.end()) continue;
        if (std::find(mine.begin(), mine.end(), hit.collider) != mine.end()) continue;
        groundY = hit.point.y;
        break;
    }
    // World poses are saved first because moving the top drags its children along; they are put
    // back afterwards, parents first.
    std::vector<glm::quat> rot(bones_.size());
    std::vector<glm::vec3> pos(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i]) {
            rot[i] = bones_[i]->GetRotation();
            pos[i] = bones_[i]->GetPosition();
        }
    if (pose != RagdollLyingPose::None)
        top->SetPositionAndRotation(glm::vec3(hips.x, groundY, hips.z), HipsToHeadRotation());
    else
        top->SetPosition(glm::vec3(hips.x, groundY, hips.z));
    for (size_t i = 0; i < bones_.size(); ++i)
        if (Transform* t = bones_[i].Get()) {
            if (static_cast<int>(i) == hp->boneIndex)
                t->SetPositionAndRotation(pos[i], rot[i]);
            else
                t->SetRotation(rot[i]);
        }
}

// Stops what is in progress but leaves muscle power, blend and the kinematic state at their
// present values.
void ActiveRagdoll::StopAll() {
    muscleFade_.active = false;
    blendFade_.active = false;
    impulseTime_ = -1;
    followTime_ = 0;
    getUp_.active = false;
    CancelInvoke(kAnimatorInvoke);
}

// Steers the dynamic bodies by changing their velocities, leaving the joints and collisions to act
// on them. It does nothing until an animated pose has been captured, and a zero dt would mean
// dividing by zero.
void ActiveRagdoll::DriveMuscles(float dt) {
    if (!hasAnim_ || dt <= 0) return;
    float follow = 0;
    if (followTime_ > 0) {
        follow = followDelay_ > 0 ? math::Clamp01(followElapsed_ / followDelay_) : 1.0f;
        followElapsed_ += dt;
        followTime_ -= dt;
    }
    const float power = musclePower_;
    if (power <= 0 && follow <= 0) return;
    for (Part& p : parts_) {
        Rigidbody* rb = p.body.Get();
        if (!rb || rb->IsKinematic()) continue;
        const size_t bi = static_cast<size_t>(p.boneIndex);
        const glm::quat current = rb->GetRotation();
        // The root body has no parent to measure against, so muscles shape the limbs but do not
        // hold the body up; the follow part below does act on it.
        if (power > 0 && p.parentPart >= 0) {
            const Part& parent = parts_[static_cast<size_t>(p.parentPart)];
            if (Rigidbody* prb = parent.body.Get()) {
                const glm::quat rel =
                    glm::inverse(animRot_[static_cast<size_t>(parent.boneIndex)]) * animRot_[bi];
                const glm::quat target = prb->GetRotation() * rel;
                // The parent's spin plus the rate that would close the gap in one step, scaled by
                // muscleSpring. Power then mixes it in: a spin of 2, a wanted 10 and a power of
                // 0.25 give 4.
                const glm::vec3 want =
                    prb->GetAngularVelocity() + RotationRate(current, target, dt) * muscleSpring;
                const glm::vec3 w = rb->GetAngularVelocity();
                rb->SetAngularVelocity(w + (want - w) * power);
            }
        }
        if (follow > 0) {
            const glm::vec3 v = rb->GetVelocity();
            // The speed that reaches the animated position in one step: 0.1 away with dt 0.02 asks
            // for 5.
            const glm::vec3 wantV = (animPos_[bi] - rb->GetPosition()) / dt;
            rb->SetVelocity(v + (wantV - v) * follow);
            // Read again, because the muscle part may just have changed it.
            const glm::vec3 w = rb->GetAngularVelocity();
            rb->SetAngularVelocity(w + (RotationRate(current, animRot_[bi], dt) - w) * follow);
        }
    }
}

void ActiveRagdoll::PhysicsStepUpdate(float dt) {
    // Comes before the early return, so muscle fades also run while the bodies are kinematic.
    musclePower_ = muscleFade_.Advance(dt, musclePower_);
    if (!built_ || kinematic_) return;
    if (impulseTime_ >= 0) {
        for (Part& p : parts_)
            if (Rigidbody* rb = p.body.Get()) rb->AddForce(impulse_, impulseMode_);
        impulseTime_ -= dt;
        // The small margin stops rounding from adding a step: 0.1 s at 0.02 per step pushes five
        // times.
        if (impulseTime_ <= 1e-5f) impulseTime_ = -1;
    }
    DriveMuscles(dt);
}

// Captures the animation, mixes in the bodies, writes the result to the bones and, while
// kinematic, moves the bodies after them.
void ActiveRagdoll::AfterFrameUpdate(float dt) {
    if (!built_) return;
    Component* anim = Animator();
    // With the animator off, the bones still hold the ragdoll's own last pose. Capturing that as
    // animation would feed the result back into itself, so the older capture is kept.
    if (!posedByUs_ || (anim && anim->IsActiveAndEnabled())) CaptureAnimated();
    blend_ = blendFade_.Advance(dt, blend_);

    const Part* hp = HipsPart();
    const size_t hipsIndex = hp ? static_cast<size_t>(hp->boneIndex) : 0;
    std::vector<glm::quat> target = animRot_;
    glm::vec3 targetHips = hp ? animPos_[hipsIndex] : glm::vec3(0);
    bool write = false;
    std::vector<glm::quat> phys;
    glm::vec3 physHips(0);
    // Mixes the bodies' pose in by weight w. While kinematic the bodies merely copy the bones, so
    // there is nothing to add.
    auto mix = [&](float w, std::vector<glm::quat>& rot, glm::vec3& hips) {
        if (w <= 0 || kinematic_) return;
        if (phys.empty()) ComputeBodyPose(phys, physHips);
        for (size_t i = 0; i < rot.size(); ++i) rot[i] = glm::slerp(rot[i], phys[i], w);
        hips = glm::mix(hips, physHips, w);
    };
    if (!getUp_.active) {
        mix(blend_, target, targetHips);
        write = blend_ > 0 && !kinematic_;
    } else {
        // During a move back the goal is worked out afresh each frame from the current animation
        // and bodies, and the start pose is eased towards it. With duration 0.5, t is 0.2 after
        // 0.1 s.
        mix(getUp_.targetBlend, target, targetHips);
        getUp_.elapsed += dt;
        const float t = getUp_.duration > 0 ? math::Clamp01(getUp_.elapsed / getUp_.duration) : 1.0f;
        if (getUp_.fromRot.size() == target.size())
            for (size_t i = 0; i < target.size(); ++i)
                target[i] = glm::slerp(getUp_.fromRot[i], target[i], t);
        targetHips = glm::mix(getUp_.fromHips, targetHips, t);
        write = true;
        if (t >= 1.0f) {
            getUp_.active = false;
            // The ordinary blend takes over at the same weight, so the next frame continues
            // without a jump.
            blend_ = getUp_.targetBlend;
        }
    }
    if (write)
        WritePose(target, targetHips);
    else
        posedByUs_ = false;
    // Last, so that the bodies copy the pose just written, and with the frame's dt as the time
    // between samples.
    if (kinematic_) FollowKinematic(dt);
}

void ActiveRagdoll::Start() {
    Build();
}

// With manualUpdate set, the owner has to call PhysicsStepUpdate and AfterFrameUpdate itself, as
// neither runs from here or from LateUpdate.
void ActiveRagdoll::FixedUpdate() {
    if (!manualUpdate) PhysicsStepUpdate(Time::DeltaTime());
}

void ActiveRagdoll::LateUpdate() {
    if (!manualUpdate) AfterFrameUpdate(Time::DeltaTime());
}

// The bodies live under a separate scene object, not under the character, so they would outlive it
// if not destroyed here.
void ActiveRagdoll::OnDestroy() {
    if (GameObject* d = dummy_.Get()) World::Destroy(d);
}

}  // namespace engine
