/*
 * Maps the body's forward velocity through a curve to an engine speed and passes it to a
 * synthesiser. Start must find the synthesiser and body first; FixedUpdate then measures the
 * velocity and Feed converts it, while band events switch the synthesiser on and off separately.
 * Feed keeps updating the values even while the sound is off.
 */
#include "game/vehicles/TrafficVehicleEngineAudio.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/EngineSoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/VehicleCullBand.h"

GT_DEFINE_TYPE(TrafficVehicleEngineAudio, "TrafficVehicleEngineAudio") {
    t.Field("minRPM", &TrafficVehicleEngineAudio::minRPM)
        .Field("maxRPM", &TrafficVehicleEngineAudio::maxRPM)
        .Field("rpmCurve", &TrafficVehicleEngineAudio::rpmCurve)
        .Field("maxSpeed", &TrafficVehicleEngineAudio::maxSpeed);
}

void TrafficVehicleEngineAudio::Start() {
    synth = GetGameObject().GetComponentInChildren<engine::EngineSoundSynth>(true);
    rb = GetGameObject().GetComponentInParent<engine::Rigidbody>(true);
    tf = &GetTransform();
    // The same limit tops the range in Feed, so the synthesiser and the mapping agree.
    if (engine::EngineSoundSynth* s = synth.Get()) s->rpmLimit = maxRPM;
    if (engine::Event<int>* band = FindLODChangedEvent(GetGameObject()))
        band->AddOnce(this, &TrafficVehicleEngineAudio::OnLODChanged);
}

void TrafficVehicleEngineAudio::OnLODChanged(int band) {
    if (engine::EngineSoundSynth* s = synth.Get()) s->SetEnabled(band == 0);
}

float TrafficVehicleEngineAudio::EvaluateCurve(float x) const {
    if (rpmCurve.empty()) return x;
    if (x <= rpmCurve.front().x) return rpmCurve.front().y;
    for (size_t i = 1; i < rpmCurve.size(); ++i) {
        const glm::vec2 a = rpmCurve[i - 1], b = rpmCurve[i];
        // Keys must be in rising x order, since the first one at or past x closes the span. Keys
        // (0, 0) and (0.5, 0.8) give 0.4 at x = 0.25.
        if (x <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
    }
    return rpmCurve.back().y;
}

void TrafficVehicleEngineAudio::Feed(float v) {
    // With the defaults and no curve, a velocity of 40 is ratio 0.5 and gives 600 + 0.5 * 6400 =
    // 3800. A maxSpeed of 0 uses ratio 0 instead of dividing.
    const float rpm = minRPM + EvaluateCurve(maxSpeed != 0 ? v / maxSpeed : 0) * (maxRPM - minRPM);
    if (engine::EngineSoundSynth* s = synth.Get()) {
        // The pedal is inferred from motion in either direction, not from the real throttle.
        s->gasPedal = std::fabs(v) > 1;
        s->rpm = rpm;
    }
    debugVelZ = v;
    debugMaxSpeed = maxSpeed;
    debugRPM = rpm;
}

void TrafficVehicleEngineAudio::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    // The inverse rotation brings world velocity into the car's own axes, so sideways sliding does
    // not raise the engine speed.
    const glm::vec3 local = glm::inverse(GetTransform().GetRotation()) * body->GetVelocity();
    Feed(local.z);
}
