#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A bone pose interpolator for a rig driven by recorded poses: poses arrive per physics step and
// the bones are blended between the last two in between. Not placed in any content yet.
class RagdollInit : public engine::Component {
    GT_TYPE(RagdollInit, engine::Component)
public:
    struct TransformValue {
        glm::vec3 CurrentPosition{0};
        glm::quat CurrentRotation{1, 0, 0, 0};
        glm::vec3 NextPosition{0};
        glm::quat NextRotation{1, 0, 0, 0};
        float fixedTime = 0;
        float fixedDeltaTime = 0;
    };
    struct CacheTransform {
        glm::vec3 Position{0};
        glm::quat Rotation{1, 0, 0, 0};
    };
    static constexpr float kFollowShare = 0.3f;

    engine::Ref<engine::Transform> rootBone;
    bool IsForceBoneTransform = false;
    bool ForceUpdate = false;

    // The id a bone is known by in recorded poses.
    static int BoneHash(const std::string& name);

    void Initialize();
    void InterpolateBone(const std::string& name, const glm::vec3& position, const glm::quat& rotation);
    // An id without a bone does nothing.
    void InterpolateBone(int id, const glm::vec3& position, const glm::quat& rotation, bool forceUpdate);
    void UpdateBone(bool isLerp);
    void UpdateRoot(const engine::Transform& transform);
    void ForceSetTransform(const std::string& name, const glm::vec3& position, const glm::quat& rotation);
    void ClearParent();

    const TransformValue* Interpolation(const std::string& name) const;
    const CacheTransform* OriginalPose(const std::string& name) const;
    engine::Transform* OriginalParent() const { return originalParent_.Get(); }

private:
    std::map<std::string, engine::Ref<engine::Transform>> rigDictionary_;
    std::unordered_map<int, engine::Ref<engine::Transform>> rigMapping_;
    std::map<std::string, TransformValue> interpolateDictionary_;
    std::map<std::string, CacheTransform> originalPoseDict_;
    engine::Ref<engine::Transform> originalParent_;
};

// A template under an id; nothing reads it yet.
struct InstanceProfile {
    GT_RECORD(InstanceProfile)
public:
    std::string id;
    engine::TemplateRef instance;

    const std::string& ID() const { return id; }
    const engine::TemplateRef& Instance() const { return instance; }
};
