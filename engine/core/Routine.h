#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Routine;
class RoutineHandle;

// What a routine can wait on:
//   co_await WaitForFrame();                resumes after the next frame's Update
//   co_await WaitForSeconds(2);             scaled time; never ends at time scale 0
//   co_await WaitForSecondsRealtime(2);     real time; goes on at time scale 0
//   co_await WaitUntil(cond);               polled once per frame (checked at once first)
//   co_await WaitWhile(cond);
//   co_await WaitForEndOfFrame();           after rendering
//   co_await WaitForFixedUpdate();          after the next physics step
//   co_await Child(args);                   runs a nested routine to its end
//   co_await handle;                        until another started routine ends
// g++ 12 destroys a closure temporary twice inside co_await: a condition capturing anything with
// a destructor (std::string, shared_ptr) must be a named local, `auto c = [s] {...};
// co_await WaitUntil(c);`. Conditions capturing only references or trivial values are fine inline.
// Routine bodies are functions or member functions: a capturing lambda coroutine keeps its
// captures in the closure and dangles once the closure is gone.
class WaitForFrame {
public:
    WaitForFrame() = default;
};

class WaitForEndOfFrame {
public:
    WaitForEndOfFrame() = default;
};

class WaitForFixedUpdate {
public:
    WaitForFixedUpdate() = default;
};

class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    float Seconds() const { return seconds_; }

private:
    float seconds_;
};

class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    float Seconds() const { return seconds_; }

private:
    float seconds_;
};

class WaitUntil {
public:
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
    explicit WaitUntil(F&& condition) : condition_(std::forward<F>(condition)) {}
    const std::function<bool()>& Condition() const { return condition_; }

private:
    std::function<bool()> condition_;
};

class WaitWhile {
public:
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
    explicit WaitWhile(F&& condition) : condition_(std::forward<F>(condition)) {}
    const std::function<bool()>& Condition() const { return condition_; }

private:
    std::function<bool()> condition_;
};

namespace detail {

struct RoutineTask;
struct InvokeEntry;
class RoutinePromise;
class RoutineRunner;
using RoutineFrame = std::coroutine_handle<RoutinePromise>;

enum class WaitKind : uint8_t { Frame, Seconds, Realtime, Until, While, Join, FixedStep, EndOfFrame };

// Internal awaiters, built by the promise's await_transform; trivially destructible so the
// compiler bug above cannot touch them.
class WaitAwaiter {
public:
    WaitAwaiter(RoutinePromise& promise, WaitKind kind, double seconds,
                const std::function<bool()>* condition, const RoutineHandle* target)
        : promise_(&promise), condition_(condition), target_(target), seconds_(seconds), kind_(kind) {}
    bool await_ready();
    bool await_suspend(std::coroutine_handle<> self);
    void await_resume() const noexcept {}

private:
    RoutinePromise* promise_;
    const std::function<bool()>* condition_;
    const RoutineHandle* target_;
    double seconds_;
    WaitKind kind_;
};

class ChildAwaiter {
public:
    ChildAwaiter(RoutinePromise& parent, Routine& child) : parent_(&parent), child_(&child) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> self);
    void await_resume() const noexcept {}

private:
    RoutinePromise* parent_;
    Routine* child_;
};

}  // namespace detail

// The return type of a routine body. Lazy: nothing runs until it is started
// (Component::StartRoutine) or awaited by another routine. Owns its frame until then.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // False once started, awaited, or moved from.
    bool IsValid() const;

private:
    friend class detail::RoutinePromise;
    friend class detail::ChildAwaiter;
    friend class RoutineSet;
    explicit Routine(detail::RoutineFrame frame) : frame_(frame) {}

    detail::RoutineFrame frame_;
};

namespace detail {

class RoutinePromise {
public:
    Routine get_return_object() noexcept { return Routine(RoutineFrame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(const WaitForFrame&) { return Wait(WaitKind::Frame); }
    WaitAwaiter await_transform(const WaitForEndOfFrame&) { return Wait(WaitKind::EndOfFrame); }
    WaitAwaiter await_transform(const WaitForFixedUpdate&) { return Wait(WaitKind::FixedStep); }
    WaitAwaiter await_transform(const WaitForSeconds& w) { return Wait(WaitKind::Seconds, w.Seconds()); }
    WaitAwaiter await_transform(const WaitForSecondsRealtime& w) {
        return Wait(WaitKind::Realtime, w.Seconds());
    }
    WaitAwaiter await_transform(const WaitUntil& w) { return Wait(WaitKind::Until, 0, &w.Condition()); }
    WaitAwaiter await_transform(const WaitWhile& w) { return Wait(WaitKind::While, 0, &w.Condition()); }
    WaitAwaiter await_transform(const RoutineHandle& h) { return Wait(WaitKind::Join, 0, nullptr, &h); }
    ChildAwaiter await_transform(Routine& child) { return ChildAwaiter(*this, child); }
    ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter(*this, child); }

    // Set while the frame runs as part of a started routine.
    RoutineTask* task = nullptr;
    // The routine awaiting this one; empty for the started one.
    RoutineFrame parent;
    // The Routine object owning this frame; cleared before the frame is destroyed from outside.
    RoutineFrame* ownerSlot = nullptr;

private:
    WaitAwaiter Wait(WaitKind kind, double seconds = 0, const std::function<bool()>* condition = nullptr,
                     const RoutineHandle* target = nullptr) {
        return WaitAwaiter(*this, kind, seconds, condition, target);
    }
};

// One pending wait of a suspended routine. Holds the task weakly: a stopped or destroyed routine
// simply drops out.
struct WaitEntry {
    std::weak_ptr<RoutineTask> task;
    uint64_t serial = 0;  // matches the task's while it still waits on this
    int64_t frame = 0;    // frame-pass waits resume in a later frame than this
    double due = 0;
    const std::function<bool()>* condition = nullptr;
    std::weak_ptr<RoutineTask> target;
    WaitKind kind = WaitKind::Frame;
};

}  // namespace detail

// A started routine. Empty-safe: a default handle, or one whose routine ended or was stopped,
// reads as not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    // Never set (or Reset) as opposed to set and since ended.
    bool IsEmpty() const { return !set_; }
    void Reset() {
        task_.reset();
        set_ = false;
    }
    bool operator==(const RoutineHandle& o) const {
        return set_ == o.set_ && !task_.owner_before(o.task_) && !o.task_.owner_before(task_);
    }

private:
    friend class RoutineSet;
    friend class detail::RoutineRunner;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)), set_(true) {}

    std::weak_ptr<detail::RoutineTask> task_;
    bool set_ = false;
};

// The routines and delayed calls of one component. Created on first use, destroyed with the
// component: destroying it at any point (even from inside one of its routines) is safe.
class RoutineSet {
public:
    explicit RoutineSet(Component& owner) : owner_(&owner) {}
    ~RoutineSet();
    RoutineSet(const RoutineSet&) = delete;
    RoutineSet& operator=(const RoutineSet&) = delete;

    // Runs the body up to its first wait.
    RoutineHandle Start(Routine routine);
    // True when the handle was one of this set's running routines.
    bool Stop(const RoutineHandle& handle);
    void StopAll();
    size_t RunningCount() const;

    // repeatSeconds < 0: once.
    void Invoke(const std::string& name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const { return !invokes_.empty(); }

    Component& Owner() const { return *owner_; }

private:
    friend class detail::RoutineRunner;
    void Forget(detail::RoutineTask* task);
    void Forget(detail::InvokeEntry* entry);

    Component* owner_;
    std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
    std::vector<std::shared_ptr<detail::InvokeEntry>> invokes_;
};

// Resumes waiting routines at their points of the frame. The World owns one and calls the
// Resume functions; routines find the current one on their own.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The most recently created scheduler still alive; null when there is none.
    static RoutineScheduler* Current();

    // Right after the frame's Update: frame, seconds, realtime, condition waits and delayed calls.
    void ResumeFrame();
    void ResumeAfterFixedStep();
    void ResumeEndOfFrame();
    // Routines waiting here.
    size_t ActiveCount() const;
    size_t PendingInvokeCount() const;

    void Add(detail::WaitEntry entry);
    void AddInvoke(std::weak_ptr<detail::InvokeEntry> entry);

private:
    void ResumeList(std::vector<detail::WaitEntry>& list, bool framePass);
    void RunInvokes();

    std::vector<detail::WaitEntry> frame_;
    std::vector<detail::WaitEntry> fixed_;
    std::vector<detail::WaitEntry> endOfFrame_;
    std::vector<std::weak_ptr<detail::InvokeEntry>> invokes_;
};

}  // namespace engine
