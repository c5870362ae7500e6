#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/characters/IWalkOverPickup.h"
#include "game/framework/entity/Interactive.h"
#include "game/world/rewards/DroppableManager.h"

// A pooled kill drop the player collects by walking into it: coins, rounds for a carried weapon
// or a new weapon, with a HUD notice. Collecting deactivates it, which frees it for the pool.
class DropableInteractiveSpawn : public Interactive, public IWalkOverPickup {
    GT_TYPE(DropableInteractiveSpawn, Interactive)
public:
    static constexpr const char* kCoinCurrency = "COIN_TYPE";

    std::string dropID;
    int quantity = 0;
    engine::Event<const std::string&, int> OnClaimItemEvt;
    engine::Event<const std::string&> UnablePickUpEvt;
    engine::Event<DroppableManager::ItemDrop, const std::string&, int> OnLoadItemEvt;

    void LoadData(const std::string& dropId, int quantity, std::function<void(const std::string&, int)> OnPickupCallback,
                  std::function<void(const std::string&)> OnPickUpFailedCallback);

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity*) override { return false; }
    void OnSpawned(int) override {}
    bool IsInteractable() const override { return true; }
    void OnInteract(Interactor* interactor) override;
    Kind PickupKind() const override { return Kind::DropableInteractiveSpawn; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine RequestId();
    DroppableManager::ItemDrop KindOf(const std::string& id) const;

    engine::Event<int> onRemoveRequestEvt_;
};
