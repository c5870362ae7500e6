/*
 * Copies the pose of an animated skeleton onto a hit skeleton with the same bone names. Start
 * flattens both hierarchies and pairs bones by name, then each fixed step moves the hit bones that
 * have drifted past a tolerance. UpdateBonePositionAndRotation uses the same name table to place a
 * single hit bone directly, without a tolerance test.
 */
#include "game/characters/DamageTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(DamageTransform, "DamageTransform") {
    t.Field("targetRootBone", &DamageTransform::targetRootBone)
        .Field("_rootBone", &DamageTransform::_rootBone)
        .Field("positionTolerance", &DamageTransform::positionTolerance)
        .Field("rotationTolerance", &DamageTransform::rotationTolerance);
}

namespace {
// Depth first, with a parent listed before its children. The pairs keep this order, so where both
// skeletons nest alike a parent is placed before its children are compared.
void Collect(engine::Transform* t, std::vector<engine::Transform*>& out) {
    out.push_back(t);
    for (engine::Transform* c : t->Children()) Collect(c, out);
}
}  // namespace

void DamageTransform::Start() {
    std::vector<engine::Transform*> bones;
    if (engine::Transform* root = targetRootBone.Get()) Collect(root, bones);
    for (engine::Transform* b : bones) _targetBones.emplace_back(b);
    bones.clear();
    if (engine::Transform* root = _rootBone.Get()) Collect(root, bones);
    for (engine::Transform* b : bones)
        boneDictionary.emplace(b->GetGameObject().GetName(), engine::Ref<engine::Transform>(b));
    for (const auto& bone : _targetBones) {
        auto it = boneDictionary.find(bone.Get()->GetGameObject().GetName());
        // An animated bone with no hit bone of its name gets no pair and is not followed.
        if (it != boneDictionary.end()) pairs_.emplace_back(bone, it->second);
    }
}

void DamageTransform::FixedUpdate() {
    // Compared squared to avoid a root: with a tolerance of 0.1 the limit is 0.01, so a bone 0.05
    // away (0.0025) passes. The floor absorbs float noise when the tolerance is 0.
    const float maxDistanceSq = std::max(positionTolerance * positionTolerance, 1e-10f);
    // |dot| of two unit quaternions is cos(angle / 2).
    const float minDot = rotationTolerance > 0 ? std::cos(glm::radians(rotationTolerance) * 0.5f) : 1.0f - 1e-7f;
    for (const auto& [bone, hit] : pairs_) {
        engine::Transform* b = bone.Get();
        engine::Transform* h = hit.Get();
        // Either bone may have been destroyed since Start.
        if (!b || !h) continue;
        const glm::vec3 position = b->GetPosition();
        const glm::quat rotation = b->GetRotation();
        // Unmoved hit bones are left alone: a write would resync their colliders for nothing.
        const glm::vec3 d = h->GetPosition() - position;
        // Both tests must pass for a bone to be skipped. The absolute value matters because q and
        // -q are the same rotation. A rotation tolerance of 10 degrees gives a minimum dot of
        // cos(5 degrees), about 0.996.
        if (glm::dot(d, d) <= maxDistanceSq && std::fabs(glm::dot(h->GetRotation(), rotation)) >= minDot) continue;
        h->SetPositionAndRotation(position, rotation);
    }
}

void DamageTransform::UpdateBonePositionAndRotation(const std::string& name, const glm::vec3& position,
                                                    const glm::quat& rotation) {
    auto it = boneDictionary.find(name);
    if (it == boneDictionary.end()) return;
    if (engine::Transform* t = it->second.Get()) t->SetPositionAndRotation(position, rotation);
}
