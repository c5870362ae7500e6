#include "game/world/AudioListenerFollow.h"

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(AudioListenerFollow, "AudioListenerFollow") {
    t.Field("follow", &AudioListenerFollow::follow);
}

AudioListenerFollow* AudioListenerFollow::Instance() {
    return engine::SceneSingleton<AudioListenerFollow>::Instance();
}

void AudioListenerFollow::Awake() {
    cacheAudioListener = GetComponent<engine::AudioListener>();
}

void AudioListenerFollow::LateUpdate() {
    engine::Transform* target = follow.Get();
    if (!target) return;
    GetTransform().SetPosition(target->GetPosition());
    GetTransform().SetForward(target->Forward());
}
