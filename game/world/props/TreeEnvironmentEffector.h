/*
 * Declares the effector that reports a tree as an interactive prop and passes an explosion's
 * position on to it.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/framework/entity/EnvironmentEffector.h"

class TreeObject;

// An explosion breaks the tree on the same object.
class TreeEnvironmentEffector : public EnvironmentEffector {
    GT_TYPE(TreeEnvironmentEffector, EnvironmentEffector)
public:
    // Empty until Awake looks it up on the same object.
    engine::Ref<TreeObject> treeProperties;

    ::DetectionType DetectionType() const override { return ::DetectionType::PROP_INTERACTIVE; }
    void AddExplosionForce(float radius, float force, const glm::vec3& position) override;

protected:
    void Awake() override;
};
