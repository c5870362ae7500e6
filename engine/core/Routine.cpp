/*
 * Runs coroutine routines and named delayed calls for components, spread over the frames of a
 * world. Starting a routine moves its frame into a shared task and resumes it at once; a co_await
 * that has to wait files an entry with the current scheduler, whose passes later resume the task
 * through the runner. Sets own tasks and delayed calls, while the scheduler and the handles hold
 * them weakly, so entries of stopped work drop out by themselves. A body may stop itself or
 * destroy its own set while it runs, so a busy task's frames are destroyed only once control is
 * back in the runner.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

// A started routine: the outermost frame, the innermost frame to resume next, and its state.
// Frames keep a raw pointer to their task; that is safe because the task destroys every frame
// before it goes away itself.
struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
    RoutineSet* set = nullptr;  // cleared when the set forgets it
    RoutineFrame root;
    RoutineFrame current;
    uint64_t serial = 0;   // bumped on every resumption; stale wait entries no longer match
    bool driving = false;  // a frame of it (or its condition) is executing right now
    bool stopped = false;
    bool finished = false;
    // Set by ChildAwaiter; tells Drive that the last suspension was for a child to run, not for a
    // wait.
    bool childPending = false;
    bool tornDown = false;

    ~RoutineTask() { Teardown(); }

    bool Running() const { return !stopped && !finished; }

    // Destroys the frames innermost first: a recursive destroy of a deep chain of awaited
    // children would overflow the stack.
    void Teardown() {
        // The destructor calls this again after an explicit teardown, and the second call must do
        // nothing.
        if (tornDown) return;
        tornDown = true;
        stopped = true;
        RoutineFrame h = current ? current : root;
        current = {};
        while (h) {
            // The promise lives inside the frame, so the parent has to be read before the destroy.
            // In a chain root, A, B the order is B, A, root.
            RoutineFrame parent = h.promise().parent;
            // Empties the Routine object that owns this frame. For an awaited child it usually
            // sits in the parent's frame, and its destructor would destroy the same frame again
            // when the parent goes.
            if (RoutineFrame* slot = h.promise().ownerSlot) *slot = {};
            h.destroy();
            h = parent;
        }
        root = {};
    }
};

// One delayed call, owned by its set and watched weakly by the scheduler. Once set is null, Cancel
// only touches the flag.
struct InvokeEntry {
    RoutineSet* set = nullptr;
    std::string name;
    std::function<void()> fn;
    double due = 0;
    double repeat = -1;  // < 0: once
    // Frame of the registration or of the last call; the next call has to come in a later one.
    int64_t frame = 0;
    bool cancelled = false;
};

// Float frame deltas summed into a double clock drift by tiny amounts; without this slack a wait
// of 0.1 s at 0.02 s frames would take six frames instead of five.
static bool Reached(double now, double due) {
    // The slack has a part that grows with the clock, as rounding errors do: about 0.00001 for a
    // due time of 0.1 and 0.00011 for 1000. A sum that lands on 0.0999999 thus counts as 0.1.
    return now >= due - (1e-5 + 1e-7 * std::fabs(due));
}

// A task loses its link when it is stopped or its set goes away, so the owner is reached only
// while the link holds.
static std::string OwnerName(const RoutineTask* t) {
    if (!t || !t->set) return "(destroyed component)";
    return t->set->Owner().GetName();
}

// Runs outside code on behalf of tasks and delayed calls. Callers pass a shared_ptr they hold
// themselves: that code may make the set drop its own reference, and the task or entry has to
// outlive the call.
class RoutineRunner {
public:
    // Resumes the task's innermost frame and keeps going, flat, through awaited children and
    // finished frames until it waits again, ends or is stopped.
    static void Drive(const std::shared_ptr<RoutineTask>& t) {
        // A busy task is refused, so a routine can't be resumed from within its own body or
        // condition.
        if (t->driving || !t->Running() || !t->current) return;
        t->driving = true;
        // Raised before the resume because await_suspend copies it: the wait filed next carries
        // the new number, and one left from an earlier wait fails the comparison in ResumeList.
        ++t->serial;
        for (;;) {
            RoutineFrame h = t->current;
            t->childPending = false;
            h.resume();
            // Checked before done(): after a stop or an exception the whole chain goes, and no
            // awaiting parent may be resumed.
            if (t->stopped) break;
            if (h.done()) {
                RoutineFrame parent = h.promise().parent;
                if (!parent) {
                    t->finished = true;
                    break;
                }
                // The finished child rests at its final suspend point and is destroyed by the
                // Routine object owning it, not here. The parent runs on in the same loop, without
                // losing a frame.
                t->current = parent;
                continue;
            }
            if (t->childPending) continue;
            break;  // waiting on something
        }
        t->driving = false;
        // Only here is none of this task's frames executing any more, so the destroy that Stop or
        // StopAll put off can happen.
        if (!t->Running()) End(t);
    }

    // Evaluates a wait condition with the task marked busy, so a stop from inside the condition
    // cannot free the function while it runs.
    static bool Evaluate(const std::shared_ptr<RoutineTask>& t, const std::function<bool()>& cond) {
        bool result = false;
        t->driving = true;
        try {
            result = cond();
        } catch (const std::exception& e) {
            GT_LOG_ERROR("Routine on '" << OwnerName(t.get())
                                        << "' stopped: its wait condition threw: " << e.what());
            // A throw counts as a stop. The false returned then is no answer, so callers look at
            // Running() before they use it.
            t->stopped = true;
        } catch (...) {
            GT_LOG_ERROR("Routine on '" << OwnerName(t.get()) << "' stopped: its wait condition threw");
            t->stopped = true;
        }
        t->driving = false;
        if (!t->Running()) End(t);
        return result;
    }

    // The task leaves its set before the frames are destroyed: their destructors may destroy the
    // set, and by then nothing here refers to it.
    static void End(const std::shared_ptr<RoutineTask>& t) {
        if (t->set) t->set->Forget(t.get());
        t->Teardown();
    }

    // A throw ends a repeating call for good. A single call was already cancelled by RunInvokes,
    // and cancelling it again changes nothing.
    static void Call(const std::shared_ptr<InvokeEntry>& e) {
        try {
            e->fn();
        } catch (const std::exception& ex) {
            GT_LOG_ERROR("Invoke '" << e->name << "' threw and was cancelled: " << ex.what());
            Cancel(e);
        } catch (...) {
            GT_LOG_ERROR("Invoke '" << e->name << "' threw and was cancelled");
            Cancel(e);
        }
    }

    // The scheduler's weak reference is not searched for; its next pass drops the entry because of
    // the flag or because it has expired.
    static void Cancel(const std::shared_ptr<InvokeEntry>& e) {
        e->cancelled = true;
        if (e->set) e->set->Forget(e.get());
    }

    static std::weak_ptr<RoutineTask> TaskOf(const RoutineHandle& h);
};

// Rethrows only to learn the exception's type for the log. The exception goes no further: the task
// is marked stopped and Drive tears the whole chain down, so a try block in an awaiting parent
// never sees what a child threw.
void RoutinePromise::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        GT_LOG_ERROR("Routine on '" << OwnerName(task) << "' stopped by an exception: " << e.what());
    } catch (...) {
        GT_LOG_ERROR("Routine on '" << OwnerName(task) << "' stopped by an unknown exception");
    }
    if (task) task->stopped = true;
}

bool WaitAwaiter::await_ready() {
    RoutineTask* t = promise_->task;
    // Answering "not ready" leads on to await_suspend, which suspends a stopped task, so its body
    // gets no further than this wait.
    if (!t || t->stopped) return false;
    switch (kind_) {
        case WaitKind::Until:
        case WaitKind::While:
            if (!*condition_) {
                GT_LOG_ERROR("Routine on '" << OwnerName(t) << "' waits on an empty condition; going on");
                return true;
            }
            // Until is ready on true and While on false: a condition that gives false compares
            // false == true for Until, which waits, and false == false for While, which goes on.
            // This first check runs inside the body, so an exception from the condition can be
            // caught there, while one from a later poll stops the routine in Evaluate.
            return (*condition_)() == (kind_ == WaitKind::Until);
        case WaitKind::Join: {
            auto target = RoutineRunner::TaskOf(*target_).lock();
            if (target.get() == t) {
                GT_LOG_ERROR("Routine on '" << OwnerName(t) << "' waits on itself; going on");
                return true;
            }
            // An empty handle or an ended routine leaves nothing to wait for, so the body goes on
            // without suspending.
            return !target || !target->Running();
        }
        default:
            // Frame and time waits go to await_suspend unchecked, so even WaitForSeconds(0) lasts
            // until a later frame.
            return false;
    }
}

// Returning true keeps the frame suspended and hands control back to Drive; false lets the body go
// on at once.
bool WaitAwaiter::await_suspend(std::coroutine_handle<>) {
    RoutineTask* t = promise_->task;
    if (!t) {
        GT_LOG_ERROR("A routine waited without being started");
        return false;
    }
    if (t->stopped) return true;  // the runner destroys it as soon as this returns
    RoutineScheduler* s = RoutineScheduler::Current();
    if (!s) {
        GT_LOG_ERROR("Routine on '" << OwnerName(t) << "' can't wait: no world is running");
        return true;
    }
    WaitEntry e;
    e.task = t->weak_from_this();
    e.serial = t->serial;
    // A wait begun during frame 10 is passed over by frame 10's own pass and looked at from frame
    // 11 on.
    e.frame = Time::FrameCount();
    e.kind = kind_;
    // Points at the function held by the awaited WaitUntil or WaitWhile object, normally a
    // temporary in the suspended frame. It may be read only after the task's state and serial have
    // been checked, as ResumeList does.
    e.condition = condition_;
    double seconds = seconds_;
    if (std::isnan(seconds)) {
        GT_LOG_WARNING("Routine on '" << OwnerName(t) << "' waits NaN seconds; waiting one frame");
        seconds = 0;
    }
    // Negative times count as zero. With scaled time at 12.5, a wait of 2 is due at 14.5; a
    // realtime wait makes the same sum on the other clock.
    seconds = std::max(0.0, seconds);
    if (kind_ == WaitKind::Seconds) e.due = Time::TimeAsDouble() + seconds;
    if (kind_ == WaitKind::Realtime) e.due = Time::RealtimeSinceStartup() + seconds;
    if (kind_ == WaitKind::Join) e.target = RoutineRunner::TaskOf(*target_);
    s->Add(std::move(e));
    return true;
}

// Hangs the child below the awaiting frame and leaves it to Drive. Both share one task, so a
// single stop ends them together.
bool ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    RoutineTask* t = parent_->task;
    if (!t) {
        GT_LOG_ERROR("A routine awaited a child without being started");
        return false;
    }
    if (t->stopped) return true;
    RoutineFrame child = child_->frame_;
    if (!child) {
        GT_LOG_ERROR("Routine on '" << OwnerName(t) << "' awaited an empty routine (moved or started)");
        return false;
    }
    // Has to come before the task check: a named Routine awaited again after it ended still has
    // its task set, and goes on here without an error.
    if (child.done()) return false;
    RoutinePromise& cp = child.promise();
    if (cp.task) {
        GT_LOG_ERROR("Routine on '" << OwnerName(t) << "' awaited a routine that is already running");
        return false;
    }
    cp.task = t;
    cp.parent = RoutineFrame::from_promise(*parent_);
    cp.ownerSlot = &child_->frame_;
    // The runner resumes the child: resuming it here would nest one stack frame per level.
    t->current = child;
    t->childPending = true;
    return true;
}

std::weak_ptr<RoutineTask> RoutineRunner::TaskOf(const RoutineHandle& h) {
    return h.task_;
}

}  // namespace detail

using detail::Reached;
using detail::RoutineRunner;
using detail::RoutineTask;

// Assigning over an unstarted routine destroys its frame, so that body never runs.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Cleared as well as destroyed: the frame-local owner may be visited again while the frame
    // holding it unwinds.
    if (auto f = std::exchange(frame_, {})) f.destroy();
}

bool Routine::IsValid() const {
    return frame_ && !frame_.done() && !frame_.promise().task;
}

bool RoutineHandle::IsRunning() const {
    auto t = task_.lock();
    return t && t->Running();
}

RoutineSet::~RoutineSet() {
    StopAll();
    auto invokes = std::move(invokes_);
    invokes_.clear();
    // RunInvokes may hold one of these entries in the middle of its call, so it can outlive the
    // set. The null link keeps a later Cancel away from the destroyed set.
    for (auto& e : invokes) {
        e->set = nullptr;
        e->cancelled = true;
    }
}

RoutineHandle RoutineSet::Start(Routine routine) {
    detail::RoutineFrame frame = routine.frame_;
    if (!frame || frame.done() || frame.promise().task) {
        GT_LOG_ERROR("StartRoutine on '" << owner_->GetName()
                                         << "': the routine is empty or already running");
        return {};
    }
    auto t = std::make_shared<RoutineTask>();
    t->set = this;
    // The task takes the frame over; the emptied parameter then destroys nothing when it goes out
    // of scope.
    t->root = std::exchange(routine.frame_, {});
    t->current = t->root;
    t->root.promise().task = t.get();
    // The root has no Routine object any more, so the task's own field serves as its owner slot
    // and Teardown can treat it like a child.
    t->root.promise().ownerSlot = &t->root;
    // Listed before the first resume, so a StopAll called early in the body finds it.
    tasks_.push_back(t);
    RoutineHandle handle(t);
    RoutineRunner::Drive(t);  // may destroy this set: touch nothing of it after
    // A body without waits has already ended by now, and the handle then reads as not running.
    return handle;
}

bool RoutineSet::Stop(const RoutineHandle& handle) {
    auto t = handle.task_.lock();
    // Ended and stopped routines have no set, so this comparison turns them away together with
    // handles from other sets.
    if (!t || t->set != this) return false;
    // Comes before the teardown, whose destructors may destroy this set. The local shared_ptr
    // keeps the task alive after it leaves the list.
    Forget(t.get());
    t->stopped = true;
    if (!t->driving) t->Teardown();  // else its runner ends it at the next wait
    return true;
}

void RoutineSet::StopAll() {
    // Destroying frames runs their destructors, which may start routines here or destroy this
    // set: work on a detached list.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    // The whole list is marked before any frame is destroyed, so a destructor run by the second
    // loop finds none of the others still running.
    for (auto& t : tasks) {
        t->set = nullptr;
        t->stopped = true;
    }
    for (auto& t : tasks)
        if (!t->driving) t->Teardown();
}

size_t RoutineSet::RunningCount() const {
    return size_t(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->Running(); }));
}

// The erase drops the set's reference, so the caller must hold its own. A task that is no longer
// listed is accepted.
void RoutineSet::Forget(detail::RoutineTask* task) {
    task->set = nullptr;
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& t) { return t.get() == task; });
    if (it != tasks_.end()) tasks_.erase(it);
}

void RoutineSet::Forget(detail::InvokeEntry* entry) {
    entry->set = nullptr;
    auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const auto& e) { return e.get() == entry; });
    if (it != invokes_.end()) invokes_.erase(it);
}

void RoutineSet::Invoke(const std::string& name, float delaySeconds, float repeatSeconds,
                        std::function<void()> fn) {
    if (!fn) {
        GT_LOG_ERROR("Invoke '" << name << "' on '" << owner_->GetName() << "': no function to call");
        return;
    }
    RoutineScheduler* s = RoutineScheduler::Current();
    if (!s) {
        GT_LOG_ERROR("Invoke '" << name << "' on '" << owner_->GetName() << "': no world is running");
        return;
    }
    if (std::isnan(delaySeconds)) delaySeconds = 0;
    auto e = std::make_shared<detail::InvokeEntry>();
    e->set = this;
    e->name = name;
    e->fn = std::move(fn);
    // A negative delay counts as zero. At time 10 a delay of 2 is due at 12; a delay of 0 is still
    // held back to the next frame by the frame number below.
    e->due = Time::TimeAsDouble() + std::max(0.0f, delaySeconds);
    e->repeat = repeatSeconds;
    e->frame = Time::FrameCount();
    invokes_.push_back(e);
    s->AddInvoke(e);
}

// Names need not be unique: each entry with this name goes and the rest keep their order. The flag
// is needed besides the removal, since the scheduler may hold an entry that is being called right
// now.
void RoutineSet::CancelInvoke(const std::string& name) {
    std::vector<std::shared_ptr<detail::InvokeEntry>> keep;
    for (auto& e : invokes_) {
        if (e->name == name) {
            e->cancelled = true;
            e->set = nullptr;
        } else {
            keep.push_back(std::move(e));
        }
    }
    invokes_ = std::move(keep);
}

void RoutineSet::CancelInvoke() {
    for (auto& e : invokes_) {
        e->cancelled = true;
        e->set = nullptr;
    }
    invokes_.clear();
}

bool RoutineSet::IsInvoking(const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const auto& e) { return !e->cancelled && e->name == name; });
}

namespace {
// Schedulers in order of creation. As a function-local static the list is built on first use,
// whatever the order of static initialisation.
std::vector<RoutineScheduler*>& LiveSchedulers() {
    static std::vector<RoutineScheduler*> live;
    return live;
}

// Makes the same test as ResumeList, so counting and trimming leave out what a pass would drop
// anyway.
bool Waiting(const detail::WaitEntry& e) {
    auto t = e.task.lock();
    return t && t->Running() && !t->driving && t->serial == e.serial;
}
}  // namespace

RoutineScheduler::RoutineScheduler() {
    LiveSchedulers().push_back(this);
}

// Takes itself out from any position, so the order of destruction is free. With A and then B alive
// Current() gives B; once B is gone it gives A again.
RoutineScheduler::~RoutineScheduler() {
    auto& live = LiveSchedulers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

RoutineScheduler* RoutineScheduler::Current() {
    auto& live = LiveSchedulers();
    return live.empty() ? nullptr : live.back();
}

// Kinds that are checked frame by frame, Join among them, share the default list.
void RoutineScheduler::Add(detail::WaitEntry entry) {
    switch (entry.kind) {
        case detail::WaitKind::FixedStep:
            fixed_.push_back(std::move(entry));
            break;
        case detail::WaitKind::EndOfFrame:
            endOfFrame_.push_back(std::move(entry));
            break;
        default:
            frame_.push_back(std::move(entry));
            break;
    }
}

void RoutineScheduler::AddInvoke(std::weak_ptr<detail::InvokeEntry> entry) {
    invokes_.push_back(std::move(entry));
}

void RoutineScheduler::ResumeFrame() {
    // Waits come before delayed calls, so a call registered by a routine resumed here is seen by
    // RunInvokes in the same frame and carried over to the next.
    ResumeList(frame_, true);
    RunInvokes();
    // Stopped routines leave their entries behind; with no physics steps (time scale 0) the
    // fixed-step list would only grow.
    if (fixed_.size() >= 256) std::erase_if(fixed_, [](const detail::WaitEntry& e) { return !Waiting(e); });
}

void RoutineScheduler::ResumeAfterFixedStep() {
    ResumeList(fixed_, false);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeList(endOfFrame_, false);
}

void RoutineScheduler::ResumeList(std::vector<detail::WaitEntry>& list, bool framePass) {
    // Waits added while the pass runs land in the emptied list and wait for the next pass.
    std::vector<detail::WaitEntry> batch;
    batch.swap(list);
    std::vector<detail::WaitEntry> carried;
    // Clocks and frame number are read once, so the whole batch is judged against the same moment.
    const double now = Time::TimeAsDouble();
    const double real = Time::RealtimeSinceStartup();
    const int64_t frame = Time::FrameCount();
    for (auto& e : batch) {
        std::shared_ptr<RoutineTask> t = e.task.lock();
        if (!t || !t->Running() || t->driving || t->serial != e.serial) continue;
        // Fixed-step and end-of-frame entries have nothing more to check: reaching their pass is
        // what they wait for.
        bool ready = true;
        if (framePass) {
            if (e.frame >= frame) {
                ready = false;
            } else {
                switch (e.kind) {
                    case detail::WaitKind::Seconds:
                        ready = Reached(now, e.due);
                        break;
                    case detail::WaitKind::Realtime:
                        ready = Reached(real, e.due);
                        break;
                    case detail::WaitKind::Until:
                        ready = RoutineRunner::Evaluate(t, *e.condition);
                        break;
                    case detail::WaitKind::While:
                        ready = !RoutineRunner::Evaluate(t, *e.condition);
                        break;
                    case detail::WaitKind::Join: {
                        auto target = e.target.lock();
                        ready = !target || !target->Running();
                        break;
                    }
                    default:
                        break;
                }
            }
        }
        // Evaluate may have ended the task. A While wait would even look ready then, because the
        // false from a throw is negated.
        if (!t->Running()) continue;
        if (!ready) {
            carried.push_back(std::move(e));
            continue;
        }
        RoutineRunner::Drive(t);
    }
    // Waits filed during the pass go behind the carried ones, so older waits stay ahead.
    carried.insert(carried.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    list.swap(carried);
}

void RoutineScheduler::RunInvokes() {
    std::vector<std::weak_ptr<detail::InvokeEntry>> batch;
    batch.swap(invokes_);
    std::vector<std::weak_ptr<detail::InvokeEntry>> carried;
    const double now = Time::TimeAsDouble();
    const int64_t frame = Time::FrameCount();
    for (auto& w : batch) {
        auto e = w.lock();
        if (!e || e->cancelled) continue;
        if (e->frame >= frame || !Reached(now, e->due)) {
            carried.push_back(std::move(w));
            continue;
        }
        if (e->repeat < 0) {
            // Gone before the call, so the callee sees IsInvoking false and may invoke again.
            RoutineRunner::Cancel(e);
        } else {
            // One call per frame at most; a missed beat is made up in the next frames.
            e->due += e->repeat;
            // With due 1.0, repeat 0.1 and a frame at 1.35 there is one call and due becomes 1.1;
            // later frames call once each until due is ahead of the clock. Adding to due, not to
            // the current time, keeps the beat on its first grid.
            e->frame = frame;
            // Queued again before the call, so a cancel from inside it only has to set the flag
            // for the next pass to drop the entry.
            carried.push_back(std::move(w));
        }
        RoutineRunner::Call(e);
    }
    carried.insert(carried.end(), std::make_move_iterator(invokes_.begin()),
                   std::make_move_iterator(invokes_.end()));
    invokes_.swap(carried);
}

size_t RoutineScheduler::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&frame_, &fixed_, &endOfFrame_})
        n += size_t(std::count_if(list->begin(), list->end(), Waiting));
    return n;
}

size_t RoutineScheduler::PendingInvokeCount() const {
    return size_t(std::count_if(invokes_.begin(), invokes_.end(), [](const auto& w) {
        auto e = w.lock();
        return e && !e->cancelled;
    }));
}

// Component's routine members live here, next to the machinery they drive.

RoutineHandle Component::StartRoutine(Routine routine) {
    // A refused routine is destroyed with the parameter, so its body never runs.
    if (!gameObject_) {
        GT_LOG_ERROR("Coroutine couldn't be started because the component '" << GetType().Name()
                                                                             << "' is not on a game object!");
        return {};
    }
    if (!gameObject_->ActiveInHierarchy()) {
        GT_LOG_ERROR("Coroutine couldn't be started because the game object '" << gameObject_->GetName()
                                                                               << "' is inactive!");
        return {};
    }
    if (!routines_) routines_ = std::make_unique<RoutineSet>(*this);
    // The body runs to its first wait in here and may destroy this component, so no member may be
    // touched after the call.
    return routines_->Start(std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (routines_) routines_->Stop(handle);
}

void Component::StopAllRoutines() {
    if (routines_) routines_->StopAll();
}

// Unlike StartRoutine, this asks for no active game object. The -1 marks a single call.
void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> fn) {
    if (!routines_) routines_ = std::make_unique<RoutineSet>(*this);
    routines_->Invoke(name, delaySeconds, -1, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds,
                                std::function<void()> fn) {
    // Written as a negation so that NaN is refused too. A negative rate must not get through, as
    // RoutineSet::Invoke takes it for a single call.
    if (!(repeatSeconds > 0)) {
        GT_LOG_ERROR("InvokeRepeating '" << name << "' on '" << GetName()
                                         << "': the repeat rate must be above 0 (got " << repeatSeconds
                                         << ")");
        return;
    }
    if (!routines_) routines_ = std::make_unique<RoutineSet>(*this);
    routines_->Invoke(name, delaySeconds, repeatSeconds, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
    if (routines_) routines_->CancelInvoke(name);
}

void Component::CancelInvoke() {
    if (routines_) routines_->CancelInvoke();
}

bool Component::IsInvoking(const std::string& name) const {
    return routines_ && routines_->IsInvoking(name);
}

}  // namespace engine
