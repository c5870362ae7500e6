/*
 * Adds the running impulses to a transform as a temporary shake and takes it off again. ApplyShake
 * first calls Restore to undo the previous shake, then sums the impulses on its channels, saves
 * the unshaken local pose and writes the shaken one. OnDisable also restores, so no shake is left
 * behind.
 */
#include "engine/cinema/ImpulseListener.h"

#include "engine/cinema/CinemaSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(ImpulseListener, "ImpulseListener") {
    t.Field("gain", &ImpulseListener::gain);
    t.Field("channelMask", &ImpulseListener::channelMask);
    t.Field("useRotation", &ImpulseListener::useRotation);
}

void ImpulseListener::OnEnable() {
    applied_ = false;
    if (World* w = World::Current()) InstallCinema(*w)->Register(this);
}

void ImpulseListener::OnDisable() {
    Restore();
    offset_ = rotationOffset_ = glm::vec3(0);
    if (CinemaSystem* s = CinemaSystem::Current()) s->Unregister(this);
}

// Local values are compared so that a moving parent does not hide an untouched shake.
void ImpulseListener::Restore() {
    if (!applied_) return;
    applied_ = false;
    Transform& t = GetTransform();
    // An exact match means nobody has moved the transform since the shake. Otherwise the newer
    // pose stands and the saved base is dropped.
    if (t.GetLocalPosition() == shakenPosition_ && t.GetLocalRotation() == shakenRotation_) {
        t.SetLocalPosition(basePosition_);
        t.SetLocalRotation(baseRotation_);
    }
}

void ImpulseListener::ApplyShake() {
    // Without this, shakes would pile up on a transform that nothing else rewrites each frame.
    Restore();
    offset_ = rotationOffset_ = glm::vec3(0);
    CinemaSystem* s = CinemaSystem::Current();
    if (!s) return;
    Transform& t = GetTransform();
    const glm::vec3 at = t.GetPosition();
    const double now = s->Now();
    for (const ImpulseEvent& e : s->Impulses()) {
        // Channels are bits: channel 1 is heard by mask 3 but not by mask 2.
        if (!(e.channel & channelMask)) continue;
        glm::vec3 o, r;
        if (!e.Evaluate(now, at, o, r)) continue;
        offset_ += o * gain;
        rotationOffset_ += r * gain;
    }
    if (!useRotation) rotationOffset_ = glm::vec3(0);
    if (offset_ == glm::vec3(0) && rotationOffset_ == glm::vec3(0)) return;
    basePosition_ = t.GetLocalPosition();
    baseRotation_ = t.GetLocalRotation();
    // The offset is added in world space, while the turn is multiplied on the right and so acts
    // about the transform's own axes.
    t.SetPositionAndRotation(t.GetPosition() + offset_,
                             t.GetRotation() * math::FromEulerDegrees(rotationOffset_));
    // Read back instead of computed, because Restore compares exactly and the conversion from
    // world to local may round.
    shakenPosition_ = t.GetLocalPosition();
    shakenRotation_ = t.GetLocalRotation();
    applied_ = true;
}

}  // namespace engine
