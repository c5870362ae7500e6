#pragma once
#include "engine/core/Event.h"

class DestructibleObject;

// What a tree sheds: fruit, leaves.
class IDropableTree {
public:
    virtual ~IDropableTree() = default;
    // Raised by the dropped object just before it removes itself (Component::OnDestroy takes the
    // plain name).
    virtual engine::Event<>& OnDestroyEvt() = 0;
    virtual void Drop(DestructibleObject* destructible) = 0;
};
