#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Keeps the hit skeleton (the hit colliders) on the animated pose, bone by bone name.
class DamageTransform : public engine::Component {
    GT_TYPE(DamageTransform, engine::Component)
public:
    engine::Ref<engine::Transform> targetRootBone;
    engine::Ref<engine::Transform> _rootBone;
    // A hit bone closer than this to its animated bone is left where it is (0: follow exactly).
    // Every write resyncs the bone's collider, so a crowd's idle sway is not worth following.
    float positionTolerance = 0;
    float rotationTolerance = 0;  // degrees

    void UpdateBonePositionAndRotation(const std::string& name, const glm::vec3& position,
                                       const glm::quat& rotation);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<engine::Ref<engine::Transform>> _targetBones;
    // The first bone of a name wins.
    std::unordered_map<std::string, engine::Ref<engine::Transform>> boneDictionary;
    // Animated bone and its hit bone, matched once by name so a step does no lookups.
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Ref<engine::Transform>>> pairs_;
};
