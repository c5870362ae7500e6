/*
 * Moves its object to the followed transform's position on each late update, and leaves it in
 * place while there is no target.
 */
#include "game/world/AudioListenerFollow.h"

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(AudioListenerFollow, "AudioListenerFollow") {
    t.Field("follow", &AudioListenerFollow::follow);
}

AudioListenerFollow* AudioListenerFollow::Instance() {
    return engine::SceneSingleton<AudioListenerFollow>::Instance();
}

void AudioListenerFollow::LateUpdate() {
    if (engine::Transform* target = follow.Get()) GetTransform().SetPosition(target->GetPosition());
}
