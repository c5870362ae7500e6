#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class CharacterInteractor;
class IAutoInteract;

// A walk-in trigger: a character's interactor entering it starts the IAutoInteract on the same
// object, at once or, with havePopup, once the player accepts the scene's yes/no popup. After
// firing it stays disarmed; the next entry re-arms it 2 s later, so a player standing inside
// does not start it again. Declining arms it again at once.
class AutoInteractive : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(AutoInteractive, engine::Component)
public:
    bool havePopup = false;
    // Id of a player-input object hidden while the activity is asked for; empty hides nothing.
    std::string idInputPlayer;

    bool isEable = false;
    engine::Ref<CharacterInteractor> characterInteractor;

    void OnTriggerEnter(engine::Collider& other) override;
    IAutoInteract* AutoInteract() const;
    // The popup's answer.
    void InteractCallback(bool active);

protected:
    void Start() override;

private:
    engine::Routine DelayEable();
    void ShowInputPlayer(bool shown);
    engine::Ref<engine::Component> autoInteract_;
    bool answered_ = false;
};
