#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

// The engine note from looped recordings: speed to revolutions through a gearbox factor,
// revolutions and throttle to pitch and volume, sources made and destroyed by listener range.
class CustomVehicleAudio : public engine::Component {
    GT_TYPE(CustomVehicleAudio, engine::Component)
public:
    enum class EngineAudioOptions : int { Simple = 0, FourChannel = 1 };
    static constexpr int NoOfGears = 5;

    EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
    std::shared_ptr<engine::AudioClip> lowAccelClip, lowDecelClip, highAccelClip, highDecelClip;
    float pitchMultiplier = 1;
    float lowPitchMin = 1;
    float lowPitchMax = 6;
    float highPitchMultiplier = 0.25f;
    float maxRolloffDistance = 40;
    float dopplerLevel = 1;
    bool useDoppler = true;
    engine::Ref<engine::AudioSource> m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel;
    bool m_StartedSound = false;
    float _accelInput = 0;
    float _revs = 0;
    float _speed = 0, _maxSpeed = 0;
    int m_GearNum = 0;
    float m_GearFactor = 0;
    float m_RevRangeBoundary = 1;

    void SetInput(float accelInput, float speed, float maxSpeed);
    void UpdateSound(const glm::vec3& target);
    void StopSound();
    void AdjustVolumeOnOutOfRange();

    // The tables of one update, for a given state (no smoothing applied).
    static float Pitch(float revs, float lowPitchMin, float lowPitchMax);
    static float AccelFade(float accel);
    static float DecelFade(float accel);
    static float HighFade(float revs);

private:
    void StartSound();
    void UpdateGearFactor(float dt);
    engine::AudioSource* SetUpEngineAudioSource(const std::shared_ptr<engine::AudioClip>& clip);
};
