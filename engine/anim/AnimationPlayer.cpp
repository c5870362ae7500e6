/*
 * Plays layered clips on a transform hierarchy and writes the resulting local pose to its bones.
 * EnsureBound records the bones with their current local pose as the bind pose, and the clip and
 * mask caches store data by bone index, so they are only valid for that binding. Evaluate advances
 * the layers, applies root motion, then builds the pose from the bind pose upwards, layer by
 * layer. Within a layer, the states' samples are summed by weight in samples_ before they are
 * blended over the layers below.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <functional>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/DirectionalMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(AnimationPlayer, "AnimationPlayer") {
    t.Field("root", &AnimationPlayer::root)
        .Field("applyRootMotion", &AnimationPlayer::applyRootMotion)
        .Field("unscaledTime", &AnimationPlayer::unscaledTime);
}

void AnimationPlayer::OnEnable() {
    // The player is registered only while enabled; without a current system, both this and
    // OnDisable do nothing.
    if (AnimationSystem* s = AnimationSystem::Current()) s->Add(this);
}

void AnimationPlayer::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Remove(this);
}

void AnimationPlayer::ReserveLayers(int count) {
    // A count of 3 creates layers 0 to 2. Larger counts are capped at kMaxLayers, and zero or less
    // does nothing.
    if (count > 0) GetLayer(std::min(count, kMaxLayers) - 1);
}

AnimationLayer* AnimationPlayer::GetLayer(int index) {
    GT_CFAIL_IF_V(index < 0 || index >= kMaxLayers, nullptr, "no layer " << index);
    // Missing lower layers are created too, so a layer's position in the list equals its index.
    // Each layer has its own allocation, so pointers returned earlier stay valid when the list
    // grows.
    while (static_cast<int>(layers_.size()) <= index)
        layers_.push_back(std::make_shared<AnimationLayer>(static_cast<int>(layers_.size())));
    return layers_[static_cast<size_t>(index)].get();
}

AnimationStatePtr AnimationPlayer::GetOrCreateState(int layer, const std::shared_ptr<AnimationClip>& clip) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->GetOrCreateState(clip) : nullptr;
}

AnimationStatePtr AnimationPlayer::GetOrCreateState(int layer, const std::string& clipAddress) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->GetOrCreateState(clipAddress) : nullptr;
}

AnimationStatePtr AnimationPlayer::GetOrCreateMixer(int layer,
                                                    const std::shared_ptr<DirectionalMixer>& mixer) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->GetOrCreateMixer(mixer) : nullptr;
}

AnimationStatePtr AnimationPlayer::GetOrCreateMixer(int layer, const std::string& mixerAddress) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->GetOrCreateMixer(mixerAddress) : nullptr;
}

AnimationStatePtr AnimationPlayer::FindState(const AnimationClip* clip) const {
    // If several layers have a state for the clip, the lowest layer wins.
    for (const auto& l : layers_)
        if (auto s = l->FindState(clip)) return s;
    return nullptr;
}

AnimationStatePtr AnimationPlayer::FindState(const std::string& clipAddress) const {
    if (clipAddress.empty()) return nullptr;
    // States are looked up by clip pointer, so the address is first turned into a clip. This may
    // load it, and a failure is logged by Load.
    auto clip = AnimationClip::Load(clipAddress);
    return clip ? FindState(clip.get()) : nullptr;
}

AnimationStatePtr AnimationPlayer::CrossFade(int layer, const AnimationStatePtr& state, float fadeTime) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->CrossFade(state, fadeTime) : nullptr;
}

AnimationStatePtr AnimationPlayer::CrossFade(int layer, const std::shared_ptr<AnimationClip>& clip,
                                             float fadeTime) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->CrossFade(l->GetOrCreateState(clip), fadeTime) : nullptr;
}

AnimationStatePtr AnimationPlayer::CrossFade(int layer, const std::string& clipAddress, float fadeTime) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->CrossFade(l->GetOrCreateState(clipAddress), fadeTime) : nullptr;
}

AnimationStatePtr AnimationPlayer::Play(int layer, const AnimationStatePtr& state) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->Play(state) : nullptr;
}

AnimationStatePtr AnimationPlayer::Play(int layer, const std::shared_ptr<AnimationClip>& clip) {
    AnimationLayer* l = GetLayer(layer);
    return l ? l->Play(l->GetOrCreateState(clip)) : nullptr;
}

void AnimationPlayer::StopAll() {
    for (const auto& l : layers_) l->StopAll();
}

float AnimationPlayer::LayerWeight(int layer) const {
    // Unlike the setters, reading a weight does not create the layer.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
    return layers_[static_cast<size_t>(layer)]->Weight();
}

void AnimationPlayer::SetLayerWeight(int layer, float weight) {
    if (AnimationLayer* l = GetLayer(layer)) l->SetWeight(weight);
}

void AnimationPlayer::SetLayerMask(int layer, std::shared_ptr<AvatarMask> mask) {
    if (AnimationLayer* l = GetLayer(layer)) l->SetMask(std::move(mask));
}

void AnimationPlayer::SetLayerAdditive(int layer, bool additive) {
    if (AnimationLayer* l = GetLayer(layer)) l->SetAdditive(additive);
}

void AnimationPlayer::Rebind() {
    // The pose the bones have at this moment becomes the new bind pose, so call it while the rig
    // is in its rest pose rather than in the middle of an animation.
    bound_ = false;
    EnsureBound();
}

void AnimationPlayer::EnsureBound() {
    if (bound_) return;
    bound_ = true;
    bones_.clear();
    boneIndex_.clear();
    // Both caches refer to positions in bones_ and would be wrong for the new list.
    bindings_.clear();
    maskBits_.clear();
    // The top transform itself is not a bone; only its descendants are animated.
    Transform* top = root ? root.Get() : &GetTransform();
    std::function<void(Transform*)> walk = [&](Transform* t) {
        for (Transform* c : t->Children()) {
            const std::string& name = c->GetGameObject().GetName();
            if (boneIndex_.count(name)) {
                GT_CLOG_WARNING("bone name " << name << " repeats; the first is animated");
            } else {
                // Clips address bones by name, so the first of a repeated name keeps it. The
                // children of a skipped duplicate are still walked and can become bones.
                boneIndex_[name] = static_cast<int>(bones_.size());
                bones_.push_back({name, Ref<Transform>(c), c->GetLocalRotation(), c->GetLocalPosition()});
            }
            walk(c);
        }
    };
    walk(top);
    skeleton_ = Skeleton::FromTransforms(*top);
    // Both pose arrays are parallel to bones_, and Evaluate writes to them by the same index.
    poseRotation_.resize(bones_.size());
    posePosition_.resize(bones_.size());
}

Transform* AnimationPlayer::FindBone(const std::string& name) {
    EnsureBound();
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? nullptr : bones_[static_cast<size_t>(it->second)].transform.Get();
}

const Skeleton& AnimationPlayer::GetSkeleton() {
    EnsureBound();
    return *skeleton_;
}

size_t AnimationPlayer::BoneCount() {
    EnsureBound();
    return bones_.size();
}

const std::vector<int>& AnimationPlayer::BonesOf(const std::shared_ptr<AnimationClip>& clip) {
    auto it = bindings_.find(clip.get());
    // The list is built once per clip and binding, so a missing bone is reported once rather than
    // on each frame. It does not follow later changes to the clip's curves; Rebind clears it.
    if (it != bindings_.end()) return it->second.bones;
    ClipBinding b{clip, {}};
    for (const BoneCurve& c : clip->curves) {
        auto found = boneIndex_.find(c.bone);
        if (found == boneIndex_.end()) {
            GT_CLOG_ERROR("clip " << (clip->Address().empty() ? clip->GetName() : clip->Address())
                                  << " names bone " << c.bone << ", which the rig lacks");
            // The placeholder keeps the list parallel to the curves, and SampleClip skips it.
            b.bones.push_back(-1);
        } else {
            b.bones.push_back(found->second);
        }
    }
    return bindings_.emplace(clip.get(), std::move(b)).first->second.bones;
}

const std::vector<bool>& AnimationPlayer::MaskBits(const std::shared_ptr<AvatarMask>& mask) {
    auto it = maskBits_.find(mask.get());
    // The bits are also kept until the next binding, so changing which bones a mask contains has
    // no effect here before Rebind.
    if (it != maskBits_.end()) return it->second.second;
    std::vector<bool> bits(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) bits[i] = mask->Contains(bones_[i].name);
    return maskBits_.emplace(mask.get(), std::make_pair(mask, std::move(bits))).first->second.second;
}

// Adds one clip's weighted keys to the running sums in out. Nothing is normalised here: Evaluate
// does that once all states of the layer have been added, so the order of the states hardly
// matters.
void AnimationPlayer::SampleClip(const std::shared_ptr<AnimationClip>& clip, float seconds, float weight,
                                 bool additive, std::vector<Sample>& out) {
    const std::vector<int>& map = BonesOf(clip);
    for (size_t c = 0; c < clip->curves.size(); ++c) {
        const int b = map[c];
        if (b < 0) continue;
        const BoneCurve& curve = clip->curves[c];
        Sample& s = out[static_cast<size_t>(b)];
        glm::quat q = clip->SampleRotation(curve, seconds);
        // An additive layer uses the change since the clip's first pose. If a bone starts at 10
        // degrees and is now at 25 about the same axis, the sample is 15 degrees.
        if (additive) q = glm::inverse(clip->SampleRotation(curve, 0)) * q;
        // q and -q are the same rotation, but summing opposite signs would cancel them out. Each
        // sample is flipped to the side of the sum so far; the first has nothing to compare with.
        if (s.rotationWeight > 0 && glm::dot(s.rotation, q) < 0) q = -q;
        s.rotation.x += q.x * weight;
        s.rotation.y += q.y * weight;
        s.rotation.z += q.z * weight;
        s.rotation.w += q.w * weight;
        s.rotationWeight += weight;
        glm::vec3 p;
        if (clip->SamplePosition(curve, seconds, p)) {
            if (additive) {
                glm::vec3 p0;
                clip->SamplePosition(curve, 0, p0);
                p -= p0;
            }
            s.position += p * weight;
            // Positions have a weight of their own because a curve may have rotations only.
            // Dividing by the rotation weight would pull the bone toward zero.
            s.positionWeight += weight;
        }
    }
}

void AnimationPlayer::SampleState(const AnimationState& state, float weight, bool additive,
                                  std::vector<Sample>& out) {
    if (state.IsMixer()) {
        const std::vector<float> w = state.ChildWeights();
        const auto& children = state.Children();
        for (size_t i = 0; i < children.size() && i < w.size(); ++i) {
            const auto& clip = children[i]->Clip();
            if (!clip || w[i] <= 0) continue;
            // All children share the mixer's normalised time, which keeps clips of different
            // lengths in step. At 0.25, a 1 second clip is sampled at 0.25 seconds and a 2 second
            // clip at 0.5.
            SampleClip(clip, state.NormalizedTime() * clip->Length(), weight * w[i], additive, out);
        }
        return;
    }
    if (state.Clip()) SampleClip(state.Clip(), state.Time(), weight, additive, out);
}

void AnimationPlayer::ApplyRootMotion() {
    if (layers_.empty()) return;
    // Only the base layer moves the character; higher layers affect just the bones.
    const AnimationLayer& base = *layers_[0];
    glm::vec3 delta(0);
    for (const auto& s : base.States()) {
        const auto& clip = s->Clip();
        if (!clip || !clip->HasRootMotion() || s->Weight() <= 0) continue;
        const float len = clip->Length();
        // The times are normalised, hence the factor len. For a looping 2 second clip with 3 units
        // of even travel, going from 0.9 to 1.1 gives 3.3 - 2.7 = 0.6, with no jump at the seam.
        delta += (clip->SampleRoot(static_cast<float>(s->time_) * len) -
                  clip->SampleRoot(static_cast<float>(s->previousTime_) * len)) *
                 s->Weight();
    }
    delta *= base.Weight();
    if (delta != glm::vec3(0)) {
        Transform& t = GetTransform();
        // The travel is in the character's own space, so it is turned by the current rotation. It
        // moves this object, even when root names another transform.
        t.SetPosition(t.GetPosition() + t.GetRotation() * delta);
    }
}

void AnimationPlayer::Evaluate(float dt) {
    EnsureBound();
    // Layers may be added by callbacks: index, and keep each alive while it runs.
    for (size_t i = 0; i < layers_.size(); ++i) {
        std::shared_ptr<AnimationLayer> l = layers_[i];
        l->Update(dt);
    }
    // This has to follow the updates, which move the state times whose difference is the travel.
    if (applyRootMotion) ApplyRootMotion();

    const size_t n = bones_.size();
    // Each frame starts again from the bind pose. Bones that no clip touches return to it, and
    // additive layers do not pile up from frame to frame.
    for (size_t b = 0; b < n; ++b) {
        poseRotation_[b] = bones_[b].bindRotation;
        posePosition_[b] = bones_[b].bindPosition;
    }
    for (const auto& layer : layers_) {
        const float lw = layer->Weight();
        if (lw <= 0) continue;
        const bool additive = layer->IsAdditive();
        // The sums are cleared per layer, since each layer is blended as a whole over the result
        // of those below.
        samples_.assign(n, Sample{});
        bool any = false;
        for (const auto& s : layer->States()) {
            if (s->Weight() <= 0) continue;
            SampleState(*s, s->Weight(), additive, samples_);
            any = true;
        }
        if (!any) continue;
        const std::vector<bool>* bits = layer->Mask() ? &MaskBits(layer->Mask()) : nullptr;
        for (size_t b = 0; b < n; ++b) {
            const Sample& s = samples_[b];
            // A masked-out bone keeps what the lower layers gave it.
            if (bits && !(*bits)[b]) continue;
            if (s.rotationWeight > 0) {
                const glm::quat q = glm::normalize(s.rotation);
                // Normalising the sum loses its size, so the total weight comes back in here. A
                // lone state at 0.3 on a full layer moves the bone 30 percent of the way from the
                // lower pose; a total of 1.5 counts as 1.
                const float influence = lw * std::min(1.0f, s.rotationWeight);
                if (additive) {
                    // The change was taken relative to the bone's first pose, so it is multiplied
                    // on the right. SetWeight has no upper limit, and the unclamped slerp lets a
                    // layer weight of 1.5 turn a 10 degree change into 15.
                    poseRotation_[b] =
                        poseRotation_[b] * math::SlerpUnclamped(glm::quat(1, 0, 0, 0), q, influence);
                } else {
                    poseRotation_[b] = math::Slerp(poseRotation_[b], q, influence);
                }
            }
            if (s.positionWeight > 0) {
                // Dividing gives the mean position: 2 at weight 0.25 and 4 at weight 0.75 make
                // 3.5.
                const glm::vec3 p = s.position / s.positionWeight;
                const float influence = lw * std::min(1.0f, s.positionWeight);
                posePosition_[b] =
                    additive ? posePosition_[b] + p * influence : glm::mix(posePosition_[b], p, influence);
            }
        }
    }
    for (size_t b = 0; b < n; ++b) {
        Transform* t = bones_[b].transform.Get();
        // A bone whose transform no longer resolves is passed over; its slot stays, so the other
        // indices remain valid.
        if (!t) continue;
        if (t->GetLocalRotation() != poseRotation_[b]) t->SetLocalRotation(poseRotation_[b]);
        if (t->GetLocalPosition() != posePosition_[b]) t->SetLocalPosition(posePosition_[b]);
    }
}

}  // namespace engine
