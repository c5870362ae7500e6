/*
 * Hands its transform to the scene's listener follower on start; an empty one makes the follower
 * stay where it is.
 */
#include "game/world/AudioListenerFollowCommand.h"

#include "game/world/AudioListenerFollow.h"

GT_DEFINE_TYPE(AudioListenerFollowCommand, "AudioListenerFollowCommand") {
    t.Field("tfs", &AudioListenerFollowCommand::tfs);
}

void AudioListenerFollowCommand::Start() {
    if (AudioListenerFollow* follower = AudioListenerFollow::Instance()) follower->follow = tfs;
}
