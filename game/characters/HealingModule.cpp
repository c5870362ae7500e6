/*
 * Refills the local character's health and counts a cooldown down in FixedUpdate. Healing does not
 * test the cooldown itself, so callers must ask CanInteract first.
 */
#include "game/characters/HealingModule.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(HealingModule, "HealingModule") {
    t.Field("timer", &HealingModule::timer);
}

Character* HealingModule::player() const {
    EntityManager* registry = EntityManager::Instance();
    return registry ? registry->LocalCharacter() : nullptr;
}

float HealingModule::CooldownProgress() const {
    // A zero timer would divide by zero below. With timer 10 and 4 seconds left the result is 1 -
    // 4/10 = 0.6.
    if (timer == 0) return 1;
    return 1 - currentTimer / static_cast<float>(timer);
}

void HealingModule::Healing() {
    // The health is looked up once and reused while the reference holds.
    if (!playerHealth)
        if (Character* local = player()) playerHealth = local->CharacterHealth();
    GT_LOG_INFO("Start Healing");
    if (EntityHealth* health = playerHealth.Get()) {
        health->ResetCurrentHP();
        GT_LOG_INFO("Healing");
    }
    currentTimer = static_cast<float>(timer);
}

void HealingModule::FixedUpdate() {
    if (currentTimer > 0) currentTimer -= engine::Time::DeltaTime();
}
