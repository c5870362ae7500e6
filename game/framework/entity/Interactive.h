#pragma once
#include "game/framework/entity/Entity.h"

class Interactor;

class ISpawnItem {
public:
    virtual ~ISpawnItem() = default;
    virtual void OnSpawned(int id) = 0;
};

// An entity the player can act on.
class Interactive : public Entity, public ISpawnItem {
    GT_TYPE(Interactive, Entity)
public:
    // Content field "RequireAction".
    bool requireAction_ = true;

    bool RequireAction() const { return requireAction_; }
    void SetRequireAction(bool value) { requireAction_ = value; }

    // Most subclasses implement it with an empty body.
    void OnSpawned(int id) override = 0;
    virtual bool IsInteractable() const { return false; }
    // Seconds the interaction takes (vehicle seats use it as the entry time).
    virtual float InteractTime() const { return 0; }
    virtual void OnInteract(Interactor* interactor) = 0;
};
