#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/RigConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/ItemAssetLoads.h"

// An inverse-kinematics target and the point its elbow bends towards.
struct HandRig {
    GT_RECORD(HandRig)
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> hint;
};

struct V3Rig {
    GT_RECORD(V3Rig)
public:
    glm::vec3 HandPos{0};
    glm::vec3 HandDir{0};
    glm::vec3 hint{0};
};

// The hand data of one weapon's show model: where the hands go and how the fingers bend.
class PointRigWeapon : public engine::Component {
    GT_TYPE(PointRigWeapon, engine::Component)
public:
    HandRig HandLeft;
    V3Rig handLeft;
    V3Rig handRight;
    std::vector<glm::vec3> fingerLeft;
    std::vector<glm::vec3> fingerRight;
    bool AimLeftHand = false;
};

// Puts a weapon's show model in the preview character's hands and poses the hands on it.
class CustomizeWeapon : public engine::Component {
    GT_TYPE(CustomizeWeapon, engine::Component)
public:
    HandRig HandLeft;
    HandRig HandRight;
    std::vector<engine::Ref<engine::Transform>> fingerLeft;
    std::vector<engine::Ref<engine::Transform>> fingerRight;
    engine::Ref<PointRigWeapon> pointRig;
    engine::Ref<engine::Transform> pointWeapon;
    engine::Ref<engine::RigConstraint> aimLayer;
    engine::Ref<engine::TwoBoneIKConstraint> RighandLeft;

    void SpawnWeapon(const std::string& weaponId);
    void SetNoWeapon();
    void RigHand();
    void RigFingerHand();

protected:
    void LateUpdate() override;

private:
    ItemAssetLoads loads_;
    bool warnedFingers_ = false;
};
