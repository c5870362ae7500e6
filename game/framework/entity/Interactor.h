#pragma once
#include "game/framework/entity/CharacterComponent.h"

class Character;
class Interactive;

// The component that acts on an Interactive.
class Interactor : public CharacterComponent {
    GT_TYPE(Interactor, CharacterComponent)
public:
    // The character this interactor belongs to.
    virtual Character* Entity() const = 0;
    // The entity id of the acting character.
    virtual int Id() const { return id_; }
    virtual void Interact(Interactive* interactive) = 0;

    int id_ = 0;
};
