/*
 * Copies a component's shake settings into an event at the moment of the call, scales both
 * amplitudes by the force, stamps it with the cinema system's clock and hands it over.
 */
#include "engine/cinema/ImpulseSource.h"

#include <cmath>

#include "engine/cinema/CinemaSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(ImpulseSource, "ImpulseSource") {
    t.Field("amplitude", &ImpulseSource::amplitude);
    t.Field("rotationAmplitude", &ImpulseSource::rotationAmplitude);
    t.Field("frequency", &ImpulseSource::frequency);
    t.Field("duration", &ImpulseSource::duration);
    t.Field("falloffRadius", &ImpulseSource::falloffRadius);
    t.Field("channel", &ImpulseSource::channel);
}

void ImpulseSource::GenerateImpulseAt(const glm::vec3& position, float force) {
    World* w = World::Current();
    // The negated test also turns away a NaN duration, which duration <= 0 would let through. An
    // infinite or NaN force would spoil both amplitudes.
    if (!w || !std::isfinite(force) || !(duration > 0)) return;
    CinemaSystem* s = InstallCinema(*w);
    ImpulseEvent e;
    e.origin = position;
    e.amplitude = amplitude * force;
    e.rotationAmplitude = rotationAmplitude * force;
    e.frequency = frequency;
    e.duration = duration;
    e.falloffRadius = falloffRadius;
    e.channel = channel;
    e.startTime = s->Now();
    s->AddImpulse(e);
}

}  // namespace engine
