/*
 * Drives looping engine sources from the vehicle's speed and throttle. SetInput stores the latest
 * values; UpdateSound then smooths them into revolutions, creates or destroys the sources by
 * distance to the target, and writes pitch, volume and doppler. Sources start silent and get their
 * first real volume later in the same UpdateSound call. Simple style plays one voice, FourChannel
 * four.
 */
#include "game/vehicles/CustomVehicleAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {
float Curve(float x) {
    return 1 - (1 - x) * (1 - x);
}
}  // namespace

GT_DEFINE_TYPE(CustomVehicleAudio, "CustomVehicleAudio") {
    // Registers a clip as its address string: reading loads the clip, an empty address clears it,
    // and writing stores the address back. The member pointer is captured by value because the
    // inner lambdas are called after this one has returned.
    auto clip = [&t](const char* name, std::shared_ptr<engine::AudioClip> CustomVehicleAudio::*m) {
        t.Custom(
            name,
            [m](CustomVehicleAudio& a, const engine::Value& v, engine::ReadContext& ctx) {
                std::string address;
                if (!engine::FieldCodec<std::string>::Read(v, address, ctx)) return false;
                a.*m = address.empty() ? nullptr : engine::AudioClip::Load(address);
                return true;
            },
            [m](const CustomVehicleAudio& a, engine::WriteContext&) {
                return engine::Value(a.*m ? (a.*m)->Address() : std::string());
            });
    };
    t.Field("engineSoundStyle", &CustomVehicleAudio::engineSoundStyle);
    clip("lowAccelClip", &CustomVehicleAudio::lowAccelClip);
    clip("lowDecelClip", &CustomVehicleAudio::lowDecelClip);
    clip("highAccelClip", &CustomVehicleAudio::highAccelClip);
    clip("highDecelClip", &CustomVehicleAudio::highDecelClip);
    t.Field("pitchMultiplier", &CustomVehicleAudio::pitchMultiplier)
        .Field("lowPitchMin", &CustomVehicleAudio::lowPitchMin)
        .Field("lowPitchMax", &CustomVehicleAudio::lowPitchMax)
        .Field("highPitchMultiplier", &CustomVehicleAudio::highPitchMultiplier)
        .Field("maxRolloffDistance", &CustomVehicleAudio::maxRolloffDistance)
        .Field("dopplerLevel", &CustomVehicleAudio::dopplerLevel)
        .Field("useDoppler", &CustomVehicleAudio::useDoppler);
}

void CustomVehicleAudio::SetInput(float accelInput, float speed, float maxSpeed) {
    _accelInput = accelInput;
    _speed = speed;
    _maxSpeed = maxSpeed;
}

// Linear from lowMin at 0 revs to lowMax at 1, capped above that. With the defaults 1 and 6, revs
// of 0.5 give 1 + 5 * 0.5 = 3.5.
float CustomVehicleAudio::Pitch(float revs, float lowMin, float lowMax) {
    return std::min(lowMin + (lowMax - lowMin) * revs, lowMax);
}
// Throttle sign is ignored, so reverse sounds like forward. Half throttle gives 1 - 0.5 * 0.5 =
// 0.75.
float CustomVehicleAudio::AccelFade(float accel) {
    return Curve(std::fabs(accel));
}
// Falls from 1 at no throttle to 0 at full. At half throttle it is 0.75, the same as AccelFade, so
// the two voices overlap instead of summing to 1.
float CustomVehicleAudio::DecelFade(float accel) {
    const float a = std::fabs(accel);
    return 1 - a * a;
}
// Silent up to 0.2 revs and full from 0.6. At 0.4 the clamped value is 0.5, which the curve lifts
// to 0.75.
float CustomVehicleAudio::HighFade(float revs) {
    return Curve(std::clamp((revs - 0.2f) / 0.4f, 0.0f, 1.0f));
}

// Finds where the speed lies inside the current gear's share of the top speed and maps that onto
// the gear's rev range. In gear 0 of 5 the share is 0 to 0.2, so 10 of 100 gives a target of 0.5;
// with a boundary of 1 the range is 0 to 1 and revs settle at 0.5.
void CustomVehicleAudio::UpdateGearFactor(float dt) {
    const float f = 1.0f / NoOfGears;
    const float low = f * m_GearNum, high = f * (m_GearNum + 1);
    // A top speed of zero, as before the first SetInput, counts as standing still and avoids the
    // division.
    const float ratio = _maxSpeed != 0 ? std::fabs(_speed / _maxSpeed) : 0;
    const float target = high != low ? std::clamp((ratio - low) / (high - low), 0.0f, 1.0f) : 0;
    // Closes a fraction of the gap per update, 10% at a dt of 0.02. The cap at 1 keeps a frame
    // longer than 0.2 s from overshooting the target.
    m_GearFactor += (target - m_GearFactor) * std::min(1.0f, 5 * dt);
    const float g = static_cast<float>(m_GearNum) / NoOfGears;
    const float rangeLow = m_RevRangeBoundary * Curve(g);
    const float rangeHigh = m_RevRangeBoundary + (1 - m_RevRangeBoundary) * g;
    _revs = rangeLow + (rangeHigh - rangeLow) * m_GearFactor;
}

engine::AudioSource* CustomVehicleAudio::SetUpEngineAudioSource(
    const std::shared_ptr<engine::AudioClip>& clip) {
    auto* s = GetGameObject().AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->SetClip(clip);
    s->volume = 0;
    s->loop = true;
    s->spatialBlend = 1;
    // A random start point keeps voices and vehicles that share a clip from playing in phase.
    if (clip) s->SetTime(engine::Random::Range(0.0f, clip->Length()));
    s->Play();
    s->minDistance = 5;
    // Read once here: a later change of maxRolloffDistance moves the start and stop range, but not
    // the falloff of sources already playing.
    s->maxDistance = maxRolloffDistance;
    s->dopplerLevel = 0;
    return s;
}

void CustomVehicleAudio::StartSound() {
    m_HighAccel = SetUpEngineAudioSource(highAccelClip);
    if (engineSoundStyle == EngineAudioOptions::FourChannel) {
        m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
        m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
        m_HighDecel = SetUpEngineAudioSource(highDecelClip);
    }
    m_StartedSound = true;
}

// Destroys each AudioSource found on this object, not just the four held here, so keep unrelated
// sources on another object. The handles are cleared so that a later StartSound begins afresh.
void CustomVehicleAudio::StopSound() {
    for (engine::AudioSource* s : GetGameObject().GetComponents<engine::AudioSource>())
        engine::World::Destroy(s);
    m_LowAccel = m_LowDecel = m_HighAccel = m_HighDecel = nullptr;
    m_StartedSound = false;
}

void CustomVehicleAudio::UpdateSound(const glm::vec3& target) {
    UpdateGearFactor(engine::Time::DeltaTime());
    const glm::vec3 d = GetTransform().GetPosition() - target;
    // Distances are compared squared, which saves the root: a range of 40 becomes 1600. At exactly
    // the range a playing sound goes on and a stopped one stays stopped.
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const float range2 = maxRolloffDistance * maxRolloffDistance;
    if (m_StartedSound && d2 > range2)
        StopSound();
    else if (!m_StartedSound) {
        if (d2 < range2)
            StartSound();
        else
            return;
    }
    // Reached with the flag off when StopSound has just run above; there is nothing left to tune.
    if (!m_StartedSound) return;
    const float p = Pitch(_revs, lowPitchMin, lowPitchMax);
    const float doppler = useDoppler ? dopplerLevel : 0;
    if (engineSoundStyle == EngineAudioOptions::Simple) {
        if (engine::AudioSource* s = m_HighAccel.Get()) {
            s->pitch = p * pitchMultiplier * highPitchMultiplier;
            s->dopplerLevel = doppler;
            s->volume = 1;
        }
        return;
    }
    const float accelFade = AccelFade(_accelInput), decelFade = DecelFade(_accelInput);
    const float highFade = HighFade(_revs);
    struct Set {
        engine::AudioSource* s;
        float pitch, volume;
    } sets[] = {{m_LowAccel.Get(), p * pitchMultiplier, 0},
                {m_LowDecel.Get(), p * pitchMultiplier, 0},
                {m_HighAccel.Get(), p * highPitchMultiplier * pitchMultiplier, 0.3f * accelFade * highFade},
                {m_HighDecel.Get(), p * highPitchMultiplier * pitchMultiplier, 0.3f * decelFade * highFade}};
    for (const Set& x : sets) {
        if (!x.s) continue;
        x.s->pitch = x.pitch;
        x.s->volume = x.volume;
        x.s->dopplerLevel = doppler;
    }
}

// Fades all four voices at 10 units of volume per second, so 0.3 is gone in about 0.03 s, and
// stops at zero. It does nothing unless all four sources exist, which rules out Simple style.
void CustomVehicleAudio::AdjustVolumeOnOutOfRange() {
    engine::AudioSource* all[] = {m_LowAccel.Get(), m_LowDecel.Get(), m_HighAccel.Get(), m_HighDecel.Get()};
    for (auto* s : all)
        if (!s) return;
    const float step = 10 * engine::Time::DeltaTime();
    for (auto* s : all) s->volume = s->volume > step ? s->volume - step : 0;
}
