#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"

namespace engine {

class GameObject;
class Transform;

// The mannequin's bone names; clips and masks name bones by these.
namespace bones {
inline constexpr const char* Hips = "Hips";
inline constexpr const char* Spine = "Spine";
inline constexpr const char* Chest = "Chest";
inline constexpr const char* Head = "Head";
inline constexpr const char* LeftUpperArm = "LeftUpperArm";
inline constexpr const char* LeftLowerArm = "LeftLowerArm";
inline constexpr const char* LeftHand = "LeftHand";
inline constexpr const char* RightUpperArm = "RightUpperArm";
inline constexpr const char* RightLowerArm = "RightLowerArm";
inline constexpr const char* RightHand = "RightHand";
inline constexpr const char* LeftUpperLeg = "LeftUpperLeg";
inline constexpr const char* LeftLowerLeg = "LeftLowerLeg";
inline constexpr const char* LeftFoot = "LeftFoot";
inline constexpr const char* RightUpperLeg = "RightUpperLeg";
inline constexpr const char* RightLowerLeg = "RightLowerLeg";
inline constexpr const char* RightFoot = "RightFoot";
}  // namespace bones

// One bone of a rig: its parent (empty for a child of the character root), its bind position
// and rotation relative to that parent and, for drawing and ragdoll capsules, its radius and length.
struct BoneInfo {
    GT_RECORD(BoneInfo)
public:
    std::string name;
    std::string parent;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float radius = 0.05f;
    float length = 0.1f;
};

// A rig description: bones listed parents first, names unique. The bind pose has identity
// local rotations, so clips store local rotations directly.
class Skeleton : public Asset {
    GT_TYPE(Skeleton, Asset)
public:
    std::vector<BoneInfo> bones;

    void OnLoaded() override;
    // The index of a bone, or -1.
    int Find(const std::string& name) const;
    // False (with the reason) when a name repeats, is empty or a parent is not listed before.
    bool Validate(std::string& error) const;

    // A bone's bind pose in the space of the rig root (its parents' bind poses applied).
    glm::mat4 BindPoseInRoot(int index) const;

    // The built-in humanoid of 16 bones; content/anim/Mannequin.json holds the same data.
    static std::shared_ptr<Skeleton> Mannequin();
    // Describes the transforms under root as they stand now (their local poses as the bind pose),
    // parents first; a repeated name keeps its first bone.
    static std::shared_ptr<Skeleton> FromTransforms(const Transform& root);
};

// Creates the bones as child objects of root, in the skeleton's order; returns their
// transforms by bone index. An invalid skeleton logs one line and builds nothing.
std::vector<Transform*> BuildSkeleton(GameObject& root, const Skeleton& skeleton);

}  // namespace engine
