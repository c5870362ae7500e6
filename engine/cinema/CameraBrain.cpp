#include "engine/cinema/CameraBrain.h"

#include <utility>

#include "engine/cinema/CinemaSystem.h"
#include "engine/cinema/VirtualCameraBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

GT_DEFINE_TYPE(CameraBrain, "CameraBrain") {
    t.Field("defaultBlend", &CameraBrain::defaultBlend);
    t.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

namespace {
CameraState StateOf(const Camera& cam) {
    CameraState s;
    s.position = cam.GetTransform().GetPosition();
    s.rotation = cam.GetTransform().GetRotation();
    s.lens.fieldOfView = cam.fieldOfView;
    s.lens.nearClipPlane = cam.nearClipPlane;
    s.lens.farClipPlane = cam.farClipPlane;
    s.hasClear = true;
    s.clearFlags = cam.clearFlags;
    s.backgroundColor = cam.backgroundColor;
    return s;
}
}  // namespace

void CameraBrain::OnEnable() {
    if (World* w = World::Current()) InstallCinema(*w)->Register(this);
}

void CameraBrain::OnDisable() {
    if (CinemaSystem* s = CinemaSystem::Current()) s->Unregister(this);
    // Coming back starts afresh: a cut to whatever is live then.
    blending_ = false;
    hasState_ = false;
    active_.Reset();
    blendFrom_.Reset();
}

bool CameraBrain::IsLive(const VirtualCameraBase* cam) const {
    if (!cam) return false;
    return active_.Get() == cam || (blending_ && blendFrom_.Get() == cam);
}

bool CameraBrain::ActiveBlend(BlendInfo& out) const {
    if (!blending_) return false;
    out.from = blendFrom_.Get();
    out.to = active_.Get();
    out.elapsed = elapsed_;
    out.duration = duration_;
    out.weight = blend_.Weight(duration_ > 0 ? elapsed_ / duration_ : 1);
    return true;
}

void CameraBrain::Tick(float deltaTime, bool overridden) {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    if (overridden) {
        overridden_ = true;
        return;
    }
    CinemaSystem* system = CinemaSystem::Current();
    VirtualCameraBase* live = system ? system->LiveCamera() : nullptr;
    VirtualCameraBase* previous = active_.Get();
    if (!live) {
        // Nothing to show: the camera holds its pose.
        blending_ = false;
        blendFrom_.Reset();
        if (previous || active_.WasDestroyed()) {
            active_.Reset();
            CameraActivated.Raise(nullptr, previous);
        }
        return;
    }
    const bool resumed = std::exchange(overridden_, false);
    const bool changed = live != previous;
    if (changed || resumed) {
        // Blend from what is on screen now: the camera's own pose after an override, else the
        // brain's last output (mid-blend included).
        const CameraState from = resumed ? StateOf(*cam) : state_;
        float duration = defaultBlend.IsCut() ? 0.0f : defaultBlend.time;
        // Going back to the camera a blend started from takes only as long as the blend had run.
        if (!resumed && blending_ && blendFrom_.Get() == live && duration_ > 0)
            duration *= math::Clamp01(elapsed_ / duration_);
        const bool wasBlending = blending_;
        const bool onScreen = hasState_ || resumed;
        blending_ = onScreen && duration > 0;
        if (blending_) {
            blend_ = defaultBlend;
            elapsed_ = 0;
            duration_ = duration;
            fromState_ = from;
            blendFrom_ =
                (!resumed && !wasBlending && previous && previous->IsActiveAndEnabled()) ? previous : nullptr;
        } else {
            blendFrom_.Reset();
        }
        const bool cut = onScreen && !blending_;
        active_ = live;
        if (changed) CameraActivated.Raise(live, previous);
        if (cut) CameraCut.Raise(this);
        // A handler may have changed the cameras; the next frame sees it.
    } else if (blending_) {
        elapsed_ += deltaTime;
    }

    live->UpdateState(deltaTime);
    if (blending_) {
        if (VirtualCameraBase* from = blendFrom_.Get(); from && from->IsActiveAndEnabled()) {
            from->UpdateState(deltaTime);
            fromState_ = from->State();
        } else {
            // The outgoing camera went away: finish from where it was.
            blendFrom_.Reset();
        }
        // Frame deltas summed in floats fall just short of the duration: finish within a hair of it.
        const bool done = elapsed_ + 1e-4f >= duration_;
        state_ =
            CameraState::Lerp(fromState_, live->State(), done ? 1.0f : blend_.Weight(elapsed_ / duration_));
        if (done) {
            blending_ = false;
            blendFrom_.Reset();
        }
    } else {
        state_ = live->State();
    }
    hasState_ = true;
    Apply(*cam);
}

void CameraBrain::Apply(Camera& cam) const {
    cam.GetTransform().SetPositionAndRotation(state_.position, state_.rotation);
    cam.fieldOfView = state_.lens.fieldOfView;
    cam.nearClipPlane = state_.lens.nearClipPlane;
    cam.farClipPlane = state_.lens.farClipPlane;
    if (state_.hasClear) {
        cam.clearFlags = state_.clearFlags;
        cam.backgroundColor = state_.backgroundColor;
    }
}

}  // namespace engine
