#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/characters/IInput.h"

class Entity;
class PlayerCharacterController;

// The on-foot input source: reads the touch-controls layer (and, for three slot keys, the device
// keyboard) and shows its on-screen controls only while it is the current source.
class PlayerInput : public engine::Component, public IInput, public IPlayerInput {
    GT_TYPE(PlayerInput, engine::Component)
public:
    engine::Ref<PlayerCharacterController> characterController;
    // The on-foot on-screen controls.
    std::vector<engine::Ref<engine::GameObject>> dependentObjects;
    // The touch-controls rig made active with these controls.
    std::string rig = "OnFoot";
    // Which touch-layer control feeds each member (editor data of the touch layer).
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string fireKey = "Fire";
    std::string rechargeKey = "Reload";
    std::string crouchKey = "Crouch";
    std::string jumpKey = "Jump";
    std::string sprintKey = "Sprint";
    // Held: run straight ahead along the camera and sprint.
    std::string lockSprintKey = "AutoRun";
    std::string interactKey = "Interact";
    std::string zoomKey = "Zoom";
    std::string triggerCoverKey = "TriggerCover";
    std::string alpha1Key = "Alpha1";
    std::string weaponIncrementKey = "WeaponIncrement";
    std::string weaponDecrementKey = "WeaponDecrement";
    std::string weaponScrollingKey = "SwitchWeapon";
    std::string phoneKey = "Phone";

    EntityInput EntityType() const override { return EntityInput::CHARACTER; }

    float Horizontal() const override;
    float Vertical() const override;
    glm::vec3 Forward() const override;
    bool Fire() const override;
    bool Recharge() const override;
    bool Crouch() const override;
    bool Jump() const override;
    bool Sprint() const override;
    bool Interact() const override;
    bool Zoom() const override;
    bool TriggerCover() const override;
    // Alpha0, Alpha02 and Alpha03 come from the device keyboard only, never from on-screen controls.
    bool Alpha0() const override;
    bool Alpha01() const override;
    bool Alpha02() const override;
    bool Alpha03() const override;
    bool WeaponIncrement() const override;
    bool WeaponDecrement() const override;
    bool WeaponScrolling() const override;
    bool Phone() const override;

    // For binding by on-screen controls; nothing in the game calls these.
    bool LockSprint() const;
    bool IsRotatingLook() const;
    void OnSprint(bool) {}
    void SetActiveDependentObject(bool active);

    // The input manager's switch event.
    void OnInputSwitch(EntityInput kind, Entity* entity);

protected:
    void Start() override;
};
