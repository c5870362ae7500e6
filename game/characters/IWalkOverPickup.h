#pragma once

// Marks an interactive that a character triggers by walking over it: the item pickup, the kill
// drop and the weapon crate. The kind gives the order in which the interactor acts on them.
class IWalkOverPickup {
public:
    enum class Kind : int { ItemSpawn = 0, DropableInteractiveSpawn = 1, ChestInteractiveSpawn = 2 };
    virtual ~IWalkOverPickup() = default;
    virtual Kind PickupKind() const = 0;
};
