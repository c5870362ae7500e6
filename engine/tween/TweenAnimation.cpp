/*
 * Builds one tween from the component's registered fields and keeps its handle in tween_, which
 * the control calls act on. CreateTween picks a target on the same object, makes the tween, then
 * applies easing, delay, loops, update mode, id and event callbacks. Start builds it when no valid
 * handle is stored, while Play, Rewind and the other calls that need a tween go through Ensure,
 * which builds it paused first. OnDestroy kills it, so it does not outlast the component.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

GT_DEFINE_TYPE(TweenAnimation, "TweenAnimation") {
    t.Field("animationType", &TweenAnimation::animationType)
        .Field("endValueV3", &TweenAnimation::endValueV3)
        .Field("endValueFloat", &TweenAnimation::endValueFloat)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("easeType", &TweenAnimation::easeType)
        .Field("easeCurve", &TweenAnimation::easeCurve)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("isRelative", &TweenAnimation::isRelative)
        .Field("isFrom", &TweenAnimation::isFrom)
        .Field("isIndependentUpdate", &TweenAnimation::isIndependentUpdate)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("autoKill", &TweenAnimation::autoKill)
        .Field("id", &TweenAnimation::id);
}

Tween TweenAnimation::CreateTween() {
    // An active tween is returned unchanged, so edits to the fields take effect only once it has
    // ended and is built again.
    if (tween_.IsActive()) return tween_;
    Transform& tr = GetTransform();
    Tween t;
    switch (animationType) {
        case AnimationType::None:
            break;
        case AnimationType::Move:
            t = Move(tr, endValueV3, duration);
            break;
        case AnimationType::LocalMove:
            t = LocalMove(tr, endValueV3, duration);
            break;
        case AnimationType::Scale:
            t = Scale(tr, endValueV3, duration);
            break;
        case AnimationType::LocalRotate:
            t = LocalRotate(tr, endValueV3, duration);
            break;
        case AnimationType::Fade:
            if (auto* a = GetComponent<IAlphaTarget>()) t = Fade(*a, endValueFloat, duration);
            break;
        case AnimationType::AnchorPos:
            if (auto* a = GetComponent<IAnchoredPositionTarget>())
                t = AnchorPos(*a, glm::vec2(endValueV3.x, endValueV3.y), duration);
            break;
    }
    // No tween comes out of type None or of a missing Fade or AnchorPos target. Only the missing
    // target is logged, and the empty handle stored here lets a later control call try again.
    if (!t.IsValid()) {
        if (animationType != AnimationType::None)
            GT_LOG_WARNING("TweenAnimation on " << GetGameObject().GetName() << ": nothing to animate");
        return tween_ = Tween();
    }
    if (easeType == Ease::Custom)
        t.SetEase(easeCurve);
    else
        t.SetEase(easeType);
    t.SetDelay(delay).SetLoops(loops, loopType).SetRelative(isRelative).SetUpdate(isIndependentUpdate);
    t.SetAutoKill(autoKill).SetId(id);
    if (isFrom) t.From();
    // Events live on this component; a destroyed component is never reached through them.
    Ref<TweenAnimation> self(this);
    t.OnStart([self] {
        if (self) self->onStart.Raise();
    });
    t.OnComplete([self] {
        if (self) self->onComplete.Raise();
    });
    t.OnRewind([self] {
        if (self) self->onRewind.Raise();
    });
    if (!autoPlay) t.Pause();
    tween_ = t;
    return tween_;
}

Tween& TweenAnimation::Ensure() {
    if (!tween_.IsActive()) {
        // CreateTween reads autoPlay, so it is switched off just for the build and then put back,
        // leaving the configured value as it was. The handle may still be empty afterwards when
        // there is nothing to animate.
        const bool play = autoPlay;
        autoPlay = false;  // built on demand: the call decides whether it plays
        CreateTween();
        autoPlay = play;
    }
    return tween_;
}

void TweenAnimation::Start() {
    // A control call made before Start may have built the tween already; that one is kept, along
    // with the play state the call gave it.
    if (!tween_.IsValid()) CreateTween();
}

void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

void TweenAnimation::Play() {
    Ensure().Play();
}
void TweenAnimation::PlayForward() {
    Ensure().PlayForward();
}
void TweenAnimation::PlayBackwards() {
    Ensure().PlayBackwards();
}
void TweenAnimation::Pause() {
    tween_.Pause();
}
void TweenAnimation::Rewind() {
    Ensure().Rewind();
}
void TweenAnimation::Restart() {
    Ensure().Restart();
}
void TweenAnimation::Complete() {
    tween_.Complete();
}
void TweenAnimation::Kill() {
    tween_.Kill();
}

}  // namespace engine
