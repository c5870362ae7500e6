#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

// Restart jumps back to the start each loop, Yoyo plays every other loop backwards,
// Incremental adds the change once per completed loop.
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
// The frame point a tween advances at: after the frame updates, after LateUpdate, or per
// physics step.
enum class UpdateType { Normal = 0, Late = 1, Fixed = 2 };

namespace detail {

// What a handle points at. Owned by the tween system while it runs (and by handles).
class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore();

    // Startup captures start values; Apply renders eased progress of the current loop.
    virtual void Startup() {}
    virtual void Apply(float eased, int completedLoops) {}
    // Sequences render their children by time rather than by eased progress.
    virtual void Render();
    virtual bool IsSequence() const { return false; }

    double TotalDuration() const;
    int CompletedLoopsAt(double position) const;
    float EasedAt(float t) const;
    bool TargetDead() const { return targetLife && !targetLife->target; }

    // Moves to a position (seconds, loops included) and raises the callbacks passed through.
    void Goto(double position, bool callbacks);
    // Root tweens: one frame of dt seconds.
    void Advance(double dt);
    void Finish(bool callbacks);
    void Kill();

    uint64_t id = 0;
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    std::shared_ptr<const AnimationCurve> curve;
    std::function<float(float)> easeFunction;
    UpdateType updateType = UpdateType::Normal;
    bool ignoreTimeScale = false;
    float timeScale = 1;
    bool autoKill = true;
    bool relative = false;

    std::shared_ptr<Lifeline> targetLife;
    const void* targetKey = nullptr;
    std::string stringId;

    std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill, onRewind;

    bool active = true;
    bool playing = true;
    bool backwards = false;
    bool started = false;
    bool complete = false;
    bool nested = false;
    bool registered = false;
    bool playedOnce = false;
    bool renderCallbacks = false;  // set by Goto for the Render under it
    double elapsedDelay = 0;
    double position = 0;
    int64_t createdFrame = 0;
};

template <class T>
T TweenLerp(const T& a, const T& b, float t) {
    if constexpr (std::is_same_v<T, glm::quat>) {
        return glm::slerp(a, b, t);
    } else if constexpr (std::is_same_v<T, Color>) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
    } else {
        return a + (b - a) * t;
    }
}

template <class T>
T TweenAdd(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, glm::quat>) {
        return b * a;
    } else if constexpr (std::is_same_v<T, Color>) {
        return Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
    } else {
        return a + b;
    }
}

template <class T>
T TweenSub(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, glm::quat>) {
        return a * glm::inverse(b);
    } else if constexpr (std::is_same_v<T, Color>) {
        return Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
    } else {
        return a - b;
    }
}

template <class T>
class Tweener final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T start{}, end{};
    bool fromSet = false;  // start given by From(): not read at startup

    void Startup() override {
        if (TargetDead()) return;
        if (!fromSet) start = getter();
        if (relative && !fromSet) end = TweenAdd(start, end);
    }
    void Apply(float eased, int completedLoops) override {
        if (TargetDead()) return;
        T v = TweenLerp(start, end, eased);
        if (loopType == LoopType::Incremental && completedLoops > 0) {
            const T change = TweenSub(end, start);
            if constexpr (std::is_same_v<T, glm::quat>) {
                for (int i = 0; i < completedLoops && i < 64; ++i) v = TweenAdd(v, change);
            } else if constexpr (std::is_same_v<T, Color>) {
                const float n = static_cast<float>(completedLoops);
                v = TweenAdd(v, Color(change.r * n, change.g * n, change.b * n, change.a * n));
            } else if constexpr (std::is_integral_v<T>) {
                v = static_cast<T>(v + change * completedLoops);
            } else {
                v = TweenAdd(v, change * static_cast<float>(completedLoops));
            }
        }
        setter(v);
    }
    // Swaps the ends: plays from `from` (or from current + from when relative) to the current
    // value, and shows the start at once.
    void MakeFrom(T from) {  // by value: callers pass `end`
        if (TargetDead()) return;
        const T current = getter();
        end = current;
        start = relative ? TweenAdd(current, from) : from;
        fromSet = true;
        setter(start);
    }
};

uint64_t RegisterTween(const std::shared_ptr<TweenCore>& core);
std::shared_ptr<TweenCore> FindTween(uint64_t id);

template <class P>
const void* TargetKey(const P* p) {
    if constexpr (std::is_polymorphic_v<P>)
        return dynamic_cast<const void*>(p);
    else
        return static_cast<const void*>(p);
}

}  // namespace detail

class Sequence;

// A handle to one tween. Copies share the tween; an empty handle (or one whose tween was
// killed) ignores every call and reads as inactive. Settings apply until the tween starts.
//
//   float x = 0;
//   Tween::To([&] { return x; }, [&](float v) { x = v; }, 5.0f, 1.0f).SetEase(Ease::Linear);
class Tween {
public:
    Tween() = default;

    // Tweens any value from what the getter returns when the tween starts (after its delay) to
    // end: float, double, int, glm::vec2/3/4, glm::quat (slerp) or Color.
    template <class G, class S>
    static Tween To(G getter, S setter, const std::decay_t<std::invoke_result_t<G&>>& end, float duration) {
        using T = std::decay_t<std::invoke_result_t<G&>>;
        auto core = std::make_shared<detail::Tweener<T>>();
        core->getter = std::move(getter);
        core->setter = [s = std::move(setter)](const T& v) mutable { s(v); };
        core->end = end;
        core->duration = duration;
        return Tween(core);
    }
    // A tween that only waits (a delay with callbacks).
    static Tween Interval(float duration);
    // Another handle to an existing tween.
    static Tween FromCore(std::shared_ptr<detail::TweenCore> core);

    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
    Tween& SetEase(AnimationCurve curve);
    Tween& SetEase(std::function<float(float)> ease);
    // loops < 0: endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetUpdate(UpdateType type, bool ignoreTimeScale = false);
    Tween& SetAutoKill(bool autoKill = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetTimeScale(float scale);
    // The object killed with Tweens::Kill(target); an engine object (or an interface of one)
    // also ends the tween silently when it is destroyed.
    template <class P>
    Tween& SetTarget(P* target) {
        if (!core_) return *this;
        core_->targetKey = detail::TargetKey(target);
        core_->targetLife.reset();
        if constexpr (std::is_polymorphic_v<P>) {
            if (auto* o = dynamic_cast<const Object*>(target)) core_->targetLife = o->GetLifeline();
        }
        return *this;
    }
    Tween& SetId(std::string id);
    // Plays from the given value to the current one; the given value shows at once.
    template <class T>
    Tween& From(const T& from) {
        if (auto* t = core_ ? dynamic_cast<detail::Tweener<T>*>(core_.get()) : nullptr) t->MakeFrom(from);
        return *this;
    }
    // Plays from the end value to the current one.
    Tween& From();

    Tween& OnStart(std::function<void()> fn);
    Tween& OnPlay(std::function<void()> fn);
    Tween& OnPause(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);
    Tween& OnRewind(std::function<void()> fn);

    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    // Back to the start (start values shown), paused; includeDelay waits the delay again.
    void Rewind(bool includeDelay = true);
    void Restart(bool includeDelay = true);
    // To the end, raising OnComplete (then killed when auto-kill is on). Endless loops end at
    // the end of the current loop.
    void Complete();
    // Stops for good; OnComplete runs only when complete is true. OnKill runs either way.
    void Kill(bool complete = false);
    // To a time (seconds, loops included) without callbacks.
    void Goto(float seconds, bool andPlay = false);
    void Flip();

    bool IsValid() const { return core_ != nullptr; }
    bool IsActive() const { return core_ && core_->active; }
    bool IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
    bool IsComplete() const { return core_ && core_->complete; }
    bool IsBackwards() const { return core_ && core_->backwards; }
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const { return core_ ? core_->loops : 0; }
    float Delay() const { return core_ ? core_->delay : 0; }

    // co_await tween.WaitForCompletion(): resumes once the tween completes or is killed.
    WaitUntil WaitForCompletion() const;
    WaitUntil WaitForKill() const;

    bool operator==(const Tween& o) const { return core_ == o.core_; }
    const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core);
    std::shared_ptr<detail::TweenCore> core_;

    friend class Sequence;
};

// Tweens placed on one timeline. A tween added to a sequence is driven by it (its own delay
// shifts it along the timeline); it must not be playing elsewhere. Sequences ease linearly by
// default.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(const Tween& t);
    // At the start of the last appended or joined tween.
    Sequence& Join(const Tween& t);
    Sequence& Insert(float at, const Tween& t);
    // At the start, moving everything else later.
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// Tweens by target or id, and all at once.
class Tweens {
public:
    // Returns how many tweens were killed.
    template <class P>
    static int Kill(const P* target, bool complete = false) {
        return KillKey(detail::TargetKey(target), complete);
    }
    template <class P>
    static int Complete(const P* target) {
        return CompleteKey(detail::TargetKey(target));
    }
    template <class P>
    static int Pause(const P* target) {
        return PauseKey(detail::TargetKey(target), true);
    }
    template <class P>
    static int Play(const P* target) {
        return PauseKey(detail::TargetKey(target), false);
    }
    template <class P>
    static bool IsTweening(const P* target) {
        return IsTweeningKey(detail::TargetKey(target));
    }
    static int KillById(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static int PauseAll();
    static int PlayAll();
    // Active root tweens (not those inside sequences), and those of them playing.
    static int TotalActive();
    static int TotalPlaying();

private:
    static int KillKey(const void* key, bool complete);
    static int CompleteKey(const void* key);
    static int PauseKey(const void* key, bool pause);
    static bool IsTweeningKey(const void* key);
};

}  // namespace engine
