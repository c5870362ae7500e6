/*
 * Runs the game frame by frame and owns the systems, scenes, routines and phase lists it drives.
 * Step advances time, runs pending starts, then fixed steps, update and late update, with system
 * hooks and routines in between, and does its destroying at the end. A component enters the phase
 * lists only after its Start, and the lists hold raw pointers. Destruction therefore has two
 * stages: callbacks run and references are cut first, while the memory waits in a graveyard until
 * FlushGraveyard has compacted the lists. The static entry points act on the current World, the
 * one created last.
 */
#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/WorldInternal.h"

namespace engine {

namespace {
// Set by the constructor and cleared by the destructor of the same World. The static destroy calls
// and DropPhase do nothing to any world while it is null.
World* g_current = nullptr;

// Lower order runs first, and creation sequence breaks ties. An order of -10 runs before 0
// whichever was created first.
bool RunsBefore(const Component* a, const Component* b, int orderA, int orderB) {
    if (orderA != orderB) return orderA < orderB;
    return a->CreationSequence() < b->CreationSequence();
}
}  // namespace

// ---- phase lists ------------------------------------------------------------------------------

// Destroyed components stay allocated (in the World's graveyard) until the lists are compacted,
// so a removal is just a mark.
void PhaseList::Remove(Component*) { dirty_ = true; }

// Brings waiting components into the sorted list. Only the new ones are sorted; the old list is
// already in order, so one linear merge is enough.
void PhaseList::Merge() {
    if (pending_.empty()) return;
    auto less = [](const Component* a, const Component* b) { return RunsBefore(a, b, a->order_, b->order_); };
    std::erase_if(pending_, [](Component* c) { return c->destroying_; });
    std::sort(pending_.begin(), pending_.end(), less);
    // Erasing keeps the relative order, so items_ is still sorted, as std::merge requires.
    if (dirty_) Compact();
    std::vector<Component*> merged;
    merged.reserve(items_.size() + pending_.size());
    std::merge(items_.begin(), items_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged), less);
    items_.swap(merged);
    pending_.clear();
}

// Drops destroyed components and those whose bit for this phase was cleared. It must run before
// any listed component is freed, because the test reads through the pointer.
void PhaseList::Compact() {
    const uint8_t bit = Component::PhaseBit(phase_);
    std::erase_if(items_, [bit](Component* c) { return c == nullptr || c->destroying_ || !(c->runFlags_ & bit); });
    std::erase_if(pending_, [](Component* c) { return c->destroying_; });
    dirty_ = false;
}

template <class F>
void PhaseList::Run(F&& call) {
    Merge();
    // Components added during the run wait for the next one; removed ones read as null.
    const size_t n = items_.size();
    Component* const* items = items_.data();
    // Components of one type sit side by side in their pool, so this walks memory in order.
    for (size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        // The flag is read just before each call, so a component switched off by an earlier one in
        // the same pass is skipped.
        if (c->runFlags_ & Component::kActiveFlag) call(c);
    }
    // Cleaning up only now keeps indices steady during the loop.
    if (dirty_) Compact();
}

namespace detail {
// Takes a component out of one phase and leaves the others alone. The list entry itself goes at
// the next Compact, which sees the cleared bit.
void DropPhase(Component* c, Phase phase) {
    c->runFlags_ &= static_cast<uint8_t>(~Component::PhaseBit(phase));
    if (World* w = World::Current()) w->phases_[static_cast<int>(phase)]->MarkDirty();
}
}  // namespace detail

// ---- world ------------------------------------------------------------------------------------

World::World(WorldConfig config) : config_(config) {
    if (g_current) GT_LOG_WARNING("a second World was created; the newest is current");
    g_current = this;
    // The clock is reset before the configured step is applied, so that the configured value is
    // the one that stays.
    Time::Reset();
    Time::SetFixedDeltaTime(config_.fixedDeltaTime);
    Random::Seed(config_.seed);
    // The slot number is the phase's enum value; RunPhase, PhaseSize and DropPhase index the array
    // the same way.
    for (int i = 0; i < 3; ++i) phases_[i] = std::make_unique<PhaseList>(static_cast<Phase>(i));
    routines_ = std::make_unique<RoutineScheduler>();
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    // Objects first (with their callbacks), while systems and the scheduler still exist.
    scenes_->FinishUnloads();
    for (Scene* s : scenes_->LoadedScenes()) DestroySceneObjects(*s);
    DestroySceneObjects(scenes_->KeptScene());
    // Frees the objects while the phase lists and scenes still exist, since flushing compacts
    // those lists.
    FlushGraveyard();
    scenes_.reset();
    routines_.reset();
    // Systems go newest first, so one that relies on an earlier system can still reach it while
    // shutting down.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
    systems_.clear();
    // A newer World may have taken over as current, and destroying this one must not clear that.
    if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }

// For callers that know a World exists. Current() is the form that may return null.
World& World::Get() {
    assert(g_current && "no World exists");
    return *g_current;
}

namespace {
// steady_clock does not jump when the system time is changed, so a measured span cannot be
// negative.
double MillisecondsSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// "engine::PhysicsWorld" -> "PhysicsWorld".
std::string SystemName(const WorldSystem& s) {
    const char* mangled = typeid(s).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts null after a failure.
    std::free(plain);
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
}  // namespace

// By index: a system may add another from inside its hook.
template <class F>
void World::ForEachSystem(F&& fn) {
    if (!profiling_) {
        // The size is read again on each turn, so a system added by a hook gets that same hook in
        // this pass.
        for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
        return;
    }
    for (size_t i = 0; i < systems_.size(); ++i) {
        // Names and totals grow together as systems are first reached, which keeps index i the
        // same in both vectors and in systems_.
        if (profile_.systemMs.size() <= i) {
            profile_.systemNames.push_back(SystemName(*systems_[i]));
            profile_.systemMs.push_back(0);
        }
        const auto from = std::chrono::steady_clock::now();
        fn(*systems_[i]);
        profile_.systemMs[i] += MillisecondsSince(from);
    }
}

template <class F>
void World::Timed(double* ms, F&& fn) {
    // With profiling off, the clock is not read at all. With it on, times are added up, so the two
    // RunStarts calls of a frame share one total.
    if (!profiling_) {
        fn();
        return;
    }
    const auto from = std::chrono::steady_clock::now();
    fn();
    *ms += MillisecondsSince(from);
}

// Turning profiling on starts from zero. Turning it off keeps the totals, so the summary can still
// be read afterwards.
void World::SetProfiling(bool on) {
    profiling_ = on;
    if (on) profile_ = Profile{};
}

std::string World::ProfileSummary() const {
    // At least 1, so a summary taken before the first frame does not divide by zero. 12 ms of
    // update over 4 frames prints as update=3.0000.
    const double frames = static_cast<double>(std::max<int64_t>(profile_.frames, 1));
    std::string out;
    char buf[160];
    auto add = [&](const std::string& name, double ms) {
        std::snprintf(buf, sizeof buf, "%s%s=%.4f", out.empty() ? "" : " ", name.c_str(), ms / frames);
        out += buf;
    };
    for (size_t i = 0; i < profile_.systemMs.size(); ++i) add(profile_.systemNames[i], profile_.systemMs[i]);
    add("starts", profile_.startsMs);
    add("fixed_update", profile_.fixedMs);
    add("update", profile_.updateMs);
    add("late_update", profile_.lateMs);
    add("routines", profile_.routinesMs);
    add("destroys", profile_.destroysMs);
    return out;
}

size_t World::PhaseSize(Phase phase) const { return phases_[static_cast<int>(phase)]->Size(); }

GameObject* World::CreateObject(std::string name) {
    Scene* s = scenes_->GetActiveScene();
    // An object needs a scene to own it, so one is created when none is active.
    if (!s) s = scenes_->CreateScene("Untitled");
    return s->CreateObject(std::move(name));
}

// Visits loaded scenes first and the kept scene last. fn returns true to stop; objects being
// destroyed are passed over without stopping the walk.
void World::VisitLiveObjects(const std::function<bool(GameObject&)>& fn, bool activeOnly) const {
    auto visit = [&](Scene& s) {
        return s.VisitObjects([&](GameObject& go) { return !go.destroying_ && fn(go); }, activeOnly);
    };
    for (Scene* s : scenes_->LoadedScenes())
        if (visit(*s)) return;
    visit(scenes_->KeptScene());
}

// Depth first, parents before children, with an explicit stack so deep hierarchies do not use up
// the call stack. With skipDestroying, a dying object hides its whole branch.
std::vector<GameObject*> World::CollectSubtree(GameObject& root, bool skipDestroying) {
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->GetGameObject();
        if (skipDestroying && go.destroying_) continue;
        subtree.push_back(&go);
        const auto& kids = t->Children();
        // Pushed in reverse so the first child is popped first. A root with children A and B,
        // where A has a child A1, gives root, A, A1, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return subtree;
}

// Returns a snapshot of references, not raw pointers: a callback run over the list may destroy
// components further on, and their references then read as null.
std::vector<Ref<Component>> World::ActiveComponents() const {
    std::vector<Ref<Component>> all;
    // Active flags are only ever on under active parents.
    VisitComponents(
        [&](Component& c) {
            if (c.ActiveFlag()) all.emplace_back(&c);
            return false;
        },
        true);
    return all;
}

void World::VisitComponents(const std::function<bool(Component&)>& fn, bool activeOnly) const {
    VisitLiveObjects(
        [&](GameObject& go) {
            // Slot 0 is left out, as in the callback passes of RetireObjects. Going by index
            // allows fn to add components to the object.
            for (size_t i = 1; i < go.components_.size(); ++i) {
                Component* c = go.components_[i].get();
                if (!c->destroying_ && fn(*c)) return true;
            }
            return false;
        },
        activeOnly);
}

void World::ForEachComponent(const std::function<void(Component&)>& fn) const {
    VisitLiveObjects([&](GameObject& go) {
        for (size_t i = 1; i < go.components_.size(); ++i) {
            Component* c = go.components_[i].get();
            if (!c->destroying_) fn(*c);
        }
        return false;
    });
}

GameObject* World::FindObjectByName(const std::string& name, bool includeInactive) const {
    GameObject* found = nullptr;
    VisitLiveObjects(
        [&](GameObject& go) {
            // Returning true ends the walk, so the first match in visiting order wins. Without a
            // match the result is null.
            if (go.GetName() == name) found = &go;
            return found != nullptr;
        },
        !includeInactive);
    return found;
}

// Considers active objects only, and like the name search returns the first match or null.
GameObject* World::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    VisitLiveObjects(
        [&](GameObject& go) {
            if (go.GetTag() == tag) found = &go;
            return found != nullptr;
        },
        true);
    return found;
}

void World::QueueAwake(Component* c) { pendingAwake_.emplace_back(c); }

void World::QueueStart(Component* c) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
}

void World::BeginCreationBatch() { ++batchDepth_; }

// Batches nest, and only the outermost end wakes the components. An end without a matching begin
// is ignored.
void World::EndCreationBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Component>> awake;
    // Swapped out first, so components queued while these wake up go to a fresh list instead of
    // growing the one being walked.
    awake.swap(pendingAwake_);
    for (auto& ref : awake)
        if (Component* c = ref.Get()) c->RefreshActive();
}

void World::RunStarts() {
    // A Start may create more components. Looping until the queue is empty starts those too,
    // within the same call.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            const Component* ca = a.Get();
            const Component* cb = b.Get();
            // Dead references sort to the end. Giving them a fixed place keeps the comparison a
            // consistent ordering, without which the sort would be undefined.
            if (!ca || !cb) return ca != nullptr && cb == nullptr;
            return RunsBefore(ca, cb, ca->order_, cb->order_);
        });
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks, so a component that is inactive now is no longer marked
            // as queued and can be queued again later.
            c->startQueued_ = false;
            if (c->started_ || !c->ActiveFlag() || c->destroying_) continue;
            // Set before the call, so a repeat entry for this component cannot start it twice.
            c->started_ = true;
            ++dispatching_;
            c->Start();
            --dispatching_;
            // Start may have destroyed its own component, so the reference is tested before c is
            // touched again. Joining the lists only here ensures that no update comes before
            // Start.
            if (ref.Get() && !c->destroying_)
                for (auto& list : phases_) list->Add(c);
        }
    }
}

void World::RunPhase(Phase phase) {
    PhaseList& list = *phases_[static_cast<int>(phase)];
    ++dispatching_;
    switch (phase) {
        case Phase::Fixed: list.Run([](Component* c) { c->FixedUpdate(); }); break;
        case Phase::Update: list.Run([](Component* c) { c->Update(); }); break;
        case Phase::Late: list.Run([](Component* c) { c->LateUpdate(); }); break;
    }
    --dispatching_;
}

void World::Step(float unscaledDelta) {
    Time::State& t = Time::Mutable();
    if (unscaledDelta < 0) unscaledDelta = 0;
    // The cap limits game time only; the unscaled clocks take the full delta. With a cap of 0.1
    // and a time scale of 2, a 0.5 s frame moves game time by 0.2 and unscaled time by 0.5.
    const float clamped = std::min(unscaledDelta, t.maximumDeltaTime);
    t.unscaledDeltaTime = unscaledDelta;
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDelta;
    t.realtime += unscaledDelta;
    t.frameCount++;
    ++frameIndex_;

    if (profiling_) ++profile_.frames;
    scenes_->Tick();
    ForEachSystem([&](WorldSystem& s) { s.OnFrameStart(); });
    Timed(&profile_.startsMs, [&] { RunStarts(); });

    // Fixed steps from the clamped, scaled frame delta.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    const double fixed = t.fixedDeltaTime;
    // The small tolerance keeps rounding error from postponing a step that is due. A 0.05 s frame
    // with a 0.02 s step runs twice and carries about 0.01 over to the next frame.
    while (fixedAccumulator_ + 1e-9 >= fixed && steps < t.maxStepsPerFrame) {
        t.inFixedStep = true;
        t.fixedTime += fixed;
        Timed(&profile_.fixedMs, [&] { RunPhase(Phase::Fixed); });
        ForEachSystem([&](WorldSystem& s) { s.OnFixedStep(t.fixedDeltaTime); });
        Timed(&profile_.routinesMs, [&] { routines_->ResumeAfterFixedStep(); });
        t.inFixedStep = false;
        fixedAccumulator_ -= fixed;
        ++steps;
    }
    // Too far behind: drop what the step cap could not run rather than spiral.
    if (fixedAccumulator_ >= fixed) fixedAccumulator_ = std::fmod(fixedAccumulator_, fixed);

    ForEachSystem([&](WorldSystem& s) { s.OnInput(); });
    // Components created in fixed steps start before their first frame update.
    Timed(&profile_.startsMs, [&] { RunStarts(); });
    Timed(&profile_.updateMs, [&] { RunPhase(Phase::Update); });
    // Routines resume after every Update has run and before any LateUpdate.
    Timed(&profile_.routinesMs, [&] { routines_->ResumeFrame(); });
    ForEachSystem([&](WorldSystem& s) { s.OnAfterUpdate(); });
    Timed(&profile_.lateMs, [&] { RunPhase(Phase::Late); });
    ForEachSystem([&](WorldSystem& s) { s.OnAfterLateUpdate(); });
    ForEachSystem([&](WorldSystem& s) { s.OnRender(); });
    Timed(&profile_.routinesMs, [&] { routines_->ResumeEndOfFrame(); });
    ForEachSystem([&](WorldSystem& s) { s.OnFrameEnd(); });
    // Destruction comes last, so targets queued during the frame stay usable until here. Destroys
    // and unloads both fill the graveyard, so it is flushed after them.
    Timed(&profile_.destroysMs, [&] {
        ProcessDestroys(false);
        scenes_->FinishUnloads();
        FlushGraveyard();
    });
}

void World::StepFrames(int n) {
    // Each frame lasts one fixed step. The step length is read again each time, so a change made
    // during a frame counts from the next one.
    for (int i = 0; i < n; ++i) Step(Time::FixedDeltaTime());
}

void World::StepSeconds(float seconds) {
    // Rounded, not truncated: one second at a step of 0.02 gives 50 frames even if the float
    // quotient comes out just below 50.
    int n = static_cast<int>(std::lround(seconds / Time::FixedDeltaTime()));
    StepFrames(n);
}

// ---- destruction ------------------------------------------------------------------------------

void World::Destroy(Object* target, float delaySeconds) {
    World* w = g_current;
    if (!target || !w || target->IsDestroyed()) return;
    // The lifeline is stored beside the pointer because the target may be gone by the time the
    // entry is due. With no delay, the entry is due at the end of the current frame.
    w->destroys_.push_back({target->GetLifeline(), target, Time::TimeAsDouble() + std::max(0.0f, delaySeconds)});
}

void World::DestroyImmediate(Object* target) {
    World* w = g_current;
    if (!target || !w || target->IsDestroyed()) return;
    // Callbacks run before this returns, but the memory stays allocated until the graveyard is
    // flushed.
    w->DestroyNow(target);
}

void World::ProcessDestroys(bool all) {
    if (destroys_.empty()) return;
    const double now = Time::TimeAsDouble();
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_) (all || d.at <= now ? due : later).push_back(d);
    // The queue is replaced before any callback runs, so a Destroy made inside OnDestroy waits for
    // a later pass and does not disturb the loop below.
    destroys_.swap(later);
    for (auto& d : due)
        if (d.life->target) DestroyNow(d.target);
}

void World::Forget(Component* c) {
    for (auto& list : phases_) list->Remove(c);
}

void World::DestroyNow(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(target);
    if (!c || c->destroying_) return;
    if (dynamic_cast<Transform*>(c)) {
        GT_LOG_ERROR("Destroying the transform of '" << c->GetName() << "' is not permitted; destroy the object");
        return;
    }
    GameObject* go = c->gameObject_;
    // Set before any callback, so destroying the same component again from OnDisable or OnDestroy
    // returns early.
    c->destroying_ = true;
    if (c->ActiveFlag()) {
        c->SetActiveFlag(false);
        c->OnDisable();
    }
    // A component that was not awoken gets no OnDestroy, which keeps the two callbacks paired.
    if (c->awoken_) c->OnDestroy();
    Forget(c);
    c->routines_.reset();
    c->Sever();
    for (size_t i = 0; i < go->components_.size(); ++i)
        if (go->components_[i].get() == c) {
            // Ownership moves to the graveyard because the phase lists still hold the raw pointer,
            // and the component may even be running the method that destroyed it.
            deadComponents_.push_back(std::move(go->components_[i]));
            go->components_.erase(go->components_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

// Works in passes over the whole group instead of object by object. All are marked first, then all
// disabled, then all get OnDestroy, so callbacks can still reach the other members of the group.
void World::RetireObjects(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) go->destroying_ = true;
    for (GameObject* go : objects)
        for (size_t i = 1; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            c->destroying_ = true;
            if (c->ActiveFlag()) {
                c->SetActiveFlag(false);
                c->OnDisable();
            }
        }
    for (GameObject* go : objects)
        for (size_t i = 1; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_) c->OnDestroy();
        }
    // References are cut only once the last callback has returned. This pass includes slot 0,
    // which the callback passes leave out.
    for (GameObject* go : objects)
        for (auto& c : go->components_) {
            c->destroying_ = true;
            Forget(c.get());
            c->routines_.reset();
            c->Sever();
        }
    for (GameObject* go : objects) go->Sever();
}

void World::DestroyObjectNow(GameObject* root) {
    if (!root || root->destroying_) return;
    // Branches already being destroyed are skipped, so their callbacks do not run twice.
    const std::vector<GameObject*> subtree = CollectSubtree(*root, true);
    RetireObjects(subtree);

    // Detach the root, then hand the subtree to the graveyard.
    Transform& rt = root->GetTransform();
    // Only the root is unlinked, from a parent that lives on. Links inside the subtree stay, since
    // all of it goes together.
    if (Transform* parent = rt.GetParent()) {
        std::erase(parent->children_, &rt);
        rt.parent_ = nullptr;
    }
    for (GameObject* go : subtree)
        if (Scene* s = go->GetScene()) deadObjects_.push_back(s->Release(go));
}

// Retires all objects of the scene as one group, then empties the scene in one go, with no need to
// unlink or release objects singly.
void World::DestroySceneObjects(Scene& scene) {
    std::vector<GameObject*> all;
    scene.ForEachObject([&](GameObject& go) {
        if (!go.destroying_) all.push_back(&go);
    });
    RetireObjects(all);
    for (auto& go : scene.objects_) deadObjects_.push_back(std::move(go));
    scene.objects_.clear();
    scene.roots_.clear();
}

void World::FlushGraveyard() {
    if (deadObjects_.empty() && deadComponents_.empty()) return;
    // The lists must let go of dead components while these can still be read; after the vectors
    // below are cleared, the same check would touch freed memory.
    for (auto& list : phases_) list->Compact();
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<Component>> components;
    // Moved into locals first, so anything a destructor adds to the graveyard lands in the empty
    // member lists and waits for the next flush.
    objects.swap(deadObjects_);
    components.swap(deadComponents_);
    components.clear();
    // Children before parents, so no transform outlives the one it points at.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) it->reset();
}

void World::DontDestroyOnLoad(GameObject* go) {
    World* w = g_current;
    if (!go || !w) return;
    // The whole tree moves even when a child is passed in, since parent and child must stay in the
    // same scene.
    GameObject& root = Root(*go);
    Scene& kept = w->scenes_->KeptScene();
    Scene* from = root.GetScene();
    if (from == &kept) return;
    root.keepAcrossLoads_ = true;
    // The subtree is collected before the first object moves. Objects being destroyed are
    // included, so none is left behind in the old scene.
    for (GameObject* g : CollectSubtree(root, false))
        if (from) kept.Adopt(from->Release(g));
}

// ---- application callbacks --------------------------------------------------------------------

void World::NotifyQuit() {
    // Taken before any callback, so components created while quitting are not told, and destroyed
    // ones drop out through their references.
    const std::vector<Ref<Component>> all = ActiveComponents();
    ++dispatching_;
    for (auto& r : all)
        if (Component* c = r.Get()) c->OnApplicationQuit();
    --dispatching_;
    // Listeners hear of it after the components have had their turn.
    ApplicationQuitting.Raise();
}

// Works from a snapshot like the quit notice, with the components told before the event's
// listeners.
void World::NotifyPause(bool paused) {
    const std::vector<Ref<Component>> all = ActiveComponents();
    for (auto& r : all)
        if (Component* c = r.Get()) c->OnApplicationPause(paused);
    ApplicationPaused.Raise(paused);
}

// Tells active components only; no World event is raised for focus.
void World::NotifyFocus(bool focused) {
    const std::vector<Ref<Component>> all = ActiveComponents();
    for (auto& r : all)
        if (Component* c = r.Get()) c->OnApplicationFocus(focused);
}

}  // namespace engine
