/*
 * Declares a droppable item that ends its own life: Drop starts a routine, and OnDestroyEvt tells
 * subscribers when it is about to go.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/props/IDropableTree.h"

// Hangs in the crown until dropped, then falls and removes itself after a while.
class Fruit : public engine::Component, public IDropableTree {
    GT_TYPE(Fruit, engine::Component)
public:
    // Seconds counted from the drop, not from creation; a hanging fruit doesn't age.
    float lifeTime = 10;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> col;

    engine::Event<>& OnDestroyEvt() override { return onDestroy_; }
    void Drop(DestructibleObject* destructible) override;

protected:
    void Awake() override;

private:
    engine::Routine FallAndGo();
    engine::Event<> onDestroy_;
};
