#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/minigames/shooting_range/WeaponStat.h"

class BaseWeaponMechanic;
class WeaponWholeData;
namespace engine {
class ImpulseSource;
}
namespace ShootingChallenge {
class Character;
class CharacterCombatGraphic;
}  // namespace ShootingChallenge

// The range weapon: fires once per AttackRate while the primary pointer button is held, counts
// rounds, reloads from the reserve and reports every ray hit on its attack layers.
class CharacterWeaponControl : public engine::Component {
    GT_TYPE(CharacterWeaponControl, engine::Component)
public:
    engine::Ref<engine::Transform> aimPoint;
    uint32_t attackLayer = 0;
    engine::Ref<ShootingChallenge::CharacterCombatGraphic> combatGraphic;
    engine::Ref<engine::ImpulseSource> impulseSource;
    engine::Ref<engine::GameObject> crosshair;
    float targetScale = 0.7f;
    engine::Ref<ShootingChallenge::Character> character;
    bool IsShooting = false;
    bool IsRecharging = false;
    ShootingChallenge::WeaponStat weaponStat;
    engine::Ref<engine::Transform> weaponHolder;
    std::shared_ptr<WeaponWholeData> weaponData;
    engine::Ref<BaseWeaponMechanic> weaponMechanic;

    engine::Event<engine::GameObject*> OnHit;

    void InitWeaponStat();
    void Fire();
    // One frame of the trigger, reload and cooldown (the frame update calls it).
    void Tick(float dt, bool fireHeld, bool fireReleased);
    int MagSize() const;

protected:
    void Awake() override;
    void Update() override;
};
