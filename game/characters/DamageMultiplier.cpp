/*
 * Maps a collider's body part to a flat damage bonus; the member version passes its own part to
 * the static one, so both share one table.
 */
#include "game/characters/DamageMultiplier.h"

GT_DEFINE_TYPE(DamageMultiplier, "DamageMultiplier") {
    t.Field("DamagePart", &DamageMultiplier::DamagePart);
}

float DamageMultiplier::GetDamageBonus(::DamagePart part) {
    switch (part) {
        case ::DamagePart::MILD:
            return 20;
        case ::DamagePart::CRITICAL:
            return 120;
        default:
            return 0;
    }
}

float DamageMultiplier::GetDamageBonus() const {
    return GetDamageBonus(DamagePart);
}
