/*
 * Object commands that act once, in Start, by handing their single field to a scene manager; when
 * that manager's Instance is null they do nothing and still report themselves complete.
 */
#include "game/world/WorldCommands.h"

#include "game/world/AmbientSoundManager.h"
#include "game/world/AudioListenerFollow.h"

GT_DEFINE_TYPE(AmbientSoundCommand, "AmbientSoundCommand") {
    t.Field("activeAmbientSound", &AmbientSoundCommand::activeAmbientSound);
}

void AmbientSoundCommand::Start() {
    if (AmbientSoundManager* ambient = AmbientSoundManager::Instance()) ambient->PauseAmbient(activeAmbientSound);
}

GT_DEFINE_TYPE(AudioListenerFollowCommand, "AudioListenerFollowCommand") {
    t.Field("tfs", &AudioListenerFollowCommand::tfs);
}

void AudioListenerFollowCommand::Start() {
    if (AudioListenerFollow* follower = AudioListenerFollow::Instance()) follower->SetFollow(tfs.Get());
}
