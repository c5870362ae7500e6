#pragma once
#include <string>

#include "game/world/rewards/ItemSpawn.h"

// A one-shot weapon pickup: the player's inventory takes the weapon (or its rounds) and the
// pickup goes; with a full inventory it stays to be tried again.
class WeaponSpawn : public ItemSpawn {
    GT_TYPE(WeaponSpawn, ItemSpawn)
public:
    // A weapon id of the weapon catalogue.
    std::string DataID;

    void OnInteract(Interactor* interactor) override;

private:
    bool warnedUnknown_ = false;
};
