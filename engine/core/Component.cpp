/*
 * Drives a component from construction through its enable and disable callbacks. SetEnabled feeds
 * RefreshActive, which runs Awake the first time the object is active, then compares the wanted
 * state with the stored active flag and calls OnEnable or OnDisable only when they differ. Start
 * is not called here but queued on the current world.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/core/WorldInternal.h"

namespace engine {

GT_DEFINE_TYPE(Component, "Component") {}

namespace {
uint64_t g_sequence = 0;
}

// Starts in all three phases with the active bit clear: 2 | 4 | 8 = 14.
Component::Component() : sequence_(++g_sequence) { runFlags_ = PhaseBit(Phase::Fixed) | PhaseBit(Phase::Update) | PhaseBit(Phase::Late); }

Component::~Component() = default;

void* Component::operator new(std::size_t size) { return detail::ComponentAllocate(size); }

void Component::operator delete(void* p, std::size_t size) noexcept { detail::ComponentFree(p, size); }

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::GetName() const { return gameObject_ ? gameObject_->GetName() : Object::GetName(); }

void Component::SetName(std::string n) {
    if (gameObject_) gameObject_->SetName(std::move(n));
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    RefreshActive();
}

void Component::RunAwake() {
    awoken_ = true;
    order_ = ExecutionOrder();
    Awake();
}

void Component::RefreshActive() {
    if (destroying_ || !gameObject_) return;
    const bool objectActive = gameObject_->ActiveInHierarchy();
    World* world = World::Current();
    if (objectActive && !awoken_) {
        if (world && world->InCreationBatch()) {
            world->QueueAwake(this);
            return;
        }
        RunAwake();
        // Awake may destroy this component, so the state is checked again before any further
        // callback.
        if (destroying_ || IsDestroyed()) return;
    }
    const bool want = enabled_ && gameObject_->ActiveInHierarchy() && awoken_ && !destroying_;
    if (want == ActiveFlag()) return;
    // Set before the callback, so a SetEnabled call made inside it compares against the new state.
    SetActiveFlag(want);
    if (want) {
        OnEnable();
        if (!started_ && !startQueued_ && world && !destroying_) world->QueueStart(this);
    } else {
        OnDisable();
    }
}

// The base versions run only for components that do not override the phase: they take the
// component out of that phase's list so it is never called again.
void Component::FixedUpdate() { detail::DropPhase(this, Phase::Fixed); }
void Component::Update() { detail::DropPhase(this, Phase::Update); }
void Component::LateUpdate() { detail::DropPhase(this, Phase::Late); }

}  // namespace engine
