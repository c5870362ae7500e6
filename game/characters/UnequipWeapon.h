#pragma once
#include "game/framework/commands/IObjectCommand.h"

// Puts the local character's weapon away (slot 0, bare hands).
class UnequipWeapon : public IObjectCommand {
    GT_TYPE(UnequipWeapon, IObjectCommand)
public:
    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};
