/*
 * Declares a trigger component that only announces its mission id through an event and leaves the
 * registering to the listeners. Update fills the player references that OnTriggerEnter depends on.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class CharacterControlEntity;
namespace engine {
class Transform;
}

// A trigger zone that offers one story mission when the player walks in on foot.
class RegisterMissionByZoneController : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(RegisterMissionByZoneController, engine::Component)
public:
    std::string idMission;
    // Set from outside through SetActivityThisMission; while it is true, entries are logged and
    // dropped.
    bool isHaveMissionActive = false;
    // A value that is already set is kept; Update fills it only when empty.
    engine::Ref<engine::Transform> player;
    engine::Ref<CharacterControlEntity> _characterControl;

    engine::Event<const std::string&> OnTryRegisterById;

    const std::string& missionID() const { return idMission; }
    void SetActivityThisMission(bool setValue) { isHaveMissionActive = setValue; }

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Update() override;
};
