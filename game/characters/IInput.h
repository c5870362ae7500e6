#pragma once
#include <glm/vec3.hpp>

#include "game/characters/EntityInput.h"

// An input source: what kind of controlled thing it serves.
class IInput {
public:
    virtual ~IInput() = default;
    virtual EntityInput EntityType() const = 0;
};

// The on-foot source as the on-foot player controller reads it, once per frame.
class IPlayerInput {
public:
    virtual ~IPlayerInput() = default;
    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
    virtual glm::vec3 Forward() const = 0;
    virtual bool Fire() const = 0;
    virtual bool Recharge() const = 0;
    virtual bool Crouch() const = 0;
    virtual bool Jump() const = 0;
    virtual bool Sprint() const = 0;
    virtual bool Interact() const = 0;
    virtual bool Zoom() const = 0;
    virtual bool TriggerCover() const = 0;
    virtual bool Alpha0() const = 0;
    virtual bool Alpha01() const = 0;
    virtual bool Alpha02() const = 0;
    virtual bool Alpha03() const = 0;
    virtual bool WeaponIncrement() const = 0;
    virtual bool WeaponDecrement() const = 0;
    virtual bool WeaponScrolling() const = 0;
    virtual bool Phone() const = 0;
};

// The driving source as the driving controller reads it.
class IVehicleInput {
public:
    virtual ~IVehicleInput() = default;
    virtual bool SpecialAction() const = 0;
    virtual bool Exit() const = 0;
};
