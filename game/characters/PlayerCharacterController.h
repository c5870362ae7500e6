#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/IInput.h"
#include "game/framework/entity/RequestSwitchControl.h"

namespace engine {
class GameObject;
}
class Character;
class ICharacterControlEntity;
class RagdollActivator;

// Turns the on-foot input source into actions of the player's character: movement, facing,
// sprint, jump, attack, reload, weapon choice, interaction, and the aim direction and point.
class PlayerCharacterController : public engine::Component {
    GT_TYPE(PlayerCharacterController, engine::Component)
public:
    static constexpr float kFireDelay = 0.05f;

    float combatSpeed = 2;
    float walkSpeed = 4;
    float runSpeed = 8;
    // While set the controller does nothing each frame (the customisation screen).
    bool TemporaryDisabled = false;

    // Takes the object's Character and ragdoll, then hooks the character up.
    void SetCharacter(engine::GameObject* obj);
    Character* GetCharacter() const { return controlCharacter.Get(); }
    // An id the registry does not know, or whose object has no Character, changes nothing.
    void PickCharacterToControl(int entityId);
    // The vehicle entry's request: a switch to VEHICLE turns the input to CAR.
    void OnRequestSwitch(const RequestSwitchControl& request);

    float FireDelay() const { return _fireDelay; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void HookUpCharacter();

    engine::Ref<IPlayerInput> input;
    engine::Ref<Character> controlCharacter;
    engine::Ref<ICharacterControlEntity> characterControlEntity;
    engine::Ref<RagdollActivator> ragdollController;
    float _fireDelay = 0;
};
