#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
class RoutineSet;
class World;

// The per-frame phases a component takes part in: FixedUpdate, Update, LateUpdate.
enum class Phase : uint8_t { Fixed, Update, Late };

namespace detail {
void DropPhase(Component* c, Phase phase);
}

// Base of everything attached to a game object. Lifecycle, in order:
//   Awake (object first active; siblings may be missing) -> OnEnable -> Start (once, before
//   the first frame update) -> FixedUpdate / Update / LateUpdate -> OnDisable -> OnDestroy.
// A component only receives the phases it overrides.
class Component : public Object {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    Component();
    ~Component() override;

    // Components live in per-size pools (engine/core/ComponentPool.h): the instances a phase
    // runs sit side by side in memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& GetName() const override;
    void SetName(std::string n) override;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return runFlags_ & kActiveFlag; }
    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awoken_; }

    // Lower runs earlier within a phase; ties run in creation order. Read once, when the
    // component is first enabled.
    virtual int ExecutionOrder() const { return 0; }

    // Coroutines owned by this component (engine/core/Routine.h). Deactivating the object stops
    // them; starting one on an inactive object does nothing and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Delayed calls by name (scaled time).
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    RoutineSet* Routines() const { return routines_.get(); }

    // Lookups that mirror GameObject's.
    template <class T>
    T* GetComponent() const;

    uint64_t CreationSequence() const { return sequence_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Application events, delivered to every active and enabled component.
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}

private:
    friend class GameObject;
    friend class World;
    friend class RoutineSet;
    friend class PhaseList;
    friend void detail::DropPhase(Component*, Phase);

    void RunAwake();
    void RefreshActive();  // recomputes the active flag and raises OnEnable/OnDisable

    static constexpr uint8_t kActiveFlag = 1;
    // Bits 1..3: still registered for the fixed, frame and late phase (cleared when the base
    // version of a phase runs).
    static constexpr uint8_t PhaseBit(Phase phase) { return static_cast<uint8_t>(2u << static_cast<int>(phase)); }
    bool ActiveFlag() const { return runFlags_ & kActiveFlag; }
    void SetActiveFlag(bool on) { runFlags_ = on ? (runFlags_ | kActiveFlag) : (runFlags_ & ~kActiveFlag); }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    int order_ = 0;
    uint64_t sequence_ = 0;
    std::unique_ptr<RoutineSet> routines_;
};


}  // namespace engine
