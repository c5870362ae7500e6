#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// The in-game weapon and ammunition shop.
class WeaponGameplayContext : public engine::Component {
    GT_TYPE(WeaponGameplayContext, engine::Component)
public:
    // Weapon id, rounds bought (after the price was taken).
    engine::Event<const std::string&, int> OnBuyEmmo;

    void Initialize() {}
};
