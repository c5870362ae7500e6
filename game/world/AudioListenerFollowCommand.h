/*
 * Does all its work in Start, which is why IsComplete is true from the outset and UpdateCommand is
 * empty.
 */
#pragma once
#include "engine/core/Transform.h"
#include "game/framework/commands/IObjectCommand.h"

// Makes the audio listener follow a transform.
class AudioListenerFollowCommand : public IObjectCommand {
    GT_TYPE(AudioListenerFollowCommand, IObjectCommand)
public:
    engine::Ref<engine::Transform> tfs;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};
