#pragma once
#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// On the object that carries the audio listener: copies the position and facing of what it
// follows (the player, or the intro camera during destination intros).
class AudioListenerFollow : public engine::Component {
    GT_TYPE(AudioListenerFollow, engine::Component)
public:
    static AudioListenerFollow* Instance();

    engine::Ref<engine::Transform> follow;
    engine::Ref<engine::AudioListener> cacheAudioListener;

    engine::AudioListener* GetListener() const { return cacheAudioListener.Get(); }
    void SetFollow(engine::Transform* target) { follow = target; }

protected:
    void Awake() override;
    void LateUpdate() override;
};
