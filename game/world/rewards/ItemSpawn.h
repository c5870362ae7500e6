#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/IWalkOverPickup.h"
#include "game/framework/entity/Interactive.h"

class Character;

// The placed pickups.
enum class ItemDrop : int { MONEY = 0, HEALTH = 1, WEAPON = 2 };

// A one-shot pickup of coins or health that the player collects by walking into it; the reward
// dropper makes them at run time too.
class ItemSpawn : public Interactive, public IWalkOverPickup {
    GT_TYPE(ItemSpawn, Interactive)
public:
    static constexpr const char* kCoinCurrency = "COIN_TYPE";
    static constexpr float kSpinDegreesPerSecond = 45;

    ItemDrop DropType = ItemDrop::MONEY;
    // Coins, health points or, for weapons, rounds; never negative.
    int Value = 0;
    // Turns about its own up axis.
    engine::Ref<engine::Transform> graphic;

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity*) override { return false; }
    void OnSpawned(int newId) override { id = newId; }
    bool IsInteractable() const override { return true; }
    void OnInteract(Interactor* interactor) override;
    Kind PickupKind() const override { return Kind::ItemSpawn; }

    bool IsCollected() const { return collected_; }

protected:
    void Update() override;
    // The local player's character behind the interactor; null for anyone else, who leaves the
    // pickup where it lies.
    static Character* LocalCollector(Interactor* interactor);
    // Gone for good: later steps of the same frame find it collected.
    void Collect();

private:
    engine::Event<int> onRemoveRequestEvt_;
    bool collected_ = false;
};
