/*
 * Scene singletons for the ambient sound and the audio listener, with the commands that drive
 * them. A command acts once in Start, while the listener goes on copying its target's position
 * every LateUpdate, so following continues after the command has completed.
 */
#include "engine/core/Singleton.h"
#include "game/world/AmbientSoundManager.h"
#include "game/world/AudioListenerFollow.h"
#include "game/world/WorldCommands.h"

GT_DEFINE_TYPE(AmbientSoundManager, "AmbientSoundManager") {}

AmbientSoundManager* AmbientSoundManager::Instance() {
    return engine::SceneSingleton<AmbientSoundManager>::Instance();
}

GT_DEFINE_TYPE(AudioListenerFollow, "AudioListenerFollow") {
    t.Field("follow", &AudioListenerFollow::follow);
}

AudioListenerFollow* AudioListenerFollow::Instance() {
    return engine::SceneSingleton<AudioListenerFollow>::Instance();
}

void AudioListenerFollow::LateUpdate() {
    // Copies the position only, not the rotation. Without a target the listener stays where it
    // last was.
    if (engine::Transform* target = follow.Get()) GetTransform().SetPosition(target->GetPosition());
}

GT_DEFINE_TYPE(AmbientSoundCommand, "AmbientSoundCommand") {
    t.Field("activeAmbientSound", &AmbientSoundCommand::activeAmbientSound);
}

void AmbientSoundCommand::Start() {
    if (AmbientSoundManager* ambient = AmbientSoundManager::Instance())
        ambient->PauseAmbient(activeAmbientSound);
}

GT_DEFINE_TYPE(AudioListenerFollowCommand, "AudioListenerFollowCommand") {
    t.Field("tfs", &AudioListenerFollowCommand::tfs);
}

void AudioListenerFollowCommand::Start() {
    // An empty tfs replaces the old target too, which ends the following.
    if (AudioListenerFollow* follower = AudioListenerFollow::Instance()) follower->follow = tfs;
}
