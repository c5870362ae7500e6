/*
 * Moves tweens through time: a position in seconds, loops included and delay excluded, becomes a
 * loop index and a progress in that loop, which is eased and applied. A root tween gets its time
 * through Advance, which uses up the delay and calls Goto; Goto starts the tween on first use,
 * renders and raises callbacks, and Finish and Kill end it. A sequence renders by calling Goto on
 * its children, so their position comes from the parent. Handles share one core and a callback may
 * kill it, hence the repeated checks of active. Sequences take new items only until they start.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace detail {
namespace {

// Slack against rounding: in loops when CompletedLoopsAt counts, in seconds when Goto snaps to the
// end.
constexpr double kEps = 1e-6;
// A zero-length tween still needs a loop length to divide by.
constexpr double kMinDuration = 1e-6;

std::unordered_map<uint64_t, std::weak_ptr<TweenCore>>& Registry() {
    // Allocated once and never freed, so a tween destroyed during static destruction can still
    // erase its entry.
    static auto* map = new std::unordered_map<uint64_t, std::weak_ptr<TweenCore>>();
    return *map;
}
// Incremented before use, so ids start at 1 and 0 means "not registered".
uint64_t g_nextId = 0;

// A copy runs, so a callback may replace or clear itself.
void Fire(const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;
    copy();
}

double LoopDuration(const TweenCore& t) {
    return std::max<double>(t.duration, kMinDuration);
}

// Keeps its items sorted by start time and shows a moment of the timeline by moving the children
// to it. The sequence's own loops, ease and callbacks come from TweenCore.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    // The eased value is multiplied into timeline seconds, so a non-linear ease would warp the
    // pace of the children too.
    SequenceCore() { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }

    void Render() override;
    void Place(double at, std::shared_ptr<TweenCore> tween, std::function<void()> callback);
    // One shift for all items keeps their order, so no new sort is needed. lastStart moves along,
    // so a later Join still lines up with the same tween.
    void ShiftAll(double by) {
        for (auto& i : items) i.at += by;
        lastStart += by;
        length += by;
        Recompute();
    }
    // Only ever grows length: trailing intervals have no item, and a length rebuilt from the items
    // alone would lose them. duration is the copy that the loop arithmetic of TweenCore reads.
    void Recompute() {
        for (const auto& i : items)
            length = std::max(length, i.at + (i.tween ? i.tween->TotalDuration() : 0.0));
        duration = static_cast<float>(length);
    }
    // Marks the children dead without raising their onKill, down through nested sequences.
    void KillChildren() {
        for (auto& i : items)
            if (i.tween) {
                i.tween->active = false;
                if (auto* s = dynamic_cast<SequenceCore*>(i.tween.get())) s->KillChildren();
            }
    }

    std::vector<Item> items;
    double length = 0;  // the timeline, intervals included
    double lastStart = 0;
    // Timeline seconds of the last RenderAt, the starting point for deciding which callbacks a
    // move crosses.
    double prevTime = -1;  // below 0 until the first render: callbacks at 0 fire
    // Loop shown by the last Render; a difference tells Render that a restart was crossed.
    int prevLoop = 0;

private:
    void RenderAt(double to, bool callbacks);
};

}  // namespace

uint64_t RegisterTween(const std::shared_ptr<TweenCore>& core) {
    core->id = ++g_nextId;
    // A weak entry: the registry finds tweens but does not keep them alive.
    Registry()[core->id] = core;
    return core->id;
}

std::shared_ptr<TweenCore> FindTween(uint64_t id) {
    auto it = Registry().find(id);
    // Null for an unknown id as well as for a tween that is already gone.
    return it == Registry().end() ? nullptr : it->second.lock();
}

TweenCore::TweenCore() = default;
TweenCore::~TweenCore() {
    if (id) Registry().erase(id);
}

double TweenCore::TotalDuration() const {
    // Endless loops of nothing would spin: they play once.
    if (loops < 0 && duration > 0) return std::numeric_limits<double>::infinity();
    // 2 s with 3 loops gives 6. The result is never 0, so callers can divide by it.
    return LoopDuration(*this) * std::max(1, loops);
}

int TweenCore::CompletedLoopsAt(double pos) const {
    const double total = TotalDuration();
    if (std::isfinite(total) && pos >= total) return std::max(1, loops);
    // The slack keeps a position on a loop boundary from counting one loop short. With a duration
    // of 0.1f and position 0.3 the quotient is about 2.99999996, which would floor to 2; with the
    // slack it gives 3.
    const double n = std::floor(pos / LoopDuration(*this) + kEps);
    return n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(n);
}

float TweenCore::EasedAt(float t) const {
    // A function wins over both the curve and the named ease, which is why the other SetEase
    // overloads clear it.
    if (easeFunction) return easeFunction(t);
    if (ease == Ease::Custom && curve && curve->Length() > 0) {
        // Stretches progress over the curve's own time range: with keys from 2 to 4, t = 0.5
        // evaluates the curve at 3.
        const float a = curve->Keys().front().time, b = curve->Keys().back().time;
        return curve->Evaluate(a + (b - a) * t);
    }
    return Evaluate(ease, t, overshoot, period);
}

namespace {
// Loop index and progress in it; the very end shows the end of the last loop.
void LoopAt(const TweenCore& c, double pos, int& loop, double& t) {
    const double d = LoopDuration(c);
    const double total = c.TotalDuration();
    if (std::isfinite(total) && pos >= total) {
        // Without this case a finished tween would land at progress 0 of a loop past the last: 3
        // loops of 2 s at position 6 must give loop 2 and t = 1.
        loop = std::max(1, c.loops) - 1;
        t = 1;
        return;
    }
    loop = c.CompletedLoopsAt(pos);
    // The loop count may have been rounded up, which makes the difference slightly negative; the
    // clamp hides that.
    t = std::clamp((pos - loop * d) / d, 0.0, 1.0);
}
}  // namespace

void TweenCore::Render() {
    int loop = 0;
    double t = 0;
    LoopAt(*this, position, loop, t);
    // Odd loops of a Yoyo mirror the progress before easing, so the way back retraces the same
    // curve. With 1 s loops, position 1.25 is loop 1 at 0.25 and renders as 0.75.
    const bool reversed = loopType == LoopType::Yoyo && loop % 2 == 1;
    Apply(EasedAt(static_cast<float>(reversed ? 1 - t : t)), loopType == LoopType::Incremental ? loop : 0);
}

// Shared by root tweens, handles and parent sequences. It does not look at playing or at the
// delay, and for a root tween it leaves complete to the caller.
void TweenCore::Goto(double pos, bool callbacks) {
    const double total = TotalDuration();
    pos = std::max(0.0, pos);
    // Snaps to the exact end, so that the position >= total tests here and in Advance hold despite
    // rounding.
    if (std::isfinite(total) && pos >= total - kEps) pos = total;
    if (!started) {
        // Set before Startup and onStart, so a nested Goto from a callback does not start the
        // tween twice.
        started = true;
        Startup();
        if (callbacks) Fire(onStart);
        if (!active) return;
    }
    // Must be read before position is overwritten: the step callbacks come from the difference.
    // With 1 s loops, going from 0.5 to 3.2 takes the count from 0 to 3 and raises onStepComplete
    // three times.
    const int prevLoops = CompletedLoopsAt(position);
    const bool forward = pos >= position;
    position = pos;
    renderCallbacks = callbacks;
    Render();
    if (!active) return;
    const bool atEnd = std::isfinite(total) && position >= total;
    if (callbacks) {
        const int nowLoops = CompletedLoopsAt(position);
        // At most 16 step callbacks per move, so a big jump over very short loops does not flood
        // the caller.
        for (int i = 0; i < std::min(std::abs(nowLoops - prevLoops), 16); ++i) {
            Fire(onStepComplete);
            if (!active) return;
        }
        Fire(onUpdate);
        if (!active) return;
    }
    // Nested tweens do not go through Finish, so completion is tracked here. Moving back off the
    // end clears complete, which lets onComplete fire again when the parent loops.
    if (nested) {
        if (atEnd && !complete && forward && callbacks) Fire(onComplete);
        complete = atEnd;
    }
}

void TweenCore::Advance(double dt) {
    if (!active || !playing || complete) return;
    dt *= timeScale;
    // A negative, infinite or NaN step counts as no time; going back is done with backwards, not
    // with a negative dt.
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    if (elapsedDelay < delay) {
        elapsedDelay += dt;
        if (elapsedDelay < delay) return;
        // Time left over from the delay goes to the tween: with a 0.5 s delay, 0.45 elapsed and a
        // step of 0.1, the tween moves by 0.05 in this same frame.
        dt = elapsedDelay - delay;
        elapsedDelay = delay;
    }
    // The first onPlay waits until the delay is over. It may pause or kill the tween, in which
    // case nothing is rendered.
    if (!playedOnce) {
        playedOnce = true;
        Fire(onPlay);
        if (!active || !playing) return;
    }
    Goto(backwards ? position - dt : position + dt, true);
    if (!active) return;
    if (!backwards && std::isfinite(TotalDuration()) && position >= TotalDuration()) {
        // Running back to the start only pauses the tween: it is not complete, is not auto-killed
        // and can be played again.
        Finish(true);
    } else if (backwards && position <= 0) {
        playing = false;
        Fire(onRewind);
    }
}

void TweenCore::Finish(bool callbacks) {
    if (!active) return;
    complete = true;
    playing = false;
    if (callbacks) Fire(onComplete);
    // complete is checked again because onComplete may have restarted the tween, which must then
    // live on.
    if (autoKill && !nested && active && complete) Kill();
}

void TweenCore::Kill() {
    if (!active) return;
    // Cleared before any callback, so a Kill from within onKill returns at once and onKill runs
    // once.
    active = false;
    playing = false;
    if (auto* s = dynamic_cast<SequenceCore*>(this)) s->KillChildren();
    Fire(onKill);
}

}  // namespace detail

namespace detail {
namespace {

void SequenceCore::Place(double at, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
    Item item{std::max(0.0, at), std::move(tween), std::move(callback)};
    // upper_bound puts an item after those with the same time, so items at one moment run in the
    // order they were added.
    auto it = std::upper_bound(items.begin(), items.end(), item.at,
                               [](double a, const Item& i) { return a < i.at; });
    items.insert(it, std::move(item));
    Recompute();
}

void SequenceCore::Render() {
    int loop = 0;
    double t = 0;
    LoopAt(*this, position, loop, t);
    // A Yoyo sequence runs its timeline back: with 2 s loops, position 3 is loop 1 at 0.5, so it
    // shows second 1 on the way down.
    const bool reversed = loopType == LoopType::Yoyo && loop % 2 == 1;
    const double d = duration;
    const double time = EasedAt(static_cast<float>(reversed ? 1 - t : t)) * d;
    const bool cb = renderCallbacks;
    // Yoyo turns around at the ends without a jump, so it needs no such step. For the others,
    // going from 1.9 to 2.1 on a 2 s timeline renders 2, jumps to 0, then renders 0.1. Several
    // loops skipped in one move still give a single finish and jump.
    if (loop != prevLoop && loopType != LoopType::Yoyo) {
        // Crossing a restart: finish the loop left, then jump to the other end silently.
        if (loop > prevLoop) {
            RenderAt(d, cb);
            RenderAt(0, false);
            // Below 0 again, so callbacks placed at 0 fire in the new loop too.
            prevTime = -1;
        } else {
            RenderAt(0, cb);
            RenderAt(d, false);
        }
        if (!active) return;
    }
    prevLoop = loop;
    RenderAt(time, cb);
}

void SequenceCore::RenderAt(double to, bool callbacks) {
    const double from = prevTime;
    prevTime = to;
    const bool forward = to >= from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    auto visit = [&](Item& i) {
        if (!active) return;
        if (i.callback) {
            // Half-open range, so a callback on the border of two moves fires once: one at 1.0
            // fires going from 0.9 to 1.0 but not from 1.0 to 1.1.
            const bool crossed = forward ? (from < i.at && i.at <= to) : (to < i.at && i.at <= from);
            if (callbacks && crossed) Fire(i.callback);
            return;
        }
        TweenCore& c = *i.tween;
        if (!c.active) return;
        const double total = c.TotalDuration();
        // Touching counts as inside, so a child that ended within this move still gets its final
        // Goto and rests on its exact end value.
        if (i.at > hi || i.at + total < lo) return;  // untouched by this move
        // Starting a child captures its start values, so that must wait until the timeline reaches
        // it going forward.
        if (!c.started && (!forward || to < i.at)) return;
        c.Goto(std::clamp(to - i.at, 0.0, total), callbacks);
    };
    if (forward) {
        for (size_t k = 0; k < items.size(); ++k) visit(items[k]);
    } else {
        // Going back, later items are visited first, so when two children drive the same value the
        // earlier one writes last and wins.
        for (size_t k = items.size(); k-- > 0;) visit(items[k]);
    }
    // Back at the start: the next forward move crosses 0 again and fires the callbacks there.
    if (to <= 0 && !forward) prevTime = -1;
}

}  // namespace
}  // namespace detail

// ---- Tween ------------------------------------------------------------------------------------

Tween Tween::FromCore(std::shared_ptr<detail::TweenCore> core) {
    // Fills the handle directly, because the constructor taking a core would register it again
    // under a new id.
    Tween t;
    t.core_ = std::move(core);
    return t;
}

Tween::Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {
    core_->createdFrame = Time::FrameCount();
    detail::RegisterTween(core_);
    // With no current TweenSystem the tween is only registered, not added to anything that drives
    // it.
    if (TweenSystem* s = TweenSystem::Current()) s->Add(core_);
}

Tween Tween::Interval(float duration) {
    auto core = std::make_shared<detail::TweenCore>();
    core->duration = duration;
    core->ease = Ease::Linear;
    return Tween(core);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (core_) {
        core_->ease = ease;
        core_->overshoot = overshootOrAmplitude;
        core_->period = period;
        core_->easeFunction = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    if (core_) {
        core_->ease = Ease::Custom;
        core_->curve = std::make_shared<const AnimationCurve>(std::move(curve));
        core_->easeFunction = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    if (core_) {
        core_->ease = Ease::Custom;
        core_->easeFunction = std::move(ease);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_ && !core_->started) {
        // 0 counts as one loop, and any negative number becomes -1.
        core_->loops = loops < 0 ? -1 : std::max(1, loops);
        core_->loopType = type;
        // An endless child would have an infinite total, which a timeline cannot hold.
        if (core_->nested && core_->loops < 0) core_->loops = 1;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_ && !core_->started) core_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) core_->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) {
    if (core_) {
        core_->updateType = type;
        core_->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (core_ && !core_->started) core_->relative = relative;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // 0 freezes the tween, its delay included; negative scales are not a way to play backwards.
    if (core_) core_->timeScale = std::max(0.0f, scale);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (core_) core_->stringId = std::move(id);
    return *this;
}

// Tries the value types one by one; sequences and intervals match none and stay unchanged. With a
// current value of 10 and an end of 4 it plays from 4 to 10, or from 14 to 10 when relative.
// MakeFrom reads relative at once, so SetRelative has to come before this call.
Tween& Tween::From() {
    if (!core_ || core_->started) return *this;
    if (auto* t = dynamic_cast<detail::Tweener<float>*>(core_.get()))
        t->MakeFrom(t->end);
    else if (auto* t = dynamic_cast<detail::Tweener<glm::vec2>*>(core_.get()))
        t->MakeFrom(t->end);
    else if (auto* t = dynamic_cast<detail::Tweener<glm::vec3>*>(core_.get()))
        t->MakeFrom(t->end);
    else if (auto* t = dynamic_cast<detail::Tweener<glm::vec4>*>(core_.get()))
        t->MakeFrom(t->end);
    else if (auto* t = dynamic_cast<detail::Tweener<Color>*>(core_.get()))
        t->MakeFrom(t->end);
    else if (auto* t = dynamic_cast<detail::Tweener<glm::quat>*>(core_.get()))
        t->MakeFrom(t->end);
    else if (auto* t = dynamic_cast<detail::Tweener<double>*>(core_.get()))
        t->MakeFrom(t->end);
    else if (auto* t = dynamic_cast<detail::Tweener<int>*>(core_.get()))
        t->MakeFrom(t->end);
    return *this;
}

// Each setter replaces the callback set before; callbacks do not add up.
#define GT_TWEEN_CALLBACK(Name, member)            \
    Tween& Tween::Name(std::function<void()> fn) { \
        if (core_) core_->member = std::move(fn);  \
        return *this;                              \
    }
GT_TWEEN_CALLBACK(OnStart, onStart)
GT_TWEEN_CALLBACK(OnPlay, onPlay)
GT_TWEEN_CALLBACK(OnPause, onPause)
GT_TWEEN_CALLBACK(OnUpdate, onUpdate)
GT_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
GT_TWEEN_CALLBACK(OnComplete, onComplete)
GT_TWEEN_CALLBACK(OnKill, onKill)
GT_TWEEN_CALLBACK(OnRewind, onRewind)
#undef GT_TWEEN_CALLBACK

void Tween::Play() {
    // Children of a sequence follow their parent's time, so they cannot be played, paused or moved
    // on their own.
    if (!IsActive() || core_->nested || core_->playing) return;
    core_->playing = true;
    // Before the first run this is left to Advance, which raises onPlay once the delay is over.
    if (core_->playedOnce) detail::Fire(core_->onPlay);
}

void Tween::Pause() {
    if (!IsActive() || core_->nested || !core_->playing) return;
    core_->playing = false;
    detail::Fire(core_->onPause);
}

void Tween::TogglePause() {
    if (!IsActive()) return;
    if (core_->playing)
        Pause();
    else
        Play();
}

void Tween::PlayForward() {
    if (!IsActive() || core_->nested) return;
    core_->backwards = false;
    const double total = core_->TotalDuration();
    // A tween resting at its end stays complete, so Advance keeps ignoring it; from elsewhere it
    // runs on.
    if (!(std::isfinite(total) && core_->position >= total)) core_->complete = false;
    Play();
}

void Tween::PlayBackwards() {
    if (!IsActive() || core_->nested) return;
    core_->backwards = true;
    if (core_->position > 0) core_->complete = false;
    Play();
}

void Tween::Rewind(bool includeDelay) {
    if (!IsActive() || core_->nested) return;
    // Read before Goto resets the position: onRewind is raised only if there was something to
    // undo, even if just part of the delay.
    const bool moved = core_->position > 0 || core_->elapsedDelay > 0;
    core_->Goto(0, false);
    if (!core_->active) return;
    core_->playing = false;
    core_->complete = false;
    // Makes Advance raise onPlay again on the next run.
    core_->playedOnce = false;
    if (includeDelay) core_->elapsedDelay = 0;
    if (moved) detail::Fire(core_->onRewind);
}

void Tween::Restart(bool includeDelay) {
    if (!IsActive() || core_->nested) return;
    core_->Goto(0, false);
    if (!core_->active) return;
    core_->complete = false;
    core_->backwards = false;
    core_->playedOnce = false;
    if (includeDelay) core_->elapsedDelay = 0;
    core_->playing = true;
}

void Tween::Complete() {
    if (!IsActive() || core_->nested || core_->complete) return;
    detail::TweenCore& c = *core_;
    const double total = c.TotalDuration();
    if (std::isfinite(total)) {
        c.Goto(total, true);
    } else {
        const double d = std::max<double>(c.duration, 1e-6);
        c.Goto((std::floor(c.position / d) + 1) * d - 1e-9, true);
    }
    c.Finish(true);
    // Endless tweens cannot rest at an end: they go.
    if (!std::isfinite(total)) c.Kill();
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete && !core_->nested) {
        // Lets Finish kill the tween whatever its auto-kill setting. The Kill below covers a tween
        // that was already complete or that onComplete restarted, and does nothing if it is dead.
        core_->autoKill = true;
        Complete();
    }
    core_->Kill();
}

void Tween::Goto(float seconds, bool andPlay) {
    if (!IsActive() || core_->nested) return;
    // Counts the delay as served; otherwise Advance would still wait it out after the jump.
    core_->elapsedDelay = core_->delay;
    core_->Goto(seconds, false);
    if (!core_->active) return;
    const double total = core_->TotalDuration();
    // Finish is not called, so a jump to the end raises no onComplete and does not auto-kill.
    core_->complete = std::isfinite(total) && core_->position >= total;
    core_->playing = andPlay;
}

void Tween::Flip() {
    if (!IsActive() || core_->nested) return;
    core_->backwards = !core_->backwards;
    if (core_->backwards && core_->position > 0) core_->complete = false;
}

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return core_->duration;
    const double total = core_->TotalDuration();
    return std::isfinite(total) ? (core_->duration > 0 ? static_cast<float>(total) : 0) : -1;
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    if (includeLoops) return static_cast<float>(core_->position);
    int loop = 0;
    double t = 0;
    detail::LoopAt(*core_, core_->position, loop, t);
    // Time within the current loop: 3 loops of 2 s at position 5 give 1. It counts up in reversed
    // Yoyo loops too, and at the very end it is the full duration, not 0.
    return static_cast<float>(t * core_->duration);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) {
        int loop = 0;
        double t = 0;
        detail::LoopAt(*core_, core_->position, loop, t);
        return static_cast<float>(t);
    }
    const double total = core_->TotalDuration();
    // An endless tween has no overall fraction, so it reads as 0. Otherwise the result runs from 0
    // to 1, not to 100.
    if (!std::isfinite(total)) return 0;
    return static_cast<float>(std::clamp(core_->position / total, 0.0, 1.0));
}

int Tween::CompletedLoops() const {
    return core_ ? core_->CompletedLoopsAt(core_->position) : 0;
}

WaitUntil Tween::WaitForCompletion() const {
    // Captures the id rather than the core, so waiting does not keep the tween alive. An empty
    // handle gives id 0, which is never registered, so the wait is over at once.
    const uint64_t id = core_ ? core_->id : 0;
    return WaitUntil([id] {
        auto c = detail::FindTween(id);
        return !c || !c->active || c->complete;
    });
}

WaitUntil Tween::WaitForKill() const {
    const uint64_t id = core_ ? core_->id : 0;
    return WaitUntil([id] {
        auto c = detail::FindTween(id);
        return !c || !c->active;
    });
}

// ---- Sequence ---------------------------------------------------------------------------------

Sequence Sequence::Create() {
    return Sequence(std::make_shared<detail::SequenceCore>());
}

namespace {

detail::SequenceCore* SeqOf(const std::shared_ptr<detail::TweenCore>& core) {
    auto* s = static_cast<detail::SequenceCore*>(core.get());
    // Null once the sequence has started or died, and the building calls then do nothing. They
    // check this before Adopt, so the tween passed in stays a root tween.
    return s && s->active && !s->started ? s : nullptr;
}

// Takes a tween over from the tween system; null when it cannot join.
std::shared_ptr<detail::TweenCore> Adopt(detail::SequenceCore& seq, const Tween& t) {
    const auto& c = t.Core();
    if (!c || !c->active || c->nested || c.get() == &seq) {
        GT_LOG_WARNING("Sequence: a tween that is killed, nested already or the sequence itself cannot join");
        return nullptr;
    }
    // From here on the handle's playback calls ignore the tween and its position comes from the
    // sequence.
    c->nested = true;
    if (c->loops < 0) {
        GT_LOG_WARNING("Sequence: an endless tween plays once inside a sequence");
        c->loops = 1;
    }
    if (TweenSystem* s = TweenSystem::Current()) s->Remove(c.get());
    return c;
}

}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    if (auto* s = SeqOf(core_))
        if (auto c = Adopt(*s, t)) {
            const double at = s->length;
            // Taken before the delay is added: appending a 1 s tween with a 0.5 s delay at length
            // 2 places it at 2.5 and makes the length 3.5, while a following Join counts from 2.
            s->lastStart = at;
            const double start = at + c->delay;
            // The delay now sits in the item's start time; left in place, a later call could count
            // it again.
            c->delay = 0;
            s->Place(start, c, nullptr);
        }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (auto* s = SeqOf(core_))
        if (auto c = Adopt(*s, t)) {
            const double start = s->lastStart + c->delay;
            c->delay = 0;
            s->Place(start, c, nullptr);
        }
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& t) {
    if (auto* s = SeqOf(core_))
        if (auto c = Adopt(*s, t)) {
            s->lastStart = std::max(0.0f, at);
            const double start = s->lastStart + c->delay;
            c->delay = 0;
            s->Place(start, c, nullptr);
        }
    return *this;
}

Sequence& Sequence::Prepend(const Tween& t) {
    if (auto* s = SeqOf(core_))
        if (auto c = Adopt(*s, t)) {
            // The delay counts as room to make: a 1 s tween with a 0.5 s delay moves the rest by
            // 1.5 and itself starts at 0.5.
            const double len = c->delay + c->TotalDuration();
            const double start = c->delay;
            c->delay = 0;
            s->ShiftAll(len);
            s->Place(start, c, nullptr);
            s->lastStart = 0;
        }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = SeqOf(core_)) {
        s->length += std::max(0.0f, seconds);
        s->Recompute();
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = SeqOf(core_)) s->ShiftAll(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Leaves lastStart alone, so a Join after a callback still lines up with the last tween.
    if (auto* s = SeqOf(core_)) s->Place(s->length, nullptr, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto* s = SeqOf(core_)) {
        s->length = std::max<double>(s->length, at);
        s->Place(at, nullptr, std::move(fn));
    }
    return *this;
}

// ---- Tweens -----------------------------------------------------------------------------------

namespace {

template <class F>
int ForRoots(F fn) {
    TweenSystem* s = TweenSystem::Current();
    if (!s) return 0;
    // A snapshot: what fn does may add or end tweens.
    auto roots = s->Tweens();
    int n = 0;
    for (auto& c : roots)
        if (c->active && !c->nested && fn(c)) ++n;
    return n;
}

}  // namespace

int Tweens::KillKey(const void* key, bool complete) {
    // Tweens without a target have a null key, so a null here would match all of them.
    if (!key) return 0;
    return ForRoots([&](std::shared_ptr<detail::TweenCore>& c) {
        if (c->targetKey != key) return false;
        Tween::FromCore(c).Kill(complete);
        return true;
    });
}

int Tweens::CompleteKey(const void* key) {
    if (!key) return 0;
    return ForRoots([&](std::shared_ptr<detail::TweenCore>& c) {
        if (c->targetKey != key || c->complete) return false;
        Tween::FromCore(c).Complete();
        return true;
    });
}

int Tweens::PauseKey(const void* key, bool pause) {
    return ForRoots([&](std::shared_ptr<detail::TweenCore>& c) {
        // Unlike in the other lookups, a null key means every root tween; PauseAll and PlayAll
        // rely on it.
        if (key && c->targetKey != key) return false;
        // Skips tweens already in the wanted state, so they are not counted.
        if (c->playing != pause) return false;
        if (pause)
            Tween::FromCore(c).Pause();
        else
            Tween::FromCore(c).Play();
        return true;
    });
}

bool Tweens::IsTweeningKey(const void* key) {
    if (!key) return false;
    return ForRoots([&](std::shared_ptr<detail::TweenCore>& c) {
               // Paused tweens do not count, but one still waiting out its delay does.
               return c->targetKey == key && c->playing && !c->complete;
           }) > 0;
}

int Tweens::KillById(const std::string& id, bool complete) {
    // Tweens that were given no id hold an empty one and would all match.
    if (id.empty()) return 0;
    return ForRoots([&](std::shared_ptr<detail::TweenCore>& c) {
        if (c->stringId != id) return false;
        Tween::FromCore(c).Kill(complete);
        return true;
    });
}

int Tweens::KillAll(bool complete) {
    return ForRoots([&](std::shared_ptr<detail::TweenCore>& c) {
        Tween::FromCore(c).Kill(complete);
        return true;
    });
}

int Tweens::PauseAll() {
    return PauseKey(nullptr, true);
}
int Tweens::PlayAll() {
    return PauseKey(nullptr, false);
}

int Tweens::TotalActive() {
    return ForRoots([](std::shared_ptr<detail::TweenCore>&) { return true; });
}

int Tweens::TotalPlaying() {
    return ForRoots([](std::shared_ptr<detail::TweenCore>& c) { return c->playing && !c->complete; });
}

}  // namespace engine
