/*
 * Runs the part of a virtual camera's life that does not depend on its kind: registration,
 * activation stamps and the once-a-frame update that wraps the derived class's ComputePose. The
 * frame number of the last update decides whether a call is a repeat, a continuation to be damped
 * or a fresh start that snaps.
 */
#include "engine/cinema/VirtualCameraBase.h"

#include "engine/cinema/CameraBrain.h"
#include "engine/cinema/CinemaSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

GT_DEFINE_TYPE(VirtualCameraBase, "VirtualCameraBase") {
    t.Field("priority", &VirtualCameraBase::priority);
    t.Field("follow", &VirtualCameraBase::follow);
    t.Field("lookAt", &VirtualCameraBase::lookAt);
    t.Field("lens", &VirtualCameraBase::lens);
    t.Field("overrideClear", &VirtualCameraBase::overrideClear);
    t.Field("clearFlags", &VirtualCameraBase::clearFlags);
    t.Field("backgroundColor", &VirtualCameraBase::backgroundColor);
}

namespace {
int64_t FrameNow() {
    World* w = World::Current();
    return w ? w->FrameIndex() : 0;
}
}  // namespace

void VirtualCameraBase::Awake() {
    // Gives State() a pose and lens before the first update.
    state_.position = GetTransform().GetPosition();
    state_.rotation = GetTransform().GetRotation();
    state_.lens = lens;
}

void VirtualCameraBase::OnEnable() {
    if (World* w = World::Current()) {
        CinemaSystem* s = InstallCinema(*w);
        stamp_ = s->NextStamp();
        s->Register(this);
    }
}

void VirtualCameraBase::OnDisable() {
    if (CinemaSystem* s = CinemaSystem::Current()) s->Unregister(this);
}

void VirtualCameraBase::Prioritize() {
    if (CinemaSystem* s = CinemaSystem::Current()) stamp_ = s->NextStamp();
}

bool VirtualCameraBase::UpdatedRecently() const {
    // The initial -2 makes this false even at frame 0, as -1 >= 0 fails.
    return updatedFrame_ + 1 >= FrameNow();
}

bool VirtualCameraBase::IsLive() const {
    World* w = World::Current();
    if (!w) return false;
    for (CameraBrain* b : w->FindObjectsOfType<CameraBrain>())
        if (b->IsActiveAndEnabled() && b->IsLive(this)) return true;
    return false;
}

void VirtualCameraBase::UpdateState(float deltaTime) {
    const int64_t frame = FrameNow();
    if (valid_ && updatedFrame_ == frame) return;
    // A skipped frame counts as a restart: last updated at 8, frame 10 snaps because 9 < 10, while
    // frame 9 damps.
    const bool snap = !valid_ || updatedFrame_ + 1 < frame;
    Transform& t = GetTransform();
    glm::vec3 position = t.GetPosition();
    glm::quat rotation = t.GetRotation();
    ComputePose(snap ? 0.0f : deltaTime, snap, position, rotation);
    // ComputePose works on copies, so the transform is written only when the pose really changed.
    if (position != t.GetPosition() || rotation != t.GetRotation())
        t.SetPositionAndRotation(position, rotation);
    state_.position = position;
    state_.rotation = rotation;
    state_.lens = lens;
    state_.hasClear = overrideClear;
    state_.clearFlags = clearFlags;
    state_.backgroundColor = backgroundColor;
    updatedFrame_ = frame;
    valid_ = true;
}

}  // namespace engine
