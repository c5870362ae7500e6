#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// The on-foot status labels until the full HUD arrives: the local character's health and the
// active weapon's ammo. Both stay empty while nobody is on foot (and the panel behind them, when
// it is an image on this object, is hidden); the ammo one also for bare hands.
class OnFootStatusHud : public engine::Component {
    GT_TYPE(OnFootStatusHud, engine::Component)
public:
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Text> ammoText;

    // "HP 73/100": a living character never reads 0, odd values (NaN, below 0) read 0.
    static std::string HealthLabel(float current, float max);
    // "12 / 48" (magazine / reserve); empty without a weapon that takes ammo.
    static std::string AmmoLabel(bool hasFirearm, int magazine, int reserve);

protected:
    void Update() override;

private:
    void Show(engine::Text* label, const std::string& value);
};
