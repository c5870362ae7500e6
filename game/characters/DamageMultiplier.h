#pragma once
#include "engine/core/Component.h"

// The body part of a hit collider.
enum class DamagePart : int { NORMAL = 1, MILD = 2, CRITICAL = 4 };

// Marks a hit collider with a body part that adds bonus damage to rifle hits.
class DamageMultiplier : public engine::Component {
    GT_TYPE(DamageMultiplier, engine::Component)
public:
    ::DamagePart DamagePart = ::DamagePart::NORMAL;

    ::DamagePart GetDamagePart() const { return DamagePart; }
    // MILD 20, CRITICAL 120, anything else 0.
    float GetDamageBonus() const;
    static float GetDamageBonus(::DamagePart part);
};
