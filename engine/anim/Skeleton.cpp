/*
 * Describes rigs as flat bone lists linked by parent name, and turns them into scene objects and
 * back. FromTransforms and Mannequin produce such lists, Validate checks them after loading and
 * before building, and BuildSkeleton creates one object per bone. Indices into bones also index
 * the transforms BuildSkeleton returns, so the order of the list must stay fixed once a rig is
 * built from it.
 */
#include "engine/anim/Skeleton.h"

#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(BoneInfo, "BoneInfo") {
    t.Field("name", &BoneInfo::name)
        .Field("parent", &BoneInfo::parent)
        .Field("position", &BoneInfo::position)
        .Field("rotation", &BoneInfo::rotation)
        .Field("radius", &BoneInfo::radius)
        .Field("length", &BoneInfo::length);
}

GT_DEFINE_TYPE(Skeleton, "Skeleton") {
    t.Field("bones", &Skeleton::bones);
}

// A rig that fails validation is emptied, so later code finds no bones instead of a broken list.
void Skeleton::OnLoaded() {
    std::string error;
    if (!Validate(error)) {
        GT_LOG_ERROR(Address() << ": " << error);
        bones.clear();
    }
}

// A linear search by name; an empty name, the parent of a top bone, gives -1 in a validated
// skeleton.
int Skeleton::Find(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Skeleton::Validate(std::string& error) const {
    std::set<std::string> seen;
    for (const BoneInfo& b : bones) {
        if (b.name.empty()) {
            error = "a bone has no name";
            return false;
        }
        if (!seen.insert(b.name).second) {
            error = "bone name repeats: " + b.name;
            return false;
        }
        if (!b.parent.empty() && !seen.count(b.parent)) {
            error = "bone " + b.name + ": parent " + b.parent + " is not listed before it";
            return false;
        }
    }
    return true;
}

glm::mat4 Skeleton::BindPoseInRoot(int index) const {
    glm::mat4 m(1);
    for (int i = index; i >= 0 && i < static_cast<int>(bones.size()); i = Find(bones[i].parent))
        m = glm::translate(glm::mat4(1), bones[i].position) * glm::mat4_cast(bones[i].rotation) * m;
    return m;
}

std::shared_ptr<Skeleton> Skeleton::FromTransforms(const Transform& root) {
    auto s = std::make_shared<Skeleton>();
    s->SetName(root.GetGameObject().GetName());
    std::set<std::string> seen;
    // Each entry pairs a transform with the name of its nearest listed ancestor, empty directly
    // under root.
    std::vector<std::pair<const Transform*, std::string>> open;
    for (const Transform* c : root.Children()) open.emplace_back(c, "");
    // Breadth first, so every parent is listed before its children.
    for (size_t i = 0; i < open.size(); ++i) {
        // The pair is copied, not referenced, because the emplace_back below can reallocate open.
        const auto [t, parent] = open[i];
        const std::string& name = t->GetGameObject().GetName();
        const bool fresh = seen.insert(name).second;
        if (fresh) s->bones.push_back(BoneInfo{name, parent, t->GetLocalPosition(), t->GetLocalRotation()});
        // Children of a dropped duplicate go to the duplicate's own parent: under a second "Arm"
        // below "Chest", a "Hand" is listed with parent "Chest".
        for (const Transform* c : t->Children()) open.emplace_back(c, fresh ? name : parent);
    }
    return s;
}

std::shared_ptr<Skeleton> Skeleton::Mannequin() {
    // Built on the first call and then shared, so a change made through the returned pointer is
    // seen by every caller.
    static const std::shared_ptr<Skeleton> built = [] {
        auto s = std::make_shared<Skeleton>();
        s->SetName("Mannequin");
        auto add = [&](const char* name, const char* parent, glm::vec3 pos, float radius, float length) {
            s->bones.push_back(BoneInfo{name, parent ? parent : "", pos, glm::quat(1, 0, 0, 0), radius, length});
        };
        using namespace bones;
        // Positions are offsets from the parent. Down a leg they add up to 0.95 - 0.05 - 0.43 -
        // 0.42 = 0.05, the foot's own radius above the ground.
        add(Hips, nullptr, {0, 0.95f, 0}, 0.14f, 0.12f);
        add(Spine, Hips, {0, 0.12f, 0}, 0.13f, 0.22f);
        add(Chest, Spine, {0, 0.22f, 0}, 0.15f, 0.26f);
        add(Head, Chest, {0, 0.30f, 0}, 0.11f, 0.24f);
        for (int side = 0; side < 2; ++side) {
            // The left side lies at negative x; the lower joints have no x offset and inherit the
            // side from the upper bone.
            const float x = side == 0 ? -1.0f : 1.0f;
            const bool l = side == 0;
            add(l ? LeftUpperArm : RightUpperArm, Chest, {0.20f * x, 0.22f, 0}, 0.05f, 0.28f);
            add(l ? LeftLowerArm : RightLowerArm, l ? LeftUpperArm : RightUpperArm, {0, -0.28f, 0}, 0.045f,
                0.26f);
            add(l ? LeftHand : RightHand, l ? LeftLowerArm : RightLowerArm, {0, -0.26f, 0}, 0.045f, 0.1f);
        }
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -1.0f : 1.0f;
            const bool l = side == 0;
            add(l ? LeftUpperLeg : RightUpperLeg, Hips, {0.10f * x, -0.05f, 0}, 0.07f, 0.43f);
            add(l ? LeftLowerLeg : RightLowerLeg, l ? LeftUpperLeg : RightUpperLeg, {0, -0.43f, 0}, 0.055f,
                0.42f);
            add(l ? LeftFoot : RightFoot, l ? LeftLowerLeg : RightLowerLeg, {0, -0.42f, 0}, 0.05f, 0.2f);
        }
        return s;
    }();
    return built;
}

// Validation comes before the first CreateObject, so a rejected skeleton leaves the scene
// untouched. Without a scene the result is empty too, so callers must check the size before
// indexing.
std::vector<Transform*> BuildSkeleton(GameObject& root, const Skeleton& skeleton) {
    std::vector<Transform*> out;
    std::string error;
    GT_FAIL_IF_V(!skeleton.Validate(error), out, "BuildSkeleton " << skeleton.GetName() << ": " << error);
    Scene* scene = root.GetScene();
    if (!scene) return out;
    out.reserve(skeleton.bones.size());
    for (const BoneInfo& b : skeleton.bones) {
        GameObject* go = scene->CreateObject(b.name);
        go->SetLayer(root.GetLayer());
        Transform* parent = &root.GetTransform();
        // One transform is pushed per bone, so the parent's index in bones is also its index in
        // out.
        if (!b.parent.empty()) parent = out[static_cast<size_t>(skeleton.Find(b.parent))];
        go->GetTransform().SetParent(parent, false);
        go->GetTransform().SetLocalPosition(b.position);
        out.push_back(&go->GetTransform());
    }
    return out;
}

}  // namespace engine
