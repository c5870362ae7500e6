#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Character;
class EntityHealth;

// The model behind the HUD heal button: refills the local player's health, then a cooldown.
class HealingModule : public engine::Component {
    GT_TYPE(HealingModule, engine::Component)
public:
    // Cooldown length in whole seconds (editor data).
    int timer = 0;

    void Healing();
    bool CanInteract() const { return currentTimer <= 0; }
    // 0 right after healing, 1 when ready; 1 with a zero timer.
    float CooldownProgress() const;
    Character* player() const;
    float CurrentTimer() const { return currentTimer; }

protected:
    void Start() override { currentTimer = 0; }
    void FixedUpdate() override;

private:
    float currentTimer = 0;
    engine::Ref<EntityHealth> playerHealth;
};
