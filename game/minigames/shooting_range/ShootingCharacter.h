/*
 * Declares the range's shooter, which ties together a rig controller, a weapon control and the
 * challenge handler, and stores the point being aimed at. It lives in a namespace because the city
 * character is also called Character, in the global one.
 */
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CharacterWeaponControl;
class ShootingChallengeHandler;

namespace ShootingChallenge {

class CharacterRigController;

// The range's own shooter, apart from the city character (which is hidden while it plays).
class Character : public engine::Component {
    GT_TYPE(Character, engine::Component)
public:
    engine::Ref<CharacterRigController> characterRigControll;
    engine::Ref<CharacterWeaponControl> weaponControl;
    engine::Ref<ShootingChallengeHandler> shootingHandler;
    glm::vec3 aimPost{0};
    bool IsInitialized = false;

    // Null when the reference is not set or its target is gone.
    CharacterRigController* CharacterRigControll() const { return characterRigControll.Get(); }
    CharacterWeaponControl* WeaponControl() const { return weaponControl.Get(); }
    // Returns a reference to the live field, so a later SetAimPosition shows through it; copy the
    // value to keep it.
    const glm::vec3& AimPost() const { return aimPost; }
    void SetAimPosition(const glm::vec3& position) { aimPost = position; }

protected:
    void Start() override;

private:
    engine::Routine WaitForChallenge();
};

}  // namespace ShootingChallenge
