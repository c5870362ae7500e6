#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class RoutineScheduler;
class PhaseList;
enum class Phase : uint8_t;
namespace detail {
void DropPhase(Component* c, Phase phase);
}

// An engine module that takes part in the frame (physics, input, animation, rendering...).
// Hooks run in the order the systems were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFrameStart() {}
    // After the components' FixedUpdate of one step: simulate and deliver contacts.
    virtual void OnFixedStep(float dt) {}
    virtual void OnInput() {}
    // After the frame updates and routines, before LateUpdate (animation evaluates here).
    virtual void OnAfterUpdate() {}
    // After LateUpdate (rig constraints, interpolation for rendering).
    virtual void OnAfterLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
};

struct WorldConfig {
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    bool headless = true;
};

// The running engine: scenes, the frame loop and the component dispatch. One at a time.
//
// Frame order: scene-load work -> starts -> fixed steps (each: FixedUpdate, systems'
// OnFixedStep, physics-step routines) -> input -> Update -> frame routines -> systems'
// OnAfterUpdate -> LateUpdate -> OnAfterLateUpdate -> render -> end-of-frame routines ->
// deferred destroys. Within a phase components run by ExecutionOrder, then creation order.
class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static World& Get();  // asserts one exists

    const WorldConfig& Config() const { return config_; }
    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return *routines_; }

    // Runs one frame with the given real (unscaled) frame time in seconds.
    void Step(float unscaledDelta);
    // Runs n frames of the fixed step length (tests).
    void StepFrames(int n);
    void StepSeconds(float seconds);

    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // A new root object in the active scene (a fresh scene "Untitled" when none is loaded).
    GameObject* CreateObject(std::string name = "GameObject");

    // Across the loaded scenes and the kept scene. Inactive objects only when asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponents(
            [&](Component& c) {
                if (auto* t = dynamic_cast<T*>(&c)) found = t;
                return found != nullptr;
            },
            !includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitComponents(
            [&](Component& c) {
                if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
                return false;
            },
            !includeInactive);
        return out;
    }
    GameObject* FindObjectByName(const std::string& name, bool includeInactive = false) const;
    GameObject* FindWithTag(const std::string& tag) const;
    void ForEachComponent(const std::function<void(Component&)>& fn) const;
    // Each live component until fn returns true; activeOnly skips inactive subtrees whole.
    void VisitComponents(const std::function<bool(Component&)>& fn, bool activeOnly) const;

    // Deferred to the end of the frame (or after delay seconds of scaled time).
    static void Destroy(Object* target, float delaySeconds = 0);
    static void DestroyImmediate(Object* target);
    static void DontDestroyOnLoad(GameObject* go);

    // Application callbacks: components' OnApplicationQuit / OnApplicationPause.
    void NotifyQuit();
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    Event<> ApplicationQuitting;
    Event<bool> ApplicationPaused;

    // Creation callbacks (Awake, OnEnable) of objects built inside a batch run when the
    // outermost batch ends, in creation order: a scene's objects all exist before any of them
    // wakes up.
    void BeginCreationBatch();
    void EndCreationBatch();
    bool InCreationBatch() const { return batchDepth_ > 0; }

    // Where frame time goes, for --stats and bench_city: when profiling is on, each system's
    // hooks and each component phase are timed. Milliseconds summed over the profiled frames.
    struct Profile {
        int64_t frames = 0;
        std::vector<std::string> systemNames;  // in the order the systems were added
        std::vector<double> systemMs;
        // Component callbacks: starts, FixedUpdate, Update, LateUpdate; then routines and the
        // end-of-frame destroys.
        double startsMs = 0, fixedMs = 0, updateMs = 0, lateMs = 0, routinesMs = 0, destroysMs = 0;
    };
    void SetProfiling(bool on);
    bool Profiling() const { return profiling_; }
    const Profile& GetProfile() const { return profile_; }
    // "Name=ms" per frame for each system, then the component phases, on one line.
    std::string ProfileSummary() const;

    int64_t FrameIndex() const { return frameIndex_; }
    // True while component callbacks of a frame phase run.
    bool Dispatching() const { return dispatching_ > 0; }
    // Number of components registered for a phase; for tests.
    size_t PhaseSize(Phase phase) const;

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    friend void detail::DropPhase(Component*, Phase);

    template <class F>
    void ForEachSystem(F&& fn);
    // Runs fn, adding its time to *ms when profiling.
    template <class F>
    void Timed(double* ms, F&& fn);
    void QueueAwake(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void RunPhase(Phase phase);
    void Forget(Component* c);
    void ProcessDestroys(bool all);
    void DestroyNow(Object* target);
    void DestroyObjectNow(GameObject* go);
    // Each live object of the loaded scenes, then of the kept scene, until fn returns true.
    void VisitLiveObjects(const std::function<bool(GameObject&)>& fn, bool activeOnly = false) const;
    // The root and its descendants, parents before children, siblings in order; with
    // skipDestroying an object already going is left out with its descendants.
    static std::vector<GameObject*> CollectSubtree(GameObject& root, bool skipDestroying);
    // Handles to the components whose active flag is on (a callback may destroy the others).
    std::vector<Ref<Component>> ActiveComponents() const;
    // Destroys every object of a scene at once (unloads, shutdown): linear in the object count.
    void DestroySceneObjects(Scene& scene);
    // Callbacks and severing for a set of objects about to go; parents before children.
    void RetireObjects(const std::vector<GameObject*>& objects);
    // Frees what was destroyed once no dispatch list can still point at it.
    void FlushGraveyard();

    WorldConfig config_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unique_ptr<PhaseList> phases_[3];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> pendingAwake_;
    struct PendingDestroy {
        std::shared_ptr<Lifeline> life;
        Object* target;
        double at;
    };
    std::vector<PendingDestroy> destroys_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    int batchDepth_ = 0;
    int dispatching_ = 0;
    int64_t frameIndex_ = 0;
    bool quitRequested_ = false;
    bool profiling_ = false;
    Profile profile_;
    double fixedAccumulator_ = 0;
};

// RAII creation batch.
class CreationBatch {
public:
    explicit CreationBatch(World& w) : w_(w) { w_.BeginCreationBatch(); }
    ~CreationBatch() { w_.EndCreationBatch(); }

private:
    World& w_;
};

}  // namespace engine
