#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// What the gameplay HUD needs of the in-game ammunition shop; the customisation library's
// WeaponGameplayContext provides it.
class IWeaponGameplayContext : public engine::Component {
    GT_TYPE(IWeaponGameplayContext, engine::Component)
public:
    // Weapon id, rounds bought (after the price was taken).
    engine::Event<const std::string&, int> OnBuyEmmo;

    virtual void Initialize() = 0;
};
