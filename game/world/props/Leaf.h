/*
 * Declares a component that shows falling leaves for a limited time, with one shedding at a time.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/world/props/IDropableTree.h"

namespace engine {
class ParticleSystem;
}

// The leaves a hit shakes out of the crown.
class Leaf : public engine::Component, public IDropableTree {
    GT_TYPE(Leaf, engine::Component)
public:
    engine::Ref<engine::ParticleSystem> leafParticle;
    // Seconds from the start of a shedding until the particles are switched off.
    float lifeTime = 10;

    engine::Event<>& OnDestroyEvt() override { return onDestroy_; }
    void Drop(DestructibleObject* destructible) override;
    bool IsShedding() const { return shedding_.IsRunning(); }

protected:
    void Awake() override;

private:
    engine::Routine Shed();
    // Replaced at each new start; while it is running, Drop on a living tree is ignored.
    engine::RoutineHandle shedding_;
    engine::Event<> onDestroy_;
};
