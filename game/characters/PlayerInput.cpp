/*
 * Answers on-foot input queries by polling the touch-controls layer, the keyboard and the main
 * camera at call time, so no input state is stored here. Start finds the controller on the same
 * object and subscribes to the input manager's switch event. The handler of that event hides or
 * shows the on-screen controls and hands the new entity to the controller, whose Update reads the
 * queries.
 */
#include "game/characters/PlayerInput.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerCharacterController.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Entity.h"

GT_DEFINE_TYPE(PlayerInput, "PlayerInput") {
    t.Field("characterController", &PlayerInput::characterController)
        .Field("dependentObjects", &PlayerInput::dependentObjects)
        .Field("rig", &PlayerInput::rig)
        .Field("horizontalAxis", &PlayerInput::horizontalAxis)
        .Field("verticalAxis", &PlayerInput::verticalAxis)
        .Field("fireKey", &PlayerInput::fireKey)
        .Field("rechargeKey", &PlayerInput::rechargeKey)
        .Field("crouchKey", &PlayerInput::crouchKey)
        .Field("jumpKey", &PlayerInput::jumpKey)
        .Field("sprintKey", &PlayerInput::sprintKey)
        .Field("lockSprintKey", &PlayerInput::lockSprintKey)
        .Field("interactKey", &PlayerInput::interactKey)
        .Field("zoomKey", &PlayerInput::zoomKey)
        .Field("triggerCoverKey", &PlayerInput::triggerCoverKey)
        .Field("alpha1Key", &PlayerInput::alpha1Key)
        .Field("weaponIncrementKey", &PlayerInput::weaponIncrementKey)
        .Field("weaponDecrementKey", &PlayerInput::weaponDecrementKey)
        .Field("weaponScrollingKey", &PlayerInput::weaponScrollingKey)
        .Field("phoneKey", &PlayerInput::phoneKey);
}

using engine::TouchControls;

// While the lock-sprint control is held, Horizontal gives 0, Vertical gives 1 and Sprint gives
// true, whatever the axes report. The three belong together and must be changed together.
float PlayerInput::Horizontal() const {
    return LockSprint() ? 0.0f : TouchControls::GetAxis(horizontalAxis);
}
float PlayerInput::Vertical() const {
    return LockSprint() ? 1.0f : TouchControls::GetAxis(verticalAxis);
}

// The full camera direction including its pitch, not flattened to the ground. Without a main
// camera it is the zero vector, so a caller cannot count on unit length.
glm::vec3 PlayerInput::Forward() const {
    CameraManager* cameras = CameraManager::Instance();
    engine::Camera* cam = cameras ? cameras->mainCam() : nullptr;
    return cam ? cam->GetTransform().Forward() : glm::vec3(0);
}

bool PlayerInput::Fire() const {
    return TouchControls::GetKey(fireKey);
}
bool PlayerInput::Recharge() const {
    return TouchControls::GetKey(rechargeKey);
}
bool PlayerInput::Crouch() const {
    return TouchControls::GetKey(crouchKey);
}
bool PlayerInput::Jump() const {
    return TouchControls::GetKey(jumpKey);
}
bool PlayerInput::Sprint() const {
    return LockSprint() || TouchControls::GetKey(sprintKey);
}
bool PlayerInput::Interact() const {
    return TouchControls::GetKey(interactKey);
}
bool PlayerInput::Zoom() const {
    return TouchControls::GetKey(zoomKey);
}
bool PlayerInput::TriggerCover() const {
    return TouchControls::GetKey(triggerCoverKey);
}
// The four slot queries report the release of a key, so one press gives one switch although the
// controller polls every frame.
bool PlayerInput::Alpha0() const {
    return engine::Input::GetKeyUp(engine::KeyCode::Alpha0);
}
bool PlayerInput::Alpha01() const {
    return TouchControls::GetKeyUp(alpha1Key);
}
bool PlayerInput::Alpha02() const {
    return engine::Input::GetKeyUp(engine::KeyCode::Alpha2);
}
bool PlayerInput::Alpha03() const {
    return engine::Input::GetKeyUp(engine::KeyCode::Alpha3);
}
bool PlayerInput::WeaponIncrement() const {
    return TouchControls::GetKey(weaponIncrementKey);
}
bool PlayerInput::WeaponDecrement() const {
    return TouchControls::GetKey(weaponDecrementKey);
}
// True on release only; a held control would otherwise change the weapon on every frame.
bool PlayerInput::WeaponScrolling() const {
    return TouchControls::GetKeyUp(weaponScrollingKey);
}
bool PlayerInput::Phone() const {
    return TouchControls::GetKey(phoneKey);
}

bool PlayerInput::LockSprint() const {
    return TouchControls::GetKey(lockSprintKey);
}

// Compared with exactly zero: there is no dead zone, and movement on one axis is enough.
bool PlayerInput::IsRotatingLook() const {
    return TouchControls::GetAxis("Mouse X") != 0 || TouchControls::GetAxis("Mouse Y") != 0;
}

void PlayerInput::SetActiveDependentObject(bool active) {
    for (const auto& obj : dependentObjects)
        if (engine::GameObject* go = obj.Get()) go->SetActive(active);
}

void PlayerInput::Start() {
    // Overwrites whatever the registered field held, so the controller in use is the one on this
    // object.
    characterController = GetComponent<PlayerCharacterController>();
    InputManager* manager = InputManager::Instance();
    if (!manager) {
        GT_LOG_ERROR("PlayerInput on '" << GetGameObject().GetName() << "': no input manager to listen to");
        return;
    }
    manager->OnInputSwitchEvt.Add(this, &PlayerInput::OnInputSwitch);
}

void PlayerInput::OnInputSwitch(EntityInput kind, Entity* entity) {
    // Hidden on every switch, so leaving the on-foot source needs no case of its own; a switch to
    // CHARACTER shows them again below.
    SetActiveDependentObject(false);
    if (kind != EntityInput::CHARACTER) return;
    // An empty rig name leaves the active rig alone. A failed switch is only logged, and the
    // controls are still shown.
    if (!rig.empty() && !TouchControls::SwitchRig(rig))
        GT_LOG_WARNING("PlayerInput: no touch rig '" << rig << "'");
    SetActiveDependentObject(true);
    // Without an entity the controls stay visible and the controller keeps the character it has.
    if (!entity) return;
    if (PlayerCharacterController* controller = characterController.Get())
        controller->PickCharacterToControl(entity->id);
}
