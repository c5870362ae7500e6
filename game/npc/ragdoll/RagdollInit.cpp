/*
 * Stores the last two poses received for each bone and places the bones between them according to
 * the time since the latest one arrived. Initialize comes first, as it builds the lookups by name
 * and by hash from rootBone; poses for unknown bones are dropped. The name route only records a
 * pose, which UpdateBone applies later, while the id route moves the bone's local pose at once.
 */
#include "game/npc/ragdoll/RagdollInit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(RagdollInit, "RagdollInit") {
    t.Field("rootBone", &RagdollInit::rootBone);
}

GT_DEFINE_TYPE(InstanceProfile, "InstanceProfile") {
    t.Field("id", &InstanceProfile::id).Field("instance", &InstanceProfile::instance);
}

// The product wraps modulo 2^32 and the id may be negative: "a" hashes to 3826002220, which is
// returned as -468965076.
int RagdollInit::BoneHash(const std::string& name) {
    // FNV-1a: stable across runs and builds, as recorded poses need.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// Can be run again to rebuild the lookups. The original pose is whatever local pose the bones have
// at this call.
void RagdollInit::Initialize() {
    rigDictionary_.clear();
    rigMapping_.clear();
    interpolateDictionary_.clear();
    originalPoseDict_.clear();
    if (engine::Transform* root = rootBone.Get()) {
        // The lambda receives itself as a parameter because it has no name to recurse by.
        auto walk = [this](auto& self, engine::Transform& bone) -> void {
            const std::string& name = bone.GetGameObject().GetName();
            rigDictionary_.emplace(name, &bone);
            interpolateDictionary_.emplace(name, TransformValue{});
            rigMapping_[BoneHash(name)] = &bone;
            originalPoseDict_.emplace(name, CacheTransform{bone.GetLocalPosition(), bone.GetLocalRotation()});
            for (engine::Transform* child : bone.Children()) self(self, *child);
        };
        walk(walk, *root);
    }
    originalParent_ = GetTransform().GetParent();
}

void RagdollInit::InterpolateBone(const std::string& name, const glm::vec3& position, const glm::quat& rotation) {
    auto it = interpolateDictionary_.find(name);
    if (it == interpolateDictionary_.end()) return;
    TransformValue& v = it->second;
    // The former target becomes the start of the blend: with Next at x = 1 and a new pose at x =
    // 3, the bone travels from 1 to 3.
    v.CurrentPosition = v.NextPosition;
    v.CurrentRotation = v.NextRotation;
    v.NextPosition = position;
    v.NextRotation = rotation;
    v.fixedTime = engine::Time::FixedTime();
    v.fixedDeltaTime = engine::Time::FixedDeltaTime();
}

void RagdollInit::InterpolateBone(int id, const glm::vec3& position, const glm::quat& rotation, bool forceUpdate) {
    auto it = rigMapping_.find(id);
    engine::Transform* bone = it == rigMapping_.end() ? nullptr : it->second.Get();
    if (!bone) return;
    if (forceUpdate || IsForceBoneTransform) {
        bone->SetLocalPosition(position);
        bone->SetLocalRotation(rotation);
        return;
    }
    // Each call closes 30% of the remaining gap whatever the frame time: a gap of 10 becomes 7,
    // then 4.9.
    bone->SetLocalPosition(bone->GetLocalPosition() + (position - bone->GetLocalPosition()) * kFollowShare);
    // A linear mix of two rotations is shorter than unit length, hence the normalisation.
    bone->SetLocalRotation(glm::normalize(glm::lerp(bone->GetLocalRotation(), rotation, kFollowShare)));
}

void RagdollInit::UpdateBone(bool isLerp) {
    const float now = engine::Time::TimeSinceStart();
    for (const auto& [name, v] : interpolateDictionary_) {
        auto bone = rigDictionary_.find(name);
        engine::Transform* t = bone == rigDictionary_.end() ? nullptr : bone->second.Get();
        if (!t) continue;
        if (!isLerp) {
            t->SetPositionAndRotation(v.NextPosition, v.NextRotation);
            continue;
        }
        // A pose stamped at 2.0 with a step of 0.02 is a quarter blended at 2.005. The clamp holds
        // the bone at the target when the next pose is late, and a zero step goes straight to it.
        const float blend = v.fixedDeltaTime > 0 ? std::clamp((now - v.fixedTime) / v.fixedDeltaTime, 0.0f, 1.0f) : 1.0f;
        t->SetPositionAndRotation(v.CurrentPosition + (v.NextPosition - v.CurrentPosition) * blend,
                                  glm::slerp(v.CurrentRotation, v.NextRotation, blend));
    }
}

void RagdollInit::UpdateRoot(const engine::Transform& transform) {
    GetTransform().SetPositionAndRotation(transform.GetPosition(), transform.GetRotation());
}

void RagdollInit::ForceSetTransform(const std::string&, const glm::vec3&, const glm::quat&) {
    ForceUpdate = true;
}

// Also ends the forced mode, so poses by id ease in again unless the call forces them.
void RagdollInit::ClearParent() {
    GetTransform().SetParent(originalParent_.Get(), true);
    IsForceBoneTransform = false;
}

// Null for an unknown name. The pointer lasts until Initialize clears the map; recording further
// poses doesn't move the entry.
const RagdollInit::TransformValue* RagdollInit::Interpolation(const std::string& name) const {
    auto it = interpolateDictionary_.find(name);
    return it == interpolateDictionary_.end() ? nullptr : &it->second;
}

const RagdollInit::CacheTransform* RagdollInit::OriginalPose(const std::string& name) const {
    auto it = originalPoseDict_.find(name);
    return it == originalPoseDict_.end() ? nullptr : &it->second;
}
