#pragma once
#include "engine/core/Transform.h"
#include "game/framework/IObjectCommand.h"

// Pauses (true) or resumes the scene's ambient sound.
class AmbientSoundCommand : public IObjectCommand {
    GT_TYPE(AmbientSoundCommand, IObjectCommand)
public:
    bool activeAmbientSound = false;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};

// Makes the audio listener follow a transform.
class AudioListenerFollowCommand : public IObjectCommand {
    GT_TYPE(AudioListenerFollowCommand, IObjectCommand)
public:
    engine::Ref<engine::Transform> tfs;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};
