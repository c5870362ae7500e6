#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/framework/entity/DetectionType.h"

// Base of everything other parts name by entity id (people, seats, doors, pickups...).
class Entity : public engine::Component {
    GT_TYPE(Entity, engine::Component)
public:
    enum class EntityRole : int { CIVILIAN = 0, POLICE = 1, DOCTOR = 2, SPECIAL_NPC = 3 };

    // 0 until the registry assigns one.
    int id = 0;
    bool IsLocal = false;
    // Content field "DetectionType".
    DetectionType detectionType{};

    // Content field "Role"; read and written through Role() and SetRole().
    EntityRole role_ = EntityRole::CIVILIAN;

    EntityRole Role() const { return role_; }
    void SetRole(EntityRole role) { role_ = role; }

    // The removal request, carrying the id of the entity that asks to be removed.
    virtual engine::Event<int>& OnRemoveRequestEvt() = 0;
    virtual bool TransferID(Entity* targetEntity) = 0;
};
