#include "game/characters/DamageTransform.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(DamageTransform, "DamageTransform") {
    t.Field("targetRootBone", &DamageTransform::targetRootBone)
        .Field("_rootBone", &DamageTransform::_rootBone);
}

namespace {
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
}

void DamageTransform::FixedUpdate() {
    for (const auto& bone : _targetBones)
        if (engine::Transform* b = bone.Get())
            UpdateBonePositionAndRotation(b->GetGameObject().GetName(), b->GetPosition(), b->GetRotation());
}

void DamageTransform::UpdateBonePositionAndRotation(const std::string& name, const glm::vec3& position,
                                                    const glm::quat& rotation) {
    auto it = boneDictionary.find(name);
    if (it == boneDictionary.end()) return;
    if (engine::Transform* t = it->second.Get()) t->SetPositionAndRotation(position, rotation);
}
