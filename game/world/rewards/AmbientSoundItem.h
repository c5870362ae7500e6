#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/world/rewards/AmbientSoundKey.h"

class AudioPoolObj;
namespace engine {
class World;
}

enum class SoundState : int { Pause = 0, Continue = 1, Stop = 2 };

// One ambient spot at play: starts when the listener comes within range, fades with distance,
// re-measures every few seconds and stops when the listener has left. A clip that ends gives
// way to a fresh draw on the next frame, so the ambience runs on.
class AmbientSoundItem : public engine::Component {
    GT_TYPE(AmbientSoundItem, engine::Component)
public:
    static constexpr float kStartFadePerSecond = 5;
    static constexpr float kFadePerSecond = 10;

    std::shared_ptr<AmbientSoundKey> soundKey;
    engine::Ref<AudioPoolObj> audio;
    SoundState state = SoundState::Stop;
    // Raises the volume at the edge of the range: 0 falls to silence there, 1 to half.
    float minVolume = 0;
    float masterVolumeAmbient = 1;
    engine::Ref<engine::Transform> pointListener;
    float customVolume = 0;
    float timeCheck = 3;
    float currentTimeCheck = 0;

    // Binds the item to a spot and a listener, and places it at the spot.
    void Init(std::shared_ptr<AmbientSoundKey> key, engine::Transform* listener);
    void Play();
    void Stop();
    void ReleaseAudio();
    void PauseAmbientSound(bool isPause) { state = isPause ? SoundState::Pause : SoundState::Continue; }

    // The target volume at distance d from the spot, in 0..1.
    float TargetVolume(float d) const;
    bool IsPlaying() const { return audio.Get() != nullptr; }
    // False for a spot that can never play (no ids, no range); logged once at Init.
    bool IsPlayable() const { return playable_; }

    // Spots holding a source, over the loaded scenes.
    static int CountPlaying(const engine::World& world);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    float Distance() const;
    void MoveVolumeToward(float maxStep);

    bool playable_ = false;
};
