#pragma once
#include "engine/core/Event.h"
#include "game/framework/entity/Interactive.h"

// The wardrobe cabinet: acting on it opens the wardrobe screen of the scene's customisation
// context. Any interactor can.
class WadrobeInteractive : public Interactive {
    GT_TYPE(WadrobeInteractive, Interactive)
public:
    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity* targetEntity) override;
    void OnSpawned(int) override {}
    void OnInteract(Interactor* interactor) override;

private:
    engine::Event<int> onRemoveRequestEvt_;
    bool warnedMissing_ = false;
};
