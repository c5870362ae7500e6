/*
 * Declares the component that turns health events into hit and death visuals. Its references are
 * resolved in Start, isDead blocks hit reactions between a death and a reset, and its two events
 * pass hits and deaths on to other listeners.
 */
#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/ComponentGraphic.h"

namespace engine {
class ImpulseSource;
}
class CharacterAnimator;
class CharacterInventory;
class Entity;
class EntityHealth;

// Follows EntityHealth: the hit animation, blood and, for the local player, a camera shake.
class CharacterHealthGraphic : public ComponentGraphic {
    GT_TYPE(CharacterHealthGraphic, ComponentGraphic)
public:
    // Used while this character's own inventory reports hand melee; otherwise, or without an
    // inventory, kHitWeight applies.
    static constexpr float kHandMeleeHitWeight = 0.8f;
    static constexpr float kHitWeight = 0.6f;

    engine::Ref<Entity> entity;
    engine::Ref<EntityHealth> targetHealth;
    engine::Ref<CharacterAnimator> animator;
    std::string bloodFx;
    bool isDead = false;
    engine::Ref<CharacterInventory> characterInventory;
    engine::Ref<engine::ImpulseSource> impulseSource;

    engine::Event<> OnHitVisualEvent;
    engine::Event<> OnDeathEvent;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnHit(int attackIndex, float damage, glm::vec3 position);
    void OnDeath();
    void OnReset();
};
