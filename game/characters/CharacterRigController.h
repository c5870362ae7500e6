#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/ComponentGraphic.h"

namespace engine {
class GameObject;
class MultiAimConstraint;
class RigBuilder;
}  // namespace engine
class CharacterAnimator;
class CharacterCombat;
class CharacterController;
class CharacterInventory;
class Entity;
class EntityHealth;
class RagdollActivator;
class WeaponData;

// Points the upper body and weapon at the combat component's aim point through a multi-aim
// constraint, together with the animator's firing layer; shows the phone while it is open.
class CharacterRigController : public ComponentGraphic {
    GT_TYPE(CharacterRigController, ComponentGraphic)
public:
    static constexpr float kStartDelay = 1.0f;

    engine::Ref<engine::MultiAimConstraint> aimConstraint;
    // Per second; 0 leaves the weight to the drops to 0.
    float targetSpeedChange = 0;
    bool _enableRig = false;
    engine::Ref<engine::Transform> targetAim;
    engine::Ref<engine::RigBuilder> rigBuilder;
    bool isGeneric = false;
    engine::Ref<engine::Transform> PhoneObject;
    engine::Ref<CharacterInventory> characterInventory;
    engine::Ref<CharacterCombat> characterCombat;
    engine::Ref<CharacterController> characterController;
    engine::Ref<RagdollActivator> ragdollActivator;
    engine::Ref<EntityHealth> characterHealth;
    engine::Ref<Entity> entity;
    engine::Ref<CharacterAnimator> animator;
    // Off while the character is culled.
    bool EnableLogic = true;
    bool isUsingPhone = false;
    WeaponData* data = nullptr;

    void EnableAimRig(bool isEnabled);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool IsLocal() const;
    void OnWeaponInstantiate(const std::string& weaponId, engine::GameObject* weapon);
    void OnPhoneOpen();
    void OnPhoneClose();
    void SetFiringLayer(float weight);
    void SetConstraintWeight(float weight);
    engine::Routine StartRig();
    bool phoneSubscribed_ = false;
};
