#pragma once
#include <glm/vec3.hpp>

#include "game/characters/BaseWeaponMechanic.h"

// A hitscan gun: one ray per attack from the muzzle, or from just in front of the camera when the
// local player fires, so that the shot lands where the crosshair points.
class RifleGunMechanic : public BaseWeaponMechanic {
    GT_TYPE(RifleGunMechanic, BaseWeaponMechanic)
public:
    static constexpr float kCameraRayOffset = 3;

    void Attack() override;
    // Tells the world which health the local player's crosshair rests on.
    void AimAtTarget() override;

    // The muzzle position; the mechanic's own position when no muzzle is set.
    glm::vec3 MuzzlePosition() const;
    // Where the shot ray starts for this owner, given the normalised aim direction.
    glm::vec3 RayStart(const glm::vec3& direction, bool ownerIsLocal) const;

    // The origin of the camera manager's centre ray; false without a main camera. Defined with
    // the visuals: the render and physics headers cannot meet in one file (both declare Bounds).
    static bool CameraRayOrigin(glm::vec3& origin);

protected:
    void Start() override;
};

// A vector of length 1e-5 or less normalises to the zero vector.
glm::vec3 NormalizeOrZero(const glm::vec3& v);
