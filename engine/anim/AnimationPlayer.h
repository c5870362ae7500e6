#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationLayer.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimationClip;
class AvatarMask;
class DirectionalMixer;
class Transform;

// The layered animation player of a character. Bones are the transforms under `root` (this
// object when unset), found by name on first evaluation. Each frame, after the updates
// (AnimationSystem), layers advance their fades, times and callbacks, then pose the bones:
// layers stack bottom to top, each blending toward its states' pose by its weight on the bones
// of its mask; an additive layer adds its states' change from their first frame. Bones no
// state touches return to the bind pose, so rig constraints never accumulate.
class AnimationPlayer : public Component {
    GT_TYPE(AnimationPlayer, Component)
public:
    Ref<Transform> root;
    // Moves this object by the base layer's clips' root motion.
    bool applyRootMotion = false;
    bool unscaledTime = false;

    static constexpr int kMaxLayers = 32;

    // Makes sure layers 0..count-1 exist.
    void ReserveLayers(int count);
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // Creates layers up to index; null (logged) outside 0..kMaxLayers-1.
    AnimationLayer* GetLayer(int index);

    AnimationStatePtr GetOrCreateState(int layer, const std::shared_ptr<AnimationClip>& clip);
    AnimationStatePtr GetOrCreateState(int layer, const std::string& clipAddress);
    AnimationStatePtr GetOrCreateMixer(int layer, const std::shared_ptr<DirectionalMixer>& mixer);
    AnimationStatePtr GetOrCreateMixer(int layer, const std::string& mixerAddress);
    // The first state of the clip on any layer, lowest layer first.
    AnimationStatePtr FindState(const AnimationClip* clip) const;
    AnimationStatePtr FindState(const std::string& clipAddress) const;

    AnimationStatePtr CrossFade(int layer, const AnimationStatePtr& state, float fadeTime);
    AnimationStatePtr CrossFade(int layer, const std::shared_ptr<AnimationClip>& clip, float fadeTime);
    AnimationStatePtr CrossFade(int layer, const std::string& clipAddress, float fadeTime);
    AnimationStatePtr Play(int layer, const AnimationStatePtr& state);
    AnimationStatePtr Play(int layer, const std::shared_ptr<AnimationClip>& clip);
    void StopAll();

    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    void SetLayerMask(int layer, std::shared_ptr<AvatarMask> mask);
    void SetLayerAdditive(int layer, bool additive);

    // Advances by dt and poses the bones; the system calls it, tests may too.
    void Evaluate(float dt);
    // Finds the bones again (after bones were added, renamed or re-parented).
    void Rebind();
    Transform* FindBone(const std::string& name);
    size_t BoneCount();
    // The rig the player animates, as its transforms stood when the bones were found (their
    // bind poses); renderers and tools that bind by bone name read it.
    const Skeleton& GetSkeleton();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bone {
        std::string name;
        Ref<Transform> transform;
        glm::quat bindRotation{1, 0, 0, 0};
        glm::vec3 bindPosition{0};
    };
    struct Sample {
        glm::quat rotation{0, 0, 0, 0};
        float rotationWeight = 0;
        glm::vec3 position{0};
        float positionWeight = 0;
    };
    struct ClipBinding {
        std::shared_ptr<AnimationClip> clip;  // kept so the key cannot be reused
        std::vector<int> bones;               // per curve; -1 for a bone the rig lacks
    };

    void EnsureBound();
    const std::vector<int>& BonesOf(const std::shared_ptr<AnimationClip>& clip);
    void SampleState(const AnimationState& state, float weight, bool additive, std::vector<Sample>& out);
    void SampleClip(const std::shared_ptr<AnimationClip>& clip, float seconds, float weight, bool additive,
                    std::vector<Sample>& out);
    const std::vector<bool>& MaskBits(const std::shared_ptr<AvatarMask>& mask);
    void ApplyRootMotion();

    std::vector<std::shared_ptr<AnimationLayer>> layers_;
    std::vector<Bone> bones_;
    std::unordered_map<std::string, int> boneIndex_;
    bool bound_ = false;
    std::shared_ptr<Skeleton> skeleton_;
    std::unordered_map<const AnimationClip*, ClipBinding> bindings_;
    std::map<const AvatarMask*, std::pair<std::shared_ptr<AvatarMask>, std::vector<bool>>> maskBits_;
    std::vector<glm::quat> poseRotation_;
    std::vector<glm::vec3> posePosition_;
    std::vector<Sample> samples_;
};

}  // namespace engine
