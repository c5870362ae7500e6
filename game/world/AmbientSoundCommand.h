#pragma once
#include "game/framework/commands/IObjectCommand.h"

// Pauses (true) or resumes the scene's ambient sound.
class AmbientSoundCommand : public IObjectCommand {
    GT_TYPE(AmbientSoundCommand, IObjectCommand)
public:
    bool activeAmbientSound = false;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};
