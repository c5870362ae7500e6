#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/BaseWeaponMechanic.h"
#include "game/framework/entity/IObjectHealth.h"

class CharacterCombat;
class ICombatGraphicHands;

// Fists and hand-held weapons: a short sphere cast from the punching hand along the character's
// facing. Only a living, unfriendly health on the hit body itself is hurt.
class HandWeaponMechanic : public BaseWeaponMechanic {
    GT_TYPE(HandWeaponMechanic, BaseWeaponMechanic)
public:
    static constexpr float kCastRadius = 0.5f;
    static constexpr float kCastBackOffset = 0.5f;

    // Found among the template's ancestors when it starts.
    engine::Ref<CharacterCombat> characterCombat;
    // The hands of the character's combat presentation.
    engine::Ref<ICombatGraphicHands> characterCombatGraphic;
    // The health on the combat component's object: never punched.
    engine::Ref<IObjectHealth> characterHealth;
    // Editor data; taken from the combat graphic when not set.
    engine::Ref<engine::Transform> LHand;
    engine::Ref<engine::Transform> RHand;

    void Attack() override;

    // The hand that throws the blow of this attack index: the right for 1, else the left.
    engine::Transform* HandFor(int attackIndex) const;
    // Where the cast of the given hand starts, given the character's facing.
    static glm::vec3 CastStart(const glm::vec3& handPosition, const glm::vec3& facing) {
        return handPosition - facing * kCastBackOffset;
    }

protected:
    void Start() override;
};
