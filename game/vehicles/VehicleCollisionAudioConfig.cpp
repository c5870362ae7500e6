/*
 * Maps a collision to a sound key, volume, pitch and cooldown. The layer mask decides whether a
 * contact counts at all; then the material of the collider hit is looked up in the elements. A
 * match scales its cue by impact speed, and anything else falls back to the dynamic keys, chosen
 * by contact direction and speed. GetAudioId and CalculateAudioCue use the same lookup, so the
 * slot and the cue agree for one collision.
 */
#include "game/vehicles/VehicleCollisionAudioConfig.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

using PhysMaterialElement = VehicleCollisionAudioConfig::PhysMaterialElement;

GT_DEFINE_TYPE(PhysMaterialElement, "VehicleCollisionAudioConfig.PhysMaterialElement") {
    t.Field("hitName", &PhysMaterialElement::hitName)
        .Field("phys", &PhysMaterialElement::phys)
        .Field("minVel", &PhysMaterialElement::minVel)
        .Field("maxVel", &PhysMaterialElement::maxVel)
        .Field("soundInterval", &PhysMaterialElement::soundInterval)
        .Field("soundIntervalRandom", &PhysMaterialElement::soundIntervalRandom)
        .Field("minPitch", &PhysMaterialElement::minPitch)
        .Field("maxPitch", &PhysMaterialElement::maxPitch)
        .Field("minVolume", &PhysMaterialElement::minVolume)
        .Field("maxVolume", &PhysMaterialElement::maxVolume)
        .Field("pitchScalingReverse", &PhysMaterialElement::pitchScalingReverse)
        .Field("index", &PhysMaterialElement::index)
        .Field("soundKey", &PhysMaterialElement::soundKey);
}

GT_DEFINE_TYPE(VehicleCollisionAudioConfig, "VehicleCollisionAudioConfig") {
    t.Field("colliderMask", &VehicleCollisionAudioConfig::colliderMask)
        .Field("belowDistanceConsiderBtmCollision",
               &VehicleCollisionAudioConfig::belowDistanceConsiderBtmCollision)
        .Field("overVelConsiderCrash", &VehicleCollisionAudioConfig::overVelConsiderCrash)
        .Field("dynamicSoundKeyCrash", &VehicleCollisionAudioConfig::dynamicSoundKeyCrash)
        .Field("dynamicSoundKeyRamp", &VehicleCollisionAudioConfig::dynamicSoundKeyRamp)
        .Field("dynamicSoundKeyBottom", &VehicleCollisionAudioConfig::dynamicSoundKeyBottom)
        .Field("dynamicSoundPitch", &VehicleCollisionAudioConfig::dynamicSoundPitch)
        .Field("dynamicSoundInterval", &VehicleCollisionAudioConfig::dynamicSoundInterval)
        .Field("dynamicSoundRandomInterval", &VehicleCollisionAudioConfig::dynamicSoundRandomInterval)
        .Field("elements", &VehicleCollisionAudioConfig::elements);
}

// Prefers the layer of the object hit, then that of its collider; with neither, the layer is -1
// and the contact is refused.
bool VehicleCollisionAudioConfig::CheckIfPlaySoundPossible(const engine::Collision& collision) const {
    const int layer = collision.gameObject ? collision.gameObject->GetLayer()
                      : collision.collider ? collision.collider->GetGameObject().GetLayer()
                                           : -1;
    // The range test must come before the shift, which is undefined for a negative count or one of
    // 32 and more. Layer 3 tests bit value 8.
    return layer >= 0 && layer < 32 && (colliderMask & (1u << layer)) != 0;
}

const PhysMaterialElement* VehicleCollisionAudioConfig::TryGetTypeOfCollision(
    const engine::Collision& collision) const {
    if (!collision.collider || collision.collider->GetMaterial().empty()) return nullptr;
    // The first matching element wins, so a later one with the same material name is not reached.
    for (const PhysMaterialElement& e : elements)
        if (e.phys == collision.collider->GetMaterial()) return &e;
    return nullptr;
}

int VehicleCollisionAudioConfig::GetAudioId(const engine::Collision& collision) const {
    const PhysMaterialElement* e = TryGetTypeOfCollision(collision);
    // Slot 0 is shared by all contacts without a matching element, and by any element whose index
    // is left at 0.
    return e ? e->index : 0;
}

VehicleCollisionAudioConfig::AudioCueResult VehicleCollisionAudioConfig::CalculateAudioCue(
    const engine::Collision& collision, const VehicleController*) const {
    AudioCueResult r;
    const float s = glm::length(collision.relativeVelocity);
    if (const PhysMaterialElement* e = TryGetTypeOfCollision(collision)) {
        // Equal velocities would divide by zero, so they give t = 0 and the minimum volume and
        // pitch. With minVel 2 and maxVel 10, a speed of 4 gives t = 0.25; volumes from 0.2 to 1
        // then yield 0.4.
        const float t =
            e->maxVel != e->minVel ? std::clamp((s - e->minVel) / (e->maxVel - e->minVel), 0.0f, 1.0f) : 0;
        r.volume = e->minVolume + t * (e->maxVolume - e->minVolume);
        r.pitch = e->minPitch + t * (e->maxPitch - e->minPitch);
        // An interval of 0.5 with a random part of 0.1 gives a cooldown between 0.4 and 0.6.
        r.cdTime = e->soundInterval + engine::Random::Range(-e->soundIntervalRandom, e->soundIntervalRandom);
        r.key = e->soundKey;
        return r;
    }
    // With no contact points the zero normal makes d = 0, which selects the bottom key.
    const glm::vec3 normal = collision.contacts.empty() ? glm::vec3(0) : collision.contacts.front().normal;
    // For normal (0, 1, 0), velocity (0, 3, 4) gives d = 3 and s = 5, a ramp at the default limit
    // of 10; (0, 9, 12) gives s = 15, a crash. Velocity (0, 0, 15) gives d = 0 and so the bottom
    // key, however fast it is.
    const float d = glm::dot(normal, collision.relativeVelocity);
    if (d > 0.25f)
        r.key = s > overVelConsiderCrash ? dynamicSoundKeyCrash : dynamicSoundKeyRamp;
    else
        r.key = dynamicSoundKeyBottom;
    r.volume = 1;
    r.pitch = dynamicSoundPitch;
    r.cdTime =
        dynamicSoundInterval + engine::Random::Range(-dynamicSoundRandomInterval, dynamicSoundRandomInterval);
    return r;
}
